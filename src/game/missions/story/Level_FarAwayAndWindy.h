#pragma once
#include "game/engine/Level.h"
#include "game/missions/story/StoryMissionForm.h"

namespace qm {

class Human;

// The arms dealer Jeff crosses the Queen's Bridge far away in a wind of 30:
// both displace the shot at once. Once he has noticed a shot he has two
// seconds before he is gone. A kill within four seconds earns the achievement.
class Level_FarAwayAndWindy : public Level {
public:
    Level_FarAwayAndWindy();

    static constexpr double kAchievementSeconds = 4.0;
    // Seconds left once he has noticed a shot.
    static constexpr double kReactionWindow = 2.0;
    // The aiming dot shows after this many seconds.
    static constexpr double kMarkerDelay = 5.0;
    // His hit target's growth, once more in the easier levels.
    static constexpr float kGrow = 1.5f;

    std::vector<std::string> texturesArray() const override;
    void drawBackGround() override;
    void drawMasks() override;
    void drawWindDistanceHelper() override;
    float zoom0() override;
    Point posicaoCamera0() override;

    bool timeHasElapsed() override;

    QM_STORY_MISSION_FORM(form_)
    Text tipForGameResult(int32_t) override { return form_.texts().tip; }
    Text tutorComment() override;

    void checkAchievement() override;

    const std::shared_ptr<Human>& criminal() const { return criminal_; }

private:
    StoryMissionForm form_;
    std::shared_ptr<Human> criminal_;
};

}  // namespace qm
