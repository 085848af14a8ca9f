#pragma once
#include <cstdint>
#include <memory>

#include "game/engine/Level.h"
#include "game/missions/story/StoryMissionForm.h"

namespace qm {

class Boat;
class Human;

// Independence Day harbour mission: a boat heads out to the island and has to
// look like an accident, so hit the engine and leave the sailor alone. On a win
// it explodes, with a flashing glow and camera shake.
class Level_July4Boat : public Level {
public:
    Level_July4Boat();

    // Past this x the boat is out of reach (and the mission lost); past the
    // second it has gone behind the pier.
    static constexpr float kInvulnerableX = -0.82f;
    static constexpr float kInvisibleX = -0.95f;
    static constexpr double kGraceSeconds = 2.0;
    static constexpr double kAchievementSeconds = 2.0;
    // After the win: the light pulses this long, then fades out over 0.2 s;
    // the camera shakes for kShakeSeconds.
    static constexpr double kPulseSeconds = 1.4;
    static constexpr double kShakeSeconds = 1.2;

    std::vector<std::string> texturesArray() const override;
    float zoom0() override { return 1.2f; }
    Point posicaoCamera0() override { return {-0.55f, 0.4f}; }
    double DT() override { return 2.0; }
    // No streaks and no multi-kills here.
    void willShootAt(Point) override { ++nShots_; }
    void logic(double dt) override;
    void drawBackGround() override;
    void drawMasks() override;

    QM_STORY_MISSION_FORM(form_)
    Text tipForGameResult(int32_t) override { return form_.texts().tip; }
    std::string killedAnInnocentComment() override { return "Make it seem an accident"; }
    // Ends the mission 2 s after a first reaction, which the engine never stamps:
    // kept, it never fires.
    bool timeHasElapsed() override;
    bool enemyEscaped() override;
    void checkAchievement() override;
    bool shouldShakeCamera() override;
    Point cameraShakeAmplitude() override { return cameraShake_; }

    // The light's pulse: the phase of game time t in its period, worked the
    // way this scene rounds it (the period's multiple in single precision).
    static float pulsePhaseAt(double t, float period);
    // The light's alpha at game time t, d seconds after the win.
    static double lightAlphaAt(double t, double d);
    static void fadeWithPeriodoDeltaFadeMinFadeMax(float period, float delta, float fadeMin, float fadeMax);
    void drawAndUnfade(Point p);

    const std::shared_ptr<Boat>& boat() const { return boat_; }
    const std::shared_ptr<Human>& intruder() const { return intruder_; }
    bool startedExplosion() const { return startedExplosion_; }
    int32_t nShots() const { return nShots_; }

private:
    StoryMissionForm form_;
    std::shared_ptr<Human> intruder_;
    std::shared_ptr<Boat> boat_;
    bool startedExplosion_ = false;
    Point cameraShake_{0, 0};
    int32_t nShots_ = 0;
};

}  // namespace qm
