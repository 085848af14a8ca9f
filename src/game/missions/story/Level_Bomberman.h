#pragma once
#include "game/engine/Level.h"
#include "game/missions/story/StoryMissionForm.h"

namespace qm {

class Human;

// A suicide bomber walks into a crowd of 64 in the financial district and
// detonates at its heart, or at once when a shot he hears misses him. The
// explosion kills everybody and the scene fades to white. A kill within three
// seconds earns the achievement.
class Level_Bomberman : public Level {
public:
    Level_Bomberman();

    // The crowd is the same in every play: it is drawn from a generator of its own with this seed.
    static constexpr uint64_t kCrowdSeed = 123654887;
    static constexpr int32_t kCrowdSize = 64;
    // The explosion kills the crowd once it has been drawn for longer than this.
    static constexpr double kBlastAfter = 0.75;
    // How fast the white flash grows, in opacity per second of game time.
    static constexpr float kFlashPerSecond = 0.9f;
    static constexpr double kAchievementWithin = 3.0;

    std::vector<std::string> texturesArray() const override;
    void drawBackGround() override;
    // The white flash once the crowd is dead.
    void drawMasks() override;
    float zoom0() override;
    Point posicaoCamera0() override { return {0, -0.4f}; }
    double DT() override { return 2.0; }

    void willShootAt(Point p) override;
    void checkForDeath(Point p) override;
    // A shot he hears sets him off; the explosion, once it has been drawn long
    // enough, kills the crowd (once).
    void logic(double dt) override;
    bool timeHasElapsed() override { return killed_Everyone_; }

    QM_STORY_MISSION_FORM(form_)
    std::string timeHasElapsedComment() override { return "You've let him explode!"; }
    Text tipForGameResult(int32_t) override { return form_.texts().tip; }

    void checkAchievement() override;

    const std::shared_ptr<Human>& humanA() const { return humanA_; }
    const std::vector<std::shared_ptr<Human>>& bystanders() const { return bystanders_; }
    bool killed_Everyone() const { return killed_Everyone_; }
    int32_t shotsfired() const { return shotsfired_; }
    // The flash's opacity as last drawn.
    float flash() const { return flash_; }
    // Whether the bomber is in his explosion and it has been drawn for longer than kBlastAfter.
    bool hasExploded() const;

private:
    StoryMissionForm form_;
    std::shared_ptr<Human> humanA_;
    std::vector<std::shared_ptr<Human>> bystanders_;
    bool killed_Everyone_ = false;
    int32_t shotsfired_ = 0;
    double killedAt_ = -1;  // game time of the shot that killed him
    float flash_ = 0;
    double flashDrawnAt_ = 0;  // game time the flash last grew to
};

}  // namespace qm
