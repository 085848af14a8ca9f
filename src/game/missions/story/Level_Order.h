#pragma once
#include <array>

#include "game/engine/Level.h"
#include "game/missions/story/StoryMissionForm.h"

namespace qm {

class Human;

// Four rifle guards watch a hangar, each keeping an eye on some of the
// others. Under the lent silenced scope a guard notices only a dead guard he
// watches, so they must fall in the right order; the first one to notice
// raises the alarm. Clearing the hangar within ten seconds earns the achievement.
class Level_Order : public Level {
public:
    Level_Order();

    static constexpr double kAchievementSeconds = 10.0;

    std::vector<std::string> texturesArray() const override;
    void drawBackGround() override;
    float zoom0() override;
    Point posicaoCamera0() override;
    double DT() override { return 2.0; }
    QM_STORY_LENT_SILENCED_SCOPE

    // A guard's exclamation mark is the alarm.
    bool timeHasElapsed() override;

    QM_STORY_MISSION_FORM(form_)
    std::string timeHasElapsedComment() override { return "You've raised enemy alarms."; }
    Text tipForGameResult(int32_t) override { return form_.texts().tip; }

    void checkAchievement() override;

    // Guards 1 to 4 as the briefing counts them.
    const std::shared_ptr<Human>& guard(int number) const { return guards_.at(size_t(number - 1)); }

private:
    StoryMissionForm form_;
    std::array<std::shared_ptr<Human>, 4> guards_;
};

}  // namespace qm
