#pragma once
#include <memory>

#include "game/engine/Level.h"
#include "game/missions/events/LightPuzzleForm.h"

namespace qm {

class Human;
class Light;

// Four scammers in a hotel lobby: two talk under a lamp, one stands in the
// bright right side, and one walks from the lamp through the dark middle into
// the bright side. Putting the lamp out sends the two talkers walking off east
// through the dark.
class Level_LightHotel : public Level {
public:
    Level_LightHotel();

    static constexpr int32_t kAchievementShots = 3;
    // No escape counts before this game time.
    static constexpr double kEscapesCountAfter = 2.0;
    // Along x: the lamp's zone (while it burns), the dark middle and the bright side.
    static constexpr float kLampZoneFrom = -1.0f, kLampZoneTo = -0.05f, kBrightFrom = 1.1f;

    QM_LIGHT_PUZZLE_FORM(form_)
    std::vector<std::string> texturesArray() const override;
    Point posicaoCamera0() override { return {0, -0.5f}; }
    void logic(double) override;
    void willShootAt(Point) override { ++nShots_; }
    bool timeHasElapsed() override;
    Text tipForGameResult(int32_t) override { return form_.story().texts().tip; }
    void checkAchievement() override;
    void drawBackGround() override;
    void drawCast();
    void drawMasks() override;
    void drawWindowFrame() override { LightPuzzleForm::drawWindowFrame(*this); }

    int32_t nShots() const { return nShots_; }
    bool lightAjustShot() const { return lightAjustShot_; }
    const std::shared_ptr<Human>& humanA() const { return humanA_; }
    const std::shared_ptr<Human>& humanB() const { return humanB_; }
    const std::shared_ptr<Human>& humanC() const { return humanC_; }
    const std::shared_ptr<Human>& humanD() const { return humanD_; }
    const std::shared_ptr<Light>& lightA() const { return lightA_; }

private:
    // Once, on the first frame with the lamp out: the talkers who still live
    // are replaced by walkers heading east; the dead stay where they lie.
    void lampOut();
    void updateVisionLists();

    LightPuzzleForm form_;
    std::shared_ptr<Human> humanA_, humanB_, humanC_, humanD_;
    std::shared_ptr<Light> lightA_;
    bool lightAjustShot_ = false;
    int32_t nShots_ = 0;
};

}  // namespace qm
