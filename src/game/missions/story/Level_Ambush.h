#pragma once
#include <array>

#include "game/engine/Level.h"
#include "game/missions/story/StoryMissionForm.h"

namespace qm {

class Human;

// Captured agents run for their lives up a stair, each with an armed executor
// at his heels who stops to shoot him. Every executor must die before he
// fires; the easier levels play two pairs instead of three. An executor
// killed while shooting earns the achievement.
class Level_Ambush : public Level {
public:
    Level_Ambush();

    static constexpr float kTargetGrowth = 1.4f;

    std::vector<std::string> texturesArray() const override;
    void drawBackGround() override;
    float zoom0() override;
    Point posicaoCamera0() override { return {0, -0.7f}; }
    double DT() override { return 2.0; }

    // No streaks, and no rule of its own: the engine's checks decide.
    void willShootAt(Point) override {}
    void logic(double) override {}

    QM_STORY_MISSION_FORM(form_)
    std::string killedAnInnocentComment() override { return "That was mean!"; }
    std::string innocentWasKilledComment() override { return "R.I.P."; }
    Text tipForGameResult(int32_t) override { return form_.texts().tip; }
    Text tip() override { return form_.texts().tip; }

    void checkAchievement() override;

    // Pairs A, B and C (0 to 2); the third is built in every group but plays only outside the easier levels.
    const std::shared_ptr<Human>& innocent(int i) const { return innocents_.at(size_t(i)); }
    const std::shared_ptr<Human>& executor(int i) const { return executors_.at(size_t(i)); }

private:
    StoryMissionForm form_;
    std::array<std::shared_ptr<Human>, 3> innocents_, executors_;
};

}  // namespace qm
