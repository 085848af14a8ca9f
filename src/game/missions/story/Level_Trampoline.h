#pragma once
#include "game/engine/Level.h"
#include "game/missions/story/StoryMissionForm.h"

namespace qm {

class Human;

// A man bounces on a trampoline in a park between two beret snipers. The
// guards stay calm until a shot leaves the jumper alive; then they turn and
// shoot the player. The jumper's death wins at once, whatever the guards do;
// left alone, the first guard ends his long stand by shooting the player.
// Killing the jumper in the middle of a flip earns the achievement.
class Level_Trampoline : public Level {
public:
    Level_Trampoline();

    static constexpr int32_t kGuardStyle = 2;

    std::vector<std::string> texturesArray() const override;
    void drawBackGround() override;
    void drawMasks() override;
    float zoom0() override;
    Point posicaoCamera0() override { return {0, -0.4f}; }
    double DT() override { return 2.5; }

    // The streaks as every mission counts them, then this mission's shots.
    void willShootAt(Point p) override;
    void logic(double dt) override;

    QM_STORY_MISSION_FORM(form_)
    Text tipForGameResult(int32_t) override { return form_.texts().tip; }

    void checkAchievement() override;

    const std::shared_ptr<Human>& humanA() const { return humanA_; }
    const std::shared_ptr<Human>& bodyGuardA() const { return bodyGuardA_; }
    const std::shared_ptr<Human>& bodyGuardB() const { return bodyGuardB_; }
    int32_t shotsfired() const { return shotsfired_; }
    // 1 while the jumper was in the middle of a flip at the last look, else 0.
    int32_t flipFlag() const { return flipFlag_; }

private:
    StoryMissionForm form_;
    std::shared_ptr<Human> humanA_, bodyGuardA_, bodyGuardB_;
    int32_t shotsfired_ = 0;
    // The mission's own: a retry, or the next play, starts without a flip seen.
    int32_t flipFlag_ = 0;
};

}  // namespace qm
