#pragma once
#include <memory>
#include <span>

#include "game/behaviors/Behavior.h"
#include "game/behaviors/SpriteAnimation.h"
#include "game/engine/GameLogic.h"

namespace qm {

// What tells one trampoline stunt from another: the jumper's sheet and frames, how high the
// body rises, the key frames its hit area follows (for a character of size 1) and whether it
// reports facing north while it is upside down.
struct TrampolineMoves {
    SheetBinder sheet;
    SpriteAnimation animation;
    float height;
    std::span<const KeyFrame> target;
    bool facesNorthWhenUpsideDown = false;
};

// The trampoline at its position, at clock t of its bounce; true once the bounce is over.
bool drawTrampoline(Point trampoline, double t, float size);
// The hit-area offset of a stunt for a character of this size at its clock t.
Point trampolineTargetOffset(const TrampolineMoves& moves, double t, float size);
// Draws one frame of a stunt: the trampoline at `trampoline`, then the jumper on the body path,
// which also moves the character, its hit area and the fall start of its trampoline death.
// True once the jumper's animation has run through.
bool drawTrampolineStunt(Behavior& stunt, Character& character, Point trampoline, const TrampolineMoves& moves);

// The common make of the trampoline stunts: each plays one bounce of 1.375 s above the
// trampoline at CharOrigin and ends at the first step after it has been drawn to its end. The
// body and its hit area are placed by the drawing. Self is the stunt class and gives its moves
// (static const TrampolineMoves& moves()).
template <class Self>
class TrampolineStunt : public Behavior {
public:
    // The speed is not used; origin is the trampoline's position.
    static std::shared_ptr<Self> atDirSizeSpeedOrigin(int32_t dir, float size, float, Point origin) {
        auto made = std::make_shared<Self>();
        made->initWithDirSize(dir, size);
        made->CharOrigin = origin;
        return made;
    }
    void initWithDirSize(int32_t dir, float size) {
        Behavior::initWithDirSize(dir, size);
        animationFinished = false;
    }

    Point dPosForSize(float size) const override { return trampolineTargetOffset(Self::moves(), drawTimer(), size); }
    // Only the start time: the drawing places the body and the hit area.
    void didStart(Character&) override { startTime_ = GameLogic::getGameTime(); }
    bool applyToCharacterDtCurTime(Character&, double, double) override { return animationFinished; }
    void drawSouth(Character& character) override {
        animationFinished = drawTrampolineStunt(*this, character, CharOrigin, Self::moves());
    }

    bool animationFinished = false;
    Point CharOrigin;
};

}  // namespace qm
