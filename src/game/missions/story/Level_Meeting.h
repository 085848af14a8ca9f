#pragma once
#include "game/engine/Level.h"
#include "game/missions/story/StoryMissionForm.h"

namespace qm {

class Human;

// A man in blue and his friend talk by a window; a shot sends each running
// off to his own side. Killing both earns the achievement.
class Level_Meeting : public Level {
public:
    Level_Meeting();

    std::vector<std::string> texturesArray() const override;
    void drawBackGround() override;
    float zoom0() override;
    Point posicaoCamera0() override { return {0, -0.5f}; }

    void logic(double dt) override;
    bool timeHasElapsed() override;
    // Whether the friend's death at that position paints the wall (not in front of the window).
    static bool checkShouldSpillBloodWallAtPosition(Point pos);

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
    const std::shared_ptr<Human>& humanB() const { return humanB_; }

private:
    StoryMissionForm form_;
    std::shared_ptr<Human> humanA_;
    std::shared_ptr<Human> humanB_;
};

}  // namespace qm
