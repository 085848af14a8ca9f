#pragma once
#include "game/engine/Level.h"
#include "game/missions/story/StoryMissionForm.h"

namespace qm {

class Human;

// A renegade agent lies in wait as a sniper in a corner of the scene, half
// hidden behind a ledge: he fires at the player every two seconds, and his
// third shot kills. A kill within three seconds earns the achievement.
class Level_Enemy_Sniper : public Level {
public:
    Level_Enemy_Sniper();

    static constexpr double kStandingTime = 2.0;
    static constexpr int32_t kShotsToKill = 3;
    // A kill at or before this game time pays.
    static constexpr double kAchievementBy = 3.0;

    std::vector<std::string> texturesArray() const override;
    void drawBackGround() override;
    void drawMasks() override;
    float zoom0() override { return 1.6f; }
    Point posicaoCamera0() override { return {0.65f, -0.25f}; }
    double DT() override { return 0.5; }

    // The moment of his death is the moment of the shot that killed him.
    void checkForDeath(Point p) override;

    QM_STORY_MISSION_FORM(form_)
    Text tipForGameResult(int32_t) override { return form_.texts().tip; }

    void checkAchievement() override;

    const std::shared_ptr<Human>& sniper() const { return sniper_; }
    // Game time of the shot that killed him; negative while he lives.
    double killedAt() const { return killedAt_; }

private:
    StoryMissionForm form_;
    std::shared_ptr<Human> sniper_;
    double killedAt_ = -1;
};

}  // namespace qm
