#pragma once
#include <memory>

#include "game/engine/Level.h"
#include "game/missions/story/StoryMissionForm.h"

namespace qm {

class Human;

// Easter mission: a fake bunny crosses from left to right, mostly hidden by low
// walls and blocks; the player has to drop him before he is off screen.
class Level_EasterFake : public Level {
public:
    Level_EasterFake();

    static constexpr double kGraceSeconds = 3.0;
    // Shot before walking behind the walls (west of this) pays the achievement.
    static constexpr double kAchievementX = -0.9;

    std::vector<std::string> texturesArray() const override;
    float zoom0() override;
    Point posicaoCamera0() override { return {0.5f, -0.5f}; }
    double DT() override { return 2.5; }
    void modifyAim() override { StoryMissionForm::silenceCurrentScope(); }
    void drawBackGround() override;
    void drawMasks() override;

    QM_STORY_MISSION_FORM(form_)
    Text tipForGameResult(int32_t) override { return form_.texts().tip; }
    bool timeHasElapsed() override;
    std::string timeHasElapsedComment() override { return "You let him escape!"; }
    void checkAchievement() override;

    const std::shared_ptr<Human>& humanA() const { return humanA_; }

private:
    StoryMissionForm form_;
    std::shared_ptr<Human> humanA_;
};

}  // namespace qm
