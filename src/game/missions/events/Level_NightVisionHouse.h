#pragma once
#include <memory>

#include "game/engine/Level.h"
#include "game/missions/story/StoryMissionForm.h"

namespace qm {

class Human;

// An assassin creeps up the garden to an operative's house at night; he must
// fall before he reaches the window and shoots.
class Level_NightVisionHouse : public Level {
public:
    Level_NightVisionHouse();

    // The assassin killed before this game time pays the achievement.
    static constexpr double kAchievementBefore = 3.0;

    std::vector<std::string> texturesArray() const override;
    void drawBackGround() override;
    void drawMasks() override;
    void drawWindowFrame() override { drawWindowFrameNightVision(); }
    float zoom0() override;
    Point posicaoCamera0() override { return {0.5f, -0.5f}; }
    double DT() override { return 1.0; }
    void modifyAim() override { StoryMissionForm::silenceCurrentScope(); }

    QM_STORY_MISSION_FORM(form_)
    Text tipForGameResult(int32_t) override { return form_.texts().tip; }
    void checkAchievement() override;

    const std::shared_ptr<Human>& victimA() const { return victimA_; }
    const std::shared_ptr<Human>& assassin() const { return assassin_; }

private:
    StoryMissionForm form_;
    std::shared_ptr<Human> victimA_, assassin_;
};

}  // namespace qm
