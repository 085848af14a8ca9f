#pragma once
#include "game/engine/Level.h"
#include "game/missions/story/StoryMissionForm.h"

namespace qm {

class Human;

// A foreign money launderer phones in the shadow of a street phone booth
// while people walk and talk past him. Under the lent silenced scope a miss
// goes unnoticed; any kill sends everybody running along the street. Three
// people dead after a wrong kill earn the achievement.
class Level_Hide : public Level {
public:
    Level_Hide();

    static constexpr int32_t kAchievementDead = 3;

    std::vector<std::string> texturesArray() const override;
    void drawBackGround() override;
    float zoom0() override;
    Point posicaoCamera0() override;
    double DT() override { return 2.5; }
    QM_STORY_LENT_SILENCED_SCOPE

    // With a scope that cannot be silenced a miss scares the target off too:
    // his leaving the scene ends the mission.
    bool enemyEscaped() override;

    QM_STORY_MISSION_FORM(form_)
    Text commentForGameResult(int32_t code) override { return form_.commentFor(code); }
    Text tipForGameResult(int32_t) override;

    void checkAchievement() override;

    const std::shared_ptr<Human>& target() const { return target_; }

private:
    StoryMissionForm form_;
    std::shared_ptr<Human> target_;
};

}  // namespace qm
