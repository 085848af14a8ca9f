#pragma once
#include "game/engine/Level.h"
#include "game/missions/story/StoryMissionForm.h"

namespace qm {

class Human;

// Weedy paces in a hidden alley below the stairs among passers-by. Once he is
// off the scene the mission is lost; killing him while he walks earns the
// achievement.
class Level_Briefing : public Level {
public:
    Level_Briefing();

    std::vector<std::string> texturesArray() const override;
    void drawBackGround() override;
    void drawMasks() override;
    float zoom0() override;
    Point posicaoCamera0() override { return {0, -0.4f}; }
    double DT() override { return 4.0; }

    bool timeHasElapsed() override;

    QM_STORY_MISSION_FORM(form_)
    Text tipForGameResult(int32_t) override { return form_.texts().tip; }

    void checkAchievement() override;

    const std::shared_ptr<Human>& humanC() const { return humanC_; }
    const std::shared_ptr<Human>& bystander() const { return bystander_; }

private:
    StoryMissionForm form_;
    std::shared_ptr<Human> humanC_, bystander_;
};

}  // namespace qm
