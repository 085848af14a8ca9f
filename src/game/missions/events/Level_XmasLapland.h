#pragma once
#include <memory>

#include "game/engine/Level.h"
#include "game/missions/events/BlinkingLayer.h"
#include "game/missions/story/StoryMissionForm.h"

namespace qm {

class Human;

// Christmas mission: an intruder heads for Santa's front door, stopping in cover
// behind the snowmen on the way; shoot him before he gets there.
class Level_XmasLapland : public Level {
public:
    Level_XmasLapland();

    static constexpr double kGraceSeconds = 3.0;
    // Past this x he is at the door.
    static constexpr double kDoorX = -0.9;
    static constexpr BlinkWave kRedLights{0.85f, 2.0f, 0.0f, 1.0f};
    static constexpr BlinkWave kYellowLights{1.2f, 2.0f, 0.0f, 1.0f};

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
    std::string timeHasElapsedComment() override { return "You let him invade the house!"; }
    void checkAchievement() override;

    static bool isBehindSnowman(float x);

    const std::shared_ptr<Human>& humanA() const { return humanA_; }

private:
    StoryMissionForm form_;
    std::shared_ptr<Human> humanA_;
    bool doorSoundPlayed_ = false;
};

}  // namespace qm
