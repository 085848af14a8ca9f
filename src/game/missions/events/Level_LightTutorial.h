#pragma once
#include <memory>

#include "game/engine/Level.h"
#include "game/missions/events/LightPuzzleForm.h"

namespace qm {

class Human;

// The first light puzzle, in a mansion at night: one spy stands in the lamp's
// light and sees nobody, the other stands in the dark watching him. Killed in
// the dark, the watcher alarms nobody; the one in the light alarms him.
class Level_LightTutorial : public Level {
public:
    Level_LightTutorial();

    // A win before this game time pays the achievement.
    static constexpr double kAchievementSeconds = 4.0;

    QM_LIGHT_PUZZLE_FORM(form_)
    std::vector<std::string> texturesArray() const override;
    Point posicaoCamera0() override { return {0, -0.5f}; }
    void logic(double) override;
    bool timeHasElapsed() override;
    Text tipForGameResult(int32_t) override;
    void checkAchievement() override;
    void drawBackGround() override;
    void drawCast();
    void drawMasks() override;
    void drawWindowFrame() override { LightPuzzleForm::drawWindowFrame(*this); }

    bool turnedNightVisionOn() const { return turnedNightVisionOn_; }
    const std::shared_ptr<Human>& humanA() const { return humanA_; }
    const std::shared_ptr<Human>& humanB() const { return humanB_; }

private:
    LightPuzzleForm form_;
    std::shared_ptr<Human> humanA_, humanB_;
    bool turnedNightVisionOn_ = false;
};

}  // namespace qm
