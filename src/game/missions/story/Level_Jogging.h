#pragma once
#include "game/engine/Level.h"
#include "game/missions/story/StoryMissionForm.h"

namespace qm {

class Human;

// A crooked referee jogs through the park beside his wife, among other joggers
// and walkers. He must fall before he leaves the park; a shot that misses sends
// him running back the way he came. Killing him and his wife together, though
// the mission is lost, earns the achievement.
class Level_Jogging : public Level {
public:
    Level_Jogging();

    // He may leave the park only after this many seconds.
    static constexpr double kEscapeAfter = 5.0;

    std::vector<std::string> texturesArray() const override;
    void drawBackGround() override;
    void drawMasks() override;
    float zoom0() override;
    Point posicaoCamera0() override { return {0, -0.4f}; }

    void logic(double) override {}
    bool enemyEscaped() override;

    QM_STORY_MISSION_FORM(form_)
    Text tipForGameResult(int32_t) override { return form_.texts().tip; }

    void checkAchievement() override;

    const std::shared_ptr<Human>& criminal() const { return criminal_; }
    const std::shared_ptr<Human>& wife() const { return wife_; }
    // The others on the path: humanA to humanG, then the two strollers.
    const std::vector<std::shared_ptr<Human>>& passersBy() const { return passersBy_; }

private:
    StoryMissionForm form_;
    std::shared_ptr<Human> criminal_, wife_;
    std::vector<std::shared_ptr<Human>> passersBy_;
};

}  // namespace qm
