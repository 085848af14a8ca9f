#pragma once
#include "game/engine/Level.h"
#include "game/missions/story/StoryMissionForm.h"

namespace qm {

class Human;

// Twins wait for their train at a station, one standing, the other pacing.
// Both must die: the first kill sends the other running off to the right.
// Shooting one of them while he runs earns the achievement.
class Level_Stick : public Level {
public:
    Level_Stick();

    std::vector<std::string> texturesArray() const override;
    void drawBackGround() override;
    float zoom0() override;
    Point posicaoCamera0() override { return {0, -0.6f}; }
    double DT() override { return 2.0; }

    bool enemyEscaped() override;

    QM_STORY_MISSION_FORM(form_)
    std::string enemyEscapedComment() override { return "Don't let any of them escape!"; }
    Text tipForGameResult(int32_t) override { return form_.texts().tip; }

    void checkAchievement() override;

    const std::shared_ptr<Human>& humanA() const { return humanA_; }
    const std::shared_ptr<Human>& humanB() const { return humanB_; }

private:
    StoryMissionForm form_;
    std::shared_ptr<Human> humanA_, humanB_;
};

}  // namespace qm
