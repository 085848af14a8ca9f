/*
 * Moves a character to its landing point and keeps it there, lying down. Starting records the
 * origin and installs the matching death, which recognises this pose by its exact type. Arrival
 * does not end the behaviour; only an elapsed duration does.
 */
#include "game/behaviors/Behavior_Jumping_Ground.h"

#include "game/behaviors/Behavior_Death_Ground.h"
#include "game/behaviors/SpriteAnimation.h"
#include "game/engine/Character.h"

namespace qm {
namespace {

const SpriteAnimation kJumping{"tc_jumping_ground", "tpf_jumping_ground", 35};
constexpr int kLoopStart = 12;
// The take-off: the first four frames, at 1.4 times the speed after a run the same way.
const SpriteAnimation kTakeOff{"tc_jumping_ground", "tpf_jumping_ground", 4};
constexpr double kMomentum = 1.4;

}  // namespace

void Behavior_Jumping_Ground::initWithDirDTargetPosSpeedDestination(int32_t dir, Point dTargetPos, float speed,
                                                                    Point destination) {
    initWithDirDTargetPos(dir, dTargetPos);
    path_ = StraightPath(speed, {0, 0}, destination);
}

void Behavior_Jumping_Ground::didStart(Character& character) {
    path_.origin = character.pos();
    Behavior::didStart(character);
    // A new object for each jump, so no state from an earlier death is carried into this one.
    character.setDeathBehavior(std::make_shared<Behavior_Death_Ground>());
}

bool Behavior_Jumping_Ground::applyToCharacterDtCurTime(Character& character, double dt, double curTime) {
    if (hasElapsed(curTime)) return true;
    const auto& previous = character.prevBehavior();
    // With no previous behaviour East is assumed, so an opening jump to the East also gets the
    // faster take-off.
    const int32_t previousDir = previous ? previous->dir() : East;
    double v = path_.speed;
    // Speed 1 becomes 1.4 until four frames' time has passed. kTakeOff serves only as this time
    // limit; the drawing uses kJumping throughout.
    if (previousDir == dir_ && drawTimer() < kTakeOff.period()) v *= kMomentum;
    // Landed: the destination becomes the origin, so the jump never moves again.
    if (path_.advance(character, v, dt) == StraightPath::Step::Arrived) path_.origin = path_.destination;
    return false;
}

void Behavior_Jumping_Ground::drawJump(Character& character, bool flip) {
    ImageManager::sharedImageManager().bind_jumping_ground();
    const Point p = character.pos();
    kJumping.drawCompound(p.x, p.y, flip, kLoopStart, drawTimer(), character.size());
}

}  // namespace qm
