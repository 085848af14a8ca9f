#pragma once
#include <memory>

#include "game/engine/Level.h"
#include "game/missions/events/LightPuzzleForm.h"

namespace qm {

class Human;
class Light;

// Four criminals meet under one flickering lamp in a hangar and watch each
// other: any kill in its light sends the rest running. Put the lamp out and
// nobody sees anybody.
class Level_LightHangar : public Level {
public:
    Level_LightHangar();

    // A win with exactly this many shots pays the achievement.
    static constexpr int32_t kAchievementShots = 4;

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
    void drawWindowFrame() override { LightPuzzleForm::drawWindowFrame(*this); }

    // The lamp's flicker at game time t: full near the middle of each 0.8 s, faint at its ends.
    static float lightEffectAlpha(double t);

    int32_t nShots() const { return nShots_; }
    const std::shared_ptr<Human>& human(size_t i) const { return people_[i]; }
    const std::shared_ptr<Light>& lightA() const { return lightA_; }

private:
    LightPuzzleForm form_;
    std::shared_ptr<Human> people_[4];
    std::shared_ptr<Light> lightA_;
    int32_t nShots_ = 0;
};

}  // namespace qm
