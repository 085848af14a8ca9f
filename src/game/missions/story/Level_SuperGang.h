#pragma once
#include "game/engine/Level.h"
#include "game/missions/story/StoryMissionForm.h"

namespace qm {

class Character;

// Five cyber criminals meet in a tight group at the cafe, so one shot can drop
// several. Any of them off the scene is an escape; a win with exactly two shots,
// misses counted, earns the achievement.
class Level_SuperGang : public Level {
public:
    Level_SuperGang();

    static constexpr int32_t kAchievementShots = 2;

    std::vector<std::string> texturesArray() const override;
    void drawBackGround() override;
    float zoom0() override;
    Point posicaoCamera0() override { return {0, 0}; }
    double DT() override { return 4.0; }

    // Every shot counts, a miss too; no streaks.
    void willShootAt(Point) override { ++nShots_; }
    bool enemyEscaped() override;

    QM_STORY_MISSION_FORM(form_)
    Text tipForGameResult(int32_t) override { return form_.texts().tip; }

    void checkAchievement() override;

    int32_t nShots() const { return nShots_; }

private:
    StoryMissionForm form_;
    int32_t nShots_ = 0;
};

}  // namespace qm
