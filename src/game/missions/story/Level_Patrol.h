#pragma once
#include "game/engine/Level.h"
#include "game/missions/story/StoryMissionForm.h"

namespace qm {

class Human;

// Two mercenaries guard a mansion: one stands by the wall with his radio, the
// other patrols, looking only the way he walks. With the lent silenced scope
// both must fall before either notices anything; an alarm, or the patrol
// walking off, loses. Both dead after one of them noticed earns the achievement.
class Level_Patrol : public Level {
public:
    Level_Patrol();

    // Shot at or beyond these x the patrol's death paints the wall behind him.
    static constexpr float kWallEastX = 0.7f, kWallWestX = -0.3f;

    std::vector<std::string> texturesArray() const override;
    void drawBackGround() override;
    float zoom0() override;
    Point posicaoCamera0() override { return {0, -0.5f}; }
    double DT() override { return 1.5; }
    QM_STORY_LENT_SILENCED_SCOPE

    void logic(double dt) override;
    void visionLogic() override;
    // Anybody's alarm, or anybody gone from the scene.
    bool timeHasElapsed() override;

    QM_STORY_MISSION_FORM(form_)
    std::string timeHasElapsedComment() override { return "You've raised enemy alarms"; }
    Text tipForGameResult(int32_t) override { return form_.texts().tip; }

    void checkAchievement() override;

    const std::shared_ptr<Human>& humanA() const { return humanA_; }
    const std::shared_ptr<Human>& guardPatrol() const { return guardPatrol_; }

private:
    StoryMissionForm form_;
    std::shared_ptr<Human> humanA_, guardPatrol_;
};

}  // namespace qm
