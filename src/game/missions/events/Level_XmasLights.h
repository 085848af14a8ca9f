#pragma once
#include <memory>

#include "game/engine/Level.h"
#include "game/missions/events/BlinkingLayer.h"
#include "game/missions/story/StoryMissionForm.h"

namespace qm {

class Human;

// Two criminals walk to a lamp post in a street hung with blinking Christmas
// lights; once both have stood there a moment while either lives, the city
// goes dark and the mission is lost.
class Level_XmasLights : public Level {
public:
    Level_XmasLights();

    // Both standing at the post this long with one alive puts the lights out.
    static constexpr double kSwitchOffAfter = 0.7;
    // A criminal out of the picture after this is a loss (13).
    static constexpr double kLeavesAfter = 4.0;
    static constexpr BlinkWave kStars{1.0f, 2.0f, 0.1f, 1.0f};
    static constexpr BlinkWave kTreeLights{1.3f, 2.0f, 0.2f, 1.0f};
    static constexpr BlinkWave kYellowLights{1.6f, 2.0f, 0.0f, 1.0f};

    std::vector<std::string> texturesArray() const override;
    float zoom0() override;
    Point posicaoCamera0() override { return {0.5f, -0.5f}; }
    double DT() override { return 3.0; }
    void modifyAim() override { StoryMissionForm::silenceCurrentScope(); }
    void drawBackGround() override;
    void drawMasks() override;
    void logic(double dt) override;

    QM_STORY_MISSION_FORM(form_)
    Text tipForGameResult(int32_t) override { return form_.texts().tip; }
    bool timeHasElapsed() override;
    std::string timeOfReactionHasElapsedComment() override { return "The city is in the dark!"; }
    void checkAchievement() override;

    static bool isBehindTree(float x);

    bool lightsAreOn() const { return lightsAreOn_; }
    bool justStopped() const { return justStopped_; }
    float timeJustStopped() const { return timeJustStopped_; }
    const std::shared_ptr<Human>& humanA() const { return humanA_; }
    const std::shared_ptr<Human>& humanB() const { return humanB_; }
    const std::shared_ptr<Human>& humanD() const { return humanD_; }
    const std::shared_ptr<Human>& humanE() const { return humanE_; }

private:
    StoryMissionForm form_;
    std::shared_ptr<Human> humanA_, humanB_, humanD_, humanE_;
    bool justStopped_ = false;
    float timeJustStopped_ = 0;
    bool lightsAreOn_ = true;
};

}  // namespace qm
