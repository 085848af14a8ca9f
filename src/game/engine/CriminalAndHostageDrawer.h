#pragma once
#include "game/engine/DoubleHumanDrawer.h"

namespace qm {

// A kidnapper (humanA) holding a hostage (humanB) at gunpoint: one menacing
// loop while the mission runs, then the dying animation of the result with its
// bursts and pools of blood, the blood drawn first so the pair lies over it.
class CriminalAndHostageDrawer : public DoubleHumanDrawer {
public:
    CriminalAndHostageDrawer(Point pos, float size, std::shared_ptr<Human> humanA,
                             std::shared_ptr<Human> humanB);

    Point dPosA() const override { return {-0.1f, 0.25f}; }
    Point dPosB() const override { return {0.0f, 0.2f}; }

    double timeShootingHostageStarted() const { return timeShootingHostageStarted_; }
    void setTimeShootingHostageStarted(double time) { timeShootingHostageStarted_ = time; }
    double timeKilledSomeone() const { return timeKilledSomeone_; }

    // Six seconds after the kidnapper started shooting, the hostage dies.
    void logic();
    void drawForGameResult(int32_t result) override;

    // Where a pool of blood lies for a body at (x, y).
    static Point bloodGroundPoxXPosYSize(float x, float y, float size);
    void drawBlood_groundPoxXPosYSizeWithTime(float x, float y, float size, double time);
    // The head-shot burst, shown only while its three frames run (the size is
    // the pair's, whatever is passed).
    void drawBlood_skullCrushPoxXPosYSizeWithTime(float x, float y, float size, double time);
    void drawBloodOnSkullForKidnapperWithTime(double t);
    void drawBloodOnGrouldForKidnapperWithTime(double t);
    void drawBloodOnSkullForVictimWithTime(double t);
    void drawBloodOnGrouldForVictimWithTime(double t);
    void scheduleAnimationForHostageKilledByKidnapper();
    void scheduleAnimationForHostageKilled();
    void scheduleAnimationKidnapperKilled();

    static constexpr int kSkullCrushFrames = 3;

private:
    double timeShootingHostageStarted_ = -1.0;
    double timeKilledSomeone_ = 0;
};

}  // namespace qm
