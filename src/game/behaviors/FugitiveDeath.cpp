/*
 * Places the fall, blood pool and head splash of a death from the character's position and size
 * and the death's own facing and clock.
 */
#include "game/behaviors/FugitiveDeath.h"

#include "game/engine/Character.h"

namespace qm {
namespace {

const SpriteAnimation kHeadExplosion{"tc_hurt_head_explosion", "tpf_hurt_head_explosion", 3};

}  // namespace

bool drawFugitiveFall(const Behavior_Death& death, const Character& character, const FugitiveFall& fall) {
    bindSheet(fall.sheet);
    const Point p = character.pos();
    return fall.animation.drawOnce(p.x, p.y, !death.invX(), death.drawTimer(), fall.widthFactor * character.size());
}

Point fugitiveBloodGroundPos(const Behavior_Death& death, const Character& character) {
    const Point p = character.pos();
    const float s = character.size();
    // A facing other than west puts the pool on the right. At (1, 1) with size 2, facing west
    // gives (0.1, 0.3).
    const float side = death.dir() == Behavior::West ? -0.45f * s : 0.45f * s;
    return {p.x + side, p.y - 0.35f * s};
}

void drawFugitiveSkullCrush(const Behavior_Death& death, const Character& character) {
    const double t = death.drawTimer();
    // drawOnce holds its last frame, so without this test the splash would stay on screen after
    // its cycle.
    if (!(t < kHeadExplosion.period())) return;
    ImageManager::sharedImageManager().bind_hurt();
    const Point p = character.pos();
    const auto& previous = character.prevBehavior();
    const Point hit = previous ? previous->dTargetPos() : Point{};
    kHeadExplosion.drawOnce(p.x + hit.x, p.y + hit.y, death.invX(), t, 0.5f * character.size());
}

}  // namespace qm
