#pragma once
#include <memory>

#include "game/engine/Level.h"
#include "game/missions/story/StoryMissionForm.h"

namespace qm {

class Human;

// Two mob leaders meet by a hangar at night under a guard with a radio. The
// mission opens on the dark view and switches to night vision; the guard must
// fall first, or he raises the alarm.
class Level_NightVisionMeeting : public Level {
public:
    Level_NightVisionMeeting();

    // The dark view holds until this game time, then fades by kFadeStep a drawn frame.
    static constexpr double kDarkUntil = 1.5;
    static constexpr float kFadeStep = 0.015f;
    // The switch sound plays on the first frame after this.
    static constexpr double kSwitchSoundAt = 1.6;
    // The second leader shot left of this on his flight pays the achievement.
    static constexpr float kAchievementX = -1.7f;

    std::vector<std::string> texturesArray() const override;
    void drawBackGround() override;
    void drawWindowFrame() override { drawWindowFrameNightVision(); }
    float zoom0() override;
    Point posicaoCamera0() override { return {1.0f, -0.65f}; }
    double DT() override { return 2.0; }
    void modifyAim() override { StoryMissionForm::silenceCurrentScope(); }
    void logic(double dt) override;

    QM_STORY_MISSION_FORM(form_)
    Text tipForGameResult(int32_t) override { return form_.texts().tip; }
    Text tutorComment() override;
    bool timeHasElapsed() override;
    std::string timeHasElapsedComment() override { return "You've raised enemy alarms"; }
    bool enemyEscaped() override;
    void checkAchievement() override;

    float fadeLevel() const { return fade_; }
    const std::shared_ptr<Human>& humanA() const { return humanA_; }
    const std::shared_ptr<Human>& criminalA() const { return criminalA_; }
    const std::shared_ptr<Human>& criminalB() const { return criminalB_; }

private:
    StoryMissionForm form_;
    std::shared_ptr<Human> humanA_, criminalA_, criminalB_;
    float fade_ = 1.0f;
};

}  // namespace qm
