#pragma once
#include "game/engine/Level.h"
#include "game/missions/story/StoryMissionForm.h"

namespace qm {

class Human;

// Two cowboys face each other in the street, turn and pace apart, turn back
// and shoot; only the second one's shot kills. Both must die before either
// runs out of the scene: their run is also their reaction to a shot. Killing
// both with exactly two shots earns the achievement.
class Level_Duel : public Level {
public:
    Level_Duel();

    std::vector<std::string> texturesArray() const override;
    void drawBackGround() override;
    float zoom0() override { return 1.2f; }
    Point posicaoCamera0() override { return {0, -0.7f}; }

    // Counts the shots; this mission keeps no streaks.
    void willShootAt(Point) override { ++nShots_; }
    bool enemyEscaped() override;

    QM_STORY_MISSION_FORM(form_)
    Text commentForGameResult(int32_t code) override { return form_.commentFor(code); }
    std::string enemyEscapedComment() override { return "Cowboy escaped!"; }
    Text tipForGameResult(int32_t) override { return form_.texts().tip; }

    void checkAchievement() override;

    // The run speed of both: slower for the easier levels.
    static float runSpeed();

    const std::shared_ptr<Human>& cowboyA() const { return cowboyA_; }
    const std::shared_ptr<Human>& cowboyB() const { return cowboyB_; }
    int32_t nShots() const { return nShots_; }
    bool enableAchievement() const { return enableAchievement_; }

private:
    StoryMissionForm form_;
    std::shared_ptr<Human> cowboyA_, cowboyB_;
    int32_t nShots_ = 0;
    bool enableAchievement_ = false;
};

}  // namespace qm
