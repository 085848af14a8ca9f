#pragma once
#include <memory>

#include "game/engine/Level.h"
#include "game/missions/events/LightPuzzleForm.h"

namespace qm {

class Character;
class Human;
class Light;

// Three vandals on a night street with two lamps: two talk under the first,
// the third walks in and joins them; the second lamp stands dark, faintly
// pulsing. Put the first out and they walk off east, and 1.5 s later the
// second lamp comes on, unless it was shot too. A body in light alarms all.
// No chapter slot holds it.
class Level_Light2lamps : public Level {
public:
    Level_Light2lamps();

    static constexpr int32_t kAchievementShots = 4;
    // Lamp B comes on this long after lamp A's lamp-out step.
    static constexpr float kLampBDelay = 1.5f;
    // Escapes count only after this game time (vandal C walks in from outside).
    static constexpr double kEscapesCountAfter = 4.0;

    QM_LIGHT_PUZZLE_FORM(form_)
    std::vector<std::string> texturesArray() const override;
    Point posicaoCamera0() override { return {0, -0.5f}; }
    void logic(double) override;
    void willShootAt(Point) override { ++nShots_; }
    bool timeHasElapsed() override;
    Text tipForGameResult(int32_t) override { return std::string("What about shooting the turned off lamp?"); }
    void checkAchievement() override;
    void drawBackGround() override;
    void drawCast();
    void drawMasks() override;
    void drawWindowFrame() override { LightPuzzleForm::drawWindowFrame(*this); }

    bool lightBisON() const;
    bool isInDark(const std::shared_ptr<Character>& c) const;
    void updateVisionLists();
    // Lamp B's glow while it is off, pulsing every 1.6 s.
    static float glowAlphaAt(double t);

    int32_t nShots() const { return nShots_; }
    bool lightAjustShot() const { return lightAjustShot_; }
    float timeLightAjustShot() const { return timeLightAjustShot_; }
    const std::shared_ptr<Human>& humanA() const { return humanA_; }
    const std::shared_ptr<Human>& humanB() const { return humanB_; }
    const std::shared_ptr<Human>& humanC() const { return humanC_; }
    const std::shared_ptr<Light>& lightA() const { return lightA_; }
    const std::shared_ptr<Light>& lightB() const { return lightB_; }

private:
    // Once, on the first frame with lamp A out: the living vandals are
    // replaced by walkers heading east; the dead stay where they lie.
    void lampOut();

    LightPuzzleForm form_;
    std::shared_ptr<Human> humanA_, humanB_, humanC_;
    std::shared_ptr<Light> lightA_, lightB_;
    bool lightAjustShot_ = false;
    float timeLightAjustShot_ = 0;
    int32_t nShots_ = 0;
    float deltaXlamp_ = 0.97f;
    Point deltaLightMask1_{-0.6f, 0.65f};
};

}  // namespace qm
