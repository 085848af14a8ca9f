#pragma once
#include <cstdint>
#include <memory>

#include "game/engine/FrameRegistry.h"
#include "game/engine/Level.h"
#include "game/missions/story/StoryMissionForm.h"

namespace qm {

class Human;

// Christmas mission: a fake Santa heads for the sleigh. Once he reaches it the
// sleigh lifts off and the mission counts as lost, yet a shot can still hit
// him in the air.
class Level_XmasSleigh : public Level {
public:
    Level_XmasSleigh();

    static constexpr Point kSleighDeparturePosition{1.0f, -0.51f};
    static constexpr Point kVelocidade{0.8f, 0.2f};
    static constexpr Point kGrinchDeparturePosition{0.58f, -0.58f};
    static constexpr float kSleighWidth = 1.7f;
    // The take-off plays fifteen frames, then the sleigh moves off.
    static constexpr int kTakeOffFrames = 15;
    static constexpr float kFlyingFrameTime = 11.0f / 240.0f;
    static constexpr double kTakeOffSeconds = kTakeOffFrames * 0.0458333;
    // The standing sleigh loops seventeen frames; the seventeenth is the first again.
    static constexpr int kStandingFrames = 17;
    static constexpr float kStandingFrameTime = 11.0f / 120.0f;
    // Out of the picture before this is his entrance, not an escape.
    static constexpr double kGraceSeconds = 5.0;

    std::vector<std::string> texturesArray() const override;
    float zoom0() override;
    Point posicaoCamera0() override { return {0.8f, -0.2f}; }
    double DT() override { return myResult == 13 ? 5.0 : 3.0; }
    void modifyAim() override { StoryMissionForm::silenceCurrentScope(); }
    void willShootAt(Point) override { ++nShots_; }
    void drawBackGround() override;
    void drawMasks() override;
    void logic(double dt) override;

    QM_STORY_MISSION_FORM(form_)
    Text tipForGameResult(int32_t) override { return form_.texts().tip; }
    bool enemyEscaped() override;
    std::string timeHasElapsedComment() override { return "Who will deliver the gifts?"; }
    void checkAchievement() override;

    // A cell of the sleigh sheets: frame k of a 4 x 4 grid from the upper left
    // (k wraps round the sixteen cells), anchored at its centre.
    static FrameRecord sheetFrame(int k);
    // The frame the take-off shows `since` seconds after it began (it holds the last).
    static int flyingFrameAt(double since);
    // The frame the standing loop shows at game time t.
    static int standingFrameAt(double t);
    // Where the sleigh is drawn at game time t.
    Point sleighPositionAt(double t) const;

    bool sleighIsFlying() const { return sleighIsFlying_; }
    float timeDeparted() const { return timeDeparted_; }
    Point sleighPosition() const { return sleighPosition_; }
    int32_t nShots() const { return nShots_; }
    const std::shared_ptr<Human>& humanA() const { return humanA_; }

private:
    StoryMissionForm form_;
    std::shared_ptr<Human> humanA_;
    float timeDeparted_ = -1.0f;
    bool sleighIsFlying_ = false;
    Point sleighPosition_ = kSleighDeparturePosition;
    int32_t nShots_ = 0;
};

}  // namespace qm
