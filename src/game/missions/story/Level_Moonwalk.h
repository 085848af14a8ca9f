#pragma once
#include "game/engine/Level.h"
#include "game/missions/story/StoryMissionForm.h"

namespace qm {

class Human;

// A shoplifter moonwalks to and fro by the bank's door among eleven shoppers:
// he always seems to come when he goes. A miss sends him running off west.
// Two shoppers killed with the first and only shot earn the achievement.
class Level_Moonwalk : public Level {
public:
    Level_Moonwalk();

    std::vector<std::string> texturesArray() const override;
    void drawBackGround() override;
    float zoom0() override;
    Point posicaoCamera0() override { return {0, -0.4f}; }

    // Counts the player's shots, nothing else (no streaks).
    void willShootAt(Point) override { ++nShots_; }
    bool enemyEscaped() override;

    QM_STORY_MISSION_FORM(form_)
    std::string enemyEscapedComment() override { return "You let him run away!"; }
    Text tipForGameResult(int32_t) override { return form_.texts().tip; }

    void checkAchievement() override;

    const std::shared_ptr<Human>& criminal() const { return criminal_; }
    const std::vector<std::shared_ptr<Human>>& shoppers() const { return shoppers_; }
    int32_t nShots() const { return nShots_; }

private:
    StoryMissionForm form_;
    std::shared_ptr<Human> criminal_;
    std::vector<std::shared_ptr<Human>> shoppers_;
    int32_t nShots_ = 0;
};

}  // namespace qm
