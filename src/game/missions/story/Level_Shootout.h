#pragma once
#include "game/engine/Level.h"
#include "game/missions/story/StoryMissionForm.h"

namespace qm {

class Human;

// Five snipers hidden about a street corner wait a while and then fire at the
// player; the first of them to fire his last shot kills. Killing all five
// wins; taking at least ten shots for it earns the achievement.
class Level_Shootout : public Level {
public:
    Level_Shootout();

    static constexpr int32_t kAchievementShotsAbove = 9;

    std::vector<std::string> texturesArray() const override;
    void drawBackGround() override;
    void drawMasks() override;
    float zoom0() override { return 1.6f; }
    Point posicaoCamera0() override { return {0, 0.2f}; }
    double DT() override { return 0.5; }

    // Counts the player's shots, nothing else (no streaks).
    void willShootAt(Point) override { ++nShots_; }

    QM_STORY_MISSION_FORM(form_)
    Text tipForGameResult(int32_t) override { return form_.texts().tip; }

    void checkAchievement() override;

    // sniper, sniperB … sniperE.
    const std::vector<std::shared_ptr<Human>>& snipers() const { return snipers_; }
    int32_t nShots() const { return nShots_; }

private:
    StoryMissionForm form_;
    std::vector<std::shared_ptr<Human>> snipers_;
    int32_t nShots_ = 0;
};

}  // namespace qm
