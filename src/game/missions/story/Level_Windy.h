#pragma once
#include "game/engine/Level.h"
#include "game/missions/story/StoryMissionForm.h"

namespace qm {

class Human;

// Jezz waits at a construction site with his bribe while a wind of -20 blows
// the shot aside; the scope marks show how far. Once he has noticed a shot he
// has two seconds before he is gone. A kill within three seconds earns the
// achievement.
class Level_Windy : public Level {
public:
    Level_Windy();

    static constexpr double kAchievementSeconds = 3.0;
    // Seconds left once he has noticed a shot.
    static constexpr double kReactionWindow = 2.0;
    // The aiming dot shows after this many seconds.
    static constexpr double kMarkerDelay = 10.0;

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

    const std::shared_ptr<Human>& humanA() const { return humanA_; }

private:
    StoryMissionForm form_;
    std::shared_ptr<Human> humanA_;
};

}  // namespace qm
