#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "game/engine/Level.h"
#include "game/missions/story/StoryMissionForm.h"

namespace qm {

class Human;

// A pickpocket walks behind a crowd of twenty watching a fireworks show; ten
// fireworks burst at random places, again and again, and light the scene.
class Level_July4Fireworks : public Level {
public:
    Level_July4Fireworks();

    static constexpr int kFireworks = 10;
    static constexpr int32_t kStylePickpocket = 53;
    static constexpr double kGraceSeconds = 4.0;
    // A burst shows this long from its start, then rests until its next start.
    static constexpr double kBurstSeconds = 1.0;
    static constexpr double kRepeatSeconds = 4.0;
    // The burst sheet: 30 frames on a 7-column grid.
    static constexpr int kBurstFrames = 30;
    static constexpr int kBurstColumns = 7;
    // Behind the car, between these x.
    static constexpr float kCarLeftX = -1.35f, kCarRightX = -1.0f;

    std::vector<std::string> texturesArray() const override;
    float zoom0() override { return 1.0f; }
    Point posicaoCamera0() override { return {0, 0.6f}; }
    void startSound() override;
    void stopSound() override;
    void drawBackGround() override;
    void drawMasks() override;

    QM_STORY_MISSION_FORM(form_)
    Text tipForGameResult(int32_t) override { return form_.texts().tip; }
    bool enemyEscaped() override;
    // No rule of this mission ends it with a time-out, so this comment never shows.
    std::string timeHasElapsedComment() override { return "You let him escape!"; }
    void checkAchievement() override;

    // Schedules ten rockets over the crowd in the opening four seconds, roughly
    // 0.4 s between them.
    void initFireworks();
    // Whether a burst that starts at `start` shows at game time t: from just
    // after its start for one second; at one second it moves `start` on to its
    // next burst and shows nothing.
    static bool burstIsShowing(double& start, double t);
    // The burst frame (from 0) shown e seconds after a burst's start.
    static int burstFrameAt(double e);
    // The alpha of the light layer for the latest fresh burst `flash` seconds old (0 for none).
    static float lightAlphaFor(float flash);

    const std::array<double, kFireworks>& timeOfFirework() const { return timeOfFirework_; }
    const std::array<Point, kFireworks>& posOfFirework() const { return posOfFirework_; }
    const std::array<float, kFireworks>& sizeOfFireworks() const { return sizeOfFireworks_; }
    const std::shared_ptr<Human>& criminal() const { return criminal_; }
    // humanA..E, humanA2..E2, humanA3..E3, humanA4..E4.
    const std::array<std::shared_ptr<Human>, 20>& spectators() const { return spectators_; }
    // The flash the last drawn frame lit the scene with.
    float lastFlash() const { return lastFlash_; }

private:
    StoryMissionForm form_;
    std::shared_ptr<Human> criminal_;
    std::array<std::shared_ptr<Human>, 20> spectators_;
    std::array<double, kFireworks> timeOfFirework_{};
    std::array<Point, kFireworks> posOfFirework_{};
    std::array<float, kFireworks> sizeOfFireworks_{};
    float lastFlash_ = 0;
};

}  // namespace qm
