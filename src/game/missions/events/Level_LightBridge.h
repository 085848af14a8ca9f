#pragma once
#include <memory>

#include "game/engine/Level.h"
#include "game/missions/events/LightPuzzleForm.h"

namespace qm {

class Human;
class Light;

// Three men on a bridge at night who see each other while lit: the left end is
// always lit, the middle only while the lamp burns, the right end never.
// Putting the lamp out sends two of them walking west through the dark.
class Level_LightBridge : public Level {
public:
    Level_LightBridge();

    // Along x: always lit up to here, lit while the lamp burns up to kLampLitTo, dark beyond.
    static constexpr float kAlwaysLitTo = -0.95f, kLampLitTo = 0.3f;

    QM_LIGHT_PUZZLE_FORM(form_)
    std::vector<std::string> texturesArray() const override;
    Point posicaoCamera0() override { return {0, 0}; }
    void logic(double) override;
    bool timeHasElapsed() override;
    Text tipForGameResult(int32_t) override { return form_.story().texts().tip; }
    void checkAchievement() override;
    void drawBackGround() override;
    void drawCast();
    void drawMasks() override;
    void drawWindowFrame() override { LightPuzzleForm::drawWindowFrame(*this); }

    bool isDark(const std::shared_ptr<Human>& h) const;
    bool lightBjustShot() const { return lightBjustShot_; }
    const std::shared_ptr<Human>& humanA() const { return humanA_; }
    const std::shared_ptr<Human>& humanB() const { return humanB_; }
    const std::shared_ptr<Human>& humanC() const { return humanC_; }
    const std::shared_ptr<Light>& lightB() const { return lightB_; }

private:
    // Once, on the first frame with the lamp out: the living of the two are
    // replaced by walkers heading west; the dead stay where they lie.
    void lampOut();
    void updateVisionLists();

    LightPuzzleForm form_;
    std::shared_ptr<Human> humanA_, humanB_, humanC_;
    std::shared_ptr<Light> lightB_;
    bool lightBjustShot_ = false;
};

}  // namespace qm
