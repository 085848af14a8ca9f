#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "game/engine/Level.h"
#include "game/missions/story/StoryMissionForm.h"

namespace qm {

class Human;

// Independence Day parade: nine musicians pass thirty onlookers, and two of
// the trumpeters are spies in disguise. The first shot stops the music and
// sends the crowd running.
class Level_July4Band : public Level {
public:
    Level_July4Band();

    static constexpr int32_t kStyleCymbals = 55, kStyleTrumpet = 56, kStyleDrum = 57;
    static constexpr double kGraceSeconds = 4.0;

    std::vector<std::string> texturesArray() const override;
    float zoom0() override;
    Point posicaoCamera0() override { return {0.3f, -0.7f}; }
    // No streaks and no multi-kills here.
    void willShootAt(Point) override { ++nShots_; }
    void logic(double dt) override;
    void stopSound() override;
    void drawBackGround() override;

    QM_STORY_MISSION_FORM(form_)
    Text tipForGameResult(int32_t) override { return form_.texts().tip; }
    bool enemyEscaped() override;
    void checkAchievement() override;

    // humanA to humanF5, in the order of the crowd's table.
    const std::array<std::shared_ptr<Human>, 30>& spectators() const { return spectators_; }
    // pratoA, pratoC, tamborB, cornetaA, tamborA, cornetaB, pratoB, pratoD, tamborC.
    const std::array<std::shared_ptr<Human>, 9>& musicians() const { return musicians_; }
    const std::shared_ptr<Human>& cornetaA() const { return musicians_[3]; }
    const std::shared_ptr<Human>& cornetaB() const { return musicians_[5]; }
    // Whether the crowd's row i waves (its y is fixed) or just stands.
    static bool isWaving(size_t i);
    int32_t nShots() const { return nShots_; }
    bool playedCheer() const { return played_cheer_; }
    bool playedPanic() const { return played_panic_; }

private:
    StoryMissionForm form_;
    std::array<std::shared_ptr<Human>, 30> spectators_;
    std::array<std::shared_ptr<Human>, 9> musicians_;
    int32_t nShots_ = 0;
    bool played_cheer_ = false;
    bool played_panic_ = false;
};

}  // namespace qm
