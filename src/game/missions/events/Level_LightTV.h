#pragma once
#include <array>
#include <memory>

#include "game/engine/Level.h"
#include "game/missions/events/LightPuzzleForm.h"

namespace qm {

class Human;
class Light;

// A man watches TV behind a wall. Shooting the antenna on the roof sends him
// to the TV, where he is seen through the window for a moment, and back.
class Level_LightTV : public Level {
public:
    Level_LightTV();

    static constexpr double kAchievementSeconds = 4.0;
    // Without the antenna shot this long, the mission is lost.
    static constexpr double kAntennaDeadline = 36.0;
    // More window shots than this before the antenna gives him away.
    static constexpr int32_t kWindowShotsAllowed = 3;
    static constexpr size_t kMarks = 10;

    QM_LIGHT_PUZZLE_FORM(form_)
    std::vector<std::string> texturesArray() const override;
    Point posicaoCamera0() override { return {0, -0.5f}; }
    void logic(double) override;
    void willShootAt(Point p) override;
    bool timeHasElapsed() override;
    std::string timeHasElapsedComment() override { return "We must be fast!"; }
    double DT() override { return myResult == 1 ? 3.0 : 0.5; }
    void startSound() override;
    void stopSound() override;
    Text tipForGameResult(int32_t) override { return form_.story().texts().tip; }
    void checkAchievement() override;
    void drawBackGround() override;
    void drawCast();
    void drawMasks() override;
    void drawWindowFrame() override { LightPuzzleForm::drawWindowFrame(*this); }
    // The fade step, then the night picture: the windows' layer when
    // `windows` is non-zero, the whole scene when it is zero.
    void drawNightVisionTransition(int windows);
    void drawTVnoise();

    // The window, in scene units (open bounds).
    static bool onWindow(Point p) { return p.x > 0.7f && p.x < 1.27f && p.y > -0.45f && p.y < -0.15f; }
    // The noise picture (1 to 3) shown at game time t: 1, 2, 3, 2 every 0.8 s.
    static int noiseAt(double t);

    bool antennaJustShot() const { return antennaJustShot_; }
    int32_t windowShots() const { return windowShots_; }
    int32_t nShots() const { return nShots_; }
    const std::array<Point, kMarks>& posOfShot() const { return posOfShot_; }
    const std::shared_ptr<Human>& humanA() const { return humanA_; }
    const std::shared_ptr<Human>& humanB() const { return humanB_; }
    const std::shared_ptr<Light>& poste() const { return poste_; }
    const std::shared_ptr<Light>& antena() const { return antena_; }

private:
    LightPuzzleForm form_;
    std::shared_ptr<Human> humanA_, humanB_;
    std::shared_ptr<Light> poste_, antena_;
    bool antennaJustShot_ = false;
    float timeAntennaJustShot_ = 0;
    int32_t nShots_ = 0;
    int32_t windowShots_ = 0;
    std::array<Point, kMarks> posOfShot_{};
};

}  // namespace qm
