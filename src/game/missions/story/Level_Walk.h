#pragma once
#include "game/engine/Level.h"
#include "game/missions/story/StoryMissionForm.h"

namespace qm {

class Human;

// A scammer takes his Sunday walk along a graffiti wall from the left edge to
// the right. Shot once he has passed the wall, he leaves it clean, which earns
// the achievement.
class Level_Walk : public Level {
public:
    Level_Walk();

    // The hit centre's x past which the wall behind him is left clean.
    static constexpr float kWallEndX = 0.05f;
    static constexpr double kNoEscapeSeconds = 2.0;

    std::vector<std::string> texturesArray() const override;
    void drawBackGround() override;
    float zoom0() override;
    Point posicaoCamera0() override { return {0, -0.4f}; }

    void logic(double dt) override;
    bool enemyEscaped() override;

    Text missionName() override { return form_.texts().missionName; }
    Text targetName() override { return form_.texts().targetName; }
    Text intel() override { return form_.texts().intel; }
    Text objective() override { return form_.texts().objective; }
    std::string winComment() override { return *form_.texts().winComment; }
    Text tipForGameResult(int32_t) override { return form_.texts().tip; }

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
