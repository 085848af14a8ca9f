#pragma once
#include <memory>

#include "game/engine/Level.h"
#include "game/missions/events/LightPuzzleForm.h"

namespace qm {

class Human;

// Light puzzle at a corner lit by a flickering sign. Of the three gunmen, the one
// standing in shadow reacts to every death; the two under the light keep an eye
// on one another.
class Level_LightCorner : public Level {
public:
    Level_LightCorner();

    // Night vision never switched on, switched on once and still on, switched off after that.
    static constexpr int32_t kNeverSwitched = 0, kSwitchedOn = 1, kSwitchedOff = 2;

    QM_LIGHT_PUZZLE_FORM(form_)
    std::vector<std::string> texturesArray() const override;
    Point posicaoCamera0() override { return {-0.4f, 0.1f}; }
    void logic(double) override;
    bool timeHasElapsed() override;
    Text tipForGameResult(int32_t) override { return form_.story().texts().tip; }
    void checkAchievement() override;
    void startSound() override;
    void stopSound() override;
    void drawBackGround() override;
    void drawCast();
    void drawMasks() override;
    void drawWindowFrame() override;

    // The neon sign is lit in even whole seconds of game time.
    static bool neonLitAt(double t);

    int32_t nightVisionSwitch() const { return nightVisionSwitch_; }
    bool soundOn() const { return soundOn_; }
    const std::shared_ptr<Human>& humanA() const { return humanA_; }
    const std::shared_ptr<Human>& humanB() const { return humanB_; }
    const std::shared_ptr<Human>& humanC() const { return humanC_; }

private:
    LightPuzzleForm form_;
    std::shared_ptr<Human> humanA_, humanB_, humanC_;
    bool soundOn_ = true;
    int32_t nightVisionSwitch_ = kNeverSwitched;
};

}  // namespace qm
