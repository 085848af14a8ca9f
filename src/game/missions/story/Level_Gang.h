#pragma once
#include "game/engine/Level.h"
#include "game/missions/story/StoryMissionForm.h"

namespace qm {

class Human;

// Two criminals in an alley full of illicit plants, and the player's scope
// silenced for the job: the hints explain that a silenced shot scares nobody.
// Both dead within four seconds earns the achievement.
class Level_Gang : public Level {
public:
    Level_Gang();

    static constexpr double kAchievementSeconds = 4.0;

    std::vector<std::string> texturesArray() const override;
    void drawBackGround() override;
    float zoom0() override;
    Point posicaoCamera0() override { return {0, -0.5f}; }
    double DT() override { return 4.0; }

    void modifyAim() override { StoryMissionForm::silenceCurrentScope(); }

    QM_STORY_MISSION_FORM(form_)
    Text commentForGameResult(int32_t code) override { return form_.commentFor(code); }
    Text tutorComment() override;

    void checkAchievement() override;

    const std::shared_ptr<Human>& criminalB() const { return criminalB_; }
    const std::shared_ptr<Human>& criminalC() const { return criminalC_; }

private:
    StoryMissionForm form_;
    std::shared_ptr<Human> criminalB_, criminalC_;
};

}  // namespace qm
