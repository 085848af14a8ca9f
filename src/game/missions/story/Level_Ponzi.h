#pragma once
#include "game/engine/Level.h"
#include "game/missions/story/StoryMissionForm.h"

namespace qm {

class Human;

// The first mission: a swindler stands on a hotel balcony and never reacts,
// so only a kill ends it. A kill within five seconds earns the achievement.
class Level_Ponzi : public Level {
public:
    Level_Ponzi();

    static constexpr double kAchievementSeconds = 5.0;

    std::vector<std::string> texturesArray() const override;
    float zoom0() override;
    Point posicaoCamera0() override { return {0, -0.7f}; }
    double DT() override { return Level::DT(); }

    Text missionName() override { return form_.texts().missionName; }
    Text targetName() override { return form_.texts().targetName; }
    Text intel() override { return form_.texts().intel; }
    Text objective() override { return form_.texts().objective; }
    std::string winComment() override { return *form_.texts().winComment; }
    Text tipForGameResult(int32_t) override { return form_.texts().tip; }
    Text tutorComment() override;
    Text tutorComment2() override;

    Text achievementString() override { return form_.texts().achievement; }
    void checkAchievement() override;
    bool hasAccomplishedAchievement() override { return form_.hasAccomplishedAchievement(); }
    void provideAchievementReward() override { form_.provideAchievementReward(timeOfAchievement_); }
    int32_t achievementReward() override { return form_.achievementReward(); }

    const std::shared_ptr<Human>& humanA() const { return humanA_; }

private:
    StoryMissionForm form_;
    std::shared_ptr<Human> humanA_;
};

}  // namespace qm
