#include "game/behaviors/TrampolineStunt.h"

#include "game/behaviors/Behavior_Death_Trampulim.h"
#include "game/engine/Character.h"

namespace qm {
namespace {

const SpriteAnimation kTrampoline{"tc_trampulim", "tpf_trampulim", 30};
// The trampoline is drawn this far below its position.
constexpr float kTrampolineDrop = 0.025f;
// While upside down the somersault reports facing north.
constexpr double kUpsideDownFrom = 0.62, kUpsideDownTo = 0.98;

// The body's height above the trampoline, the same for every stunt: standing 0.4 s, rising to
// the stunt's height at 0.88 s and back down at 1.36 s.
Point bodyOffset(float height, double t) {
    const KeyFrame path[] = {{{0, 0}, 0}, {{0, 0}, 0.4}, {{0, height}, 0.88}, {{0, 0}, 1.36}};
    return Behavior::InterpolateKeyFrameKeyFramesCount(double(float(t)), path, 4);
}

}  // namespace

Point trampolineTargetOffset(const TrampolineMoves& moves, double t, float size) {
    const Point p = Behavior::InterpolateKeyFrameKeyFramesCount(t, moves.target, int(moves.target.size()));
    return {size * p.x, size * p.y};
}

bool drawTrampoline(Point trampoline, double t, float size) {
    ImageManager::sharedImageManager().bind_trampulim();
    return kTrampoline.drawOnce(trampoline.x, trampoline.y - kTrampolineDrop, true, t, size);
}

bool drawTrampolineStunt(Behavior& stunt, Character& character, Point trampoline, const TrampolineMoves& moves) {
    const double t = stunt.drawTimer();
    const float size = character.size();
    drawTrampoline(trampoline, t, size);
    bindSheet(moves.sheet);
    const Point rise = bodyOffset(moves.height, t);
    const Point body{trampoline.x + rise.x, trampoline.y + rise.y};
    character.setPos(body);
    // A shot now makes the body fall from here.
    if (auto* death = dynamic_cast<Behavior_Death_Trampulim*>(character.deathBehavior().get())) death->origin = body;
    const bool ended = moves.animation.drawOnce(body.x, body.y, true, t, size);

    if (moves.facesNorthWhenUpsideDown)
        stunt.setDir(t > kUpsideDownFrom && t < kUpsideDownTo ? Behavior::North : Behavior::South);
    if (const auto& target = character.mainTarget()) {
        const Point offset = stunt.dPosForSize(size);
        target->setPos({body.x + offset.x, body.y + offset.y});
    }
    return ended;
}

}  // namespace qm
