#pragma once
#include <memory>

#include "game/engine/Level.h"
#include "game/missions/events/LightPuzzleForm.h"

namespace qm {

class Character;
class Human;

// Four criminals in two talking pairs under a spotlight that swings from side
// to side and back every 12 seconds. Only those in its band of light are lit;
// a body the band sweeps over alarms the living at once, without a shot.
class Level_LightMovingHangar : public Level {
public:
    Level_LightMovingHangar();

    static constexpr double kSwingPeriod = 12.0;
    static constexpr float kBandHalfWidth = 0.5f;
    static constexpr double kAchievementSeconds = 8.0;

    QM_LIGHT_PUZZLE_FORM(form_)
    std::vector<std::string> texturesArray() const override;
    Point posicaoCamera0() override { return {-0.7f, 0.4f}; }
    void logic(double) override;
    void willShootAt(Point) override { ++nShots_; }
    bool timeHasElapsed() override;
    Text tipForGameResult(int32_t) override { return form_.story().texts().tip; }
    void checkAchievement() override;
    void drawBackGround() override;
    void drawCast();
    void drawMasks() override;
    void drawWindowFrame() override;

    // The spotlight's angle (degrees, positive to the east) and the band's
    // centre on the ground at game time t.
    static float angleAt(double t);
    static float bandCentreFor(float angle);
    // Outside the band; its edges are lit.
    bool isInDark(const std::shared_ptr<Character>& c) const;
    void updateVisionLists();
    static float spotlight_xSize() { return 4.26f; }
    static float spotlight_yMultiplier() { return 1.4f; }

    float angle() const { return angle_; }
    float xC() const { return xC_; }
    int32_t nShots() const { return nShots_; }
    const std::shared_ptr<Human>& human(size_t i) const { return people_[i]; }

private:
    void drawSpotlight();

    LightPuzzleForm form_;
    std::shared_ptr<Human> people_[4];
    int32_t nShots_ = 0;
    float angle_ = -55.0f;
    float xC_ = 0;
};

}  // namespace qm
