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

    QM_STORY_MISSION_FORM(form_)
    Text tipForGameResult(int32_t) override { return form_.texts().tip; }

    void checkAchievement() override;

    const std::shared_ptr<Human>& humanA() const { return humanA_; }
    const std::shared_ptr<Human>& humanB() const { return humanB_; }

private:
    StoryMissionForm form_;
    std::shared_ptr<Human> humanA_;
    std::shared_ptr<Human> humanB_;
};

}  // namespace qm
