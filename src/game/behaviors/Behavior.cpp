/*
 * Gives every timed state its shared clock, hit-area offset and drawing dispatch. Setting up
 * starts with init, didStart then stamps the game time, and the step compares curTime with that
 * stamp while draw picks a hook from dir_. Subclasses override the eight per-direction hooks and
 * poses, so dir_ decides both the offset and the picture.
 */
#include "game/behaviors/Behavior.h"

#include <algorithm>

#include "game/engine/Character.h"
#include "game/engine/GameLogic.h"
#include "game/engine/Level.h"
#include "game/engine/LevelManager.h"

namespace qm {

void Behavior::init() {
    duration_ = -1;
    startTime_ = 0;
    drawPhase_ = 0;
    dTargetPos_ = {};
    dir_ = None;
}

void Behavior::initWithDirDTargetPos(int32_t dir, Point dTargetPos) {
    init();
    dir_ = dir;
    dTargetPos_ = dTargetPos;
}

void Behavior::initWithDirSize(int32_t dir, float size) {
    // init is virtual and clears dir_, so it runs first; dPosForSize then reads dir_, so the
    // direction must be stored before the offset is computed.
    init();
    dir_ = dir;
    dTargetPos_ = dPosForSize(size);
}

Point Behavior::dPosForSize(float size) const {
    Point p;
    switch (dir_) {
        case East: p = dPosEast(); break;
        case NorthEast: p = dPosNorthEast(); break;
        case North: p = dPosNorth(); break;
        case NorthWest: p = dPosNorthWest(); break;
        case West: p = dPosWest(); break;
        case SouthWest: p = dPosSouthWest(); break;
        case South: p = dPosSouth(); break;
        case SouthEast: p = dPosSouthEast(); break;
        default: return {};
    }
    return {p.x * size, p.y * size};
}

bool Behavior::applyToCharacterDtCurTime(Character&, double, double curTime) { return hasElapsed(curTime); }

bool Behavior::holdTargetUntilElapsed(Character& character, double curTime) {
    // On the finishing step the target is left where the previous step put it.
    if (hasElapsed(curTime)) return true;
    character.updateTargetPosWithDPos(dTargetPos_);
    return false;
}

// With s 2, side 0.1 and up 0.3, west gives {-0.2, 0.6} and north {0, 0.6}.
Point Behavior::seatedOffset(float s, float side, float up) const {
    switch (dir_) {
        case East: return {side * s, up * s};
        case West: return {-side * s, up * s};
        case South:
        case North: return {0, up * s};
        default: return {};
    }
}

void Behavior::killVictimOrPlayer(Character* victim) {
    if (victim) {
        victim->die();
        return;
    }
    // The local shared_ptr keeps the level alive through killPlayer; without a current level
    // nothing happens.
    if (const std::shared_ptr<Level> level = LevelManager::sharedLevelManager().curLevel()) level->killPlayer();
}

void Behavior::didStart(Character& character) {
    startTime_ = GameLogic::getGameTime();
    character.updateTargetPosWithDPos(dTargetPos_);
}

void Behavior::draw(Character& character) {
    switch (dir_) {
        case East: drawEast(character); break;
        case NorthEast: drawNorthEast(character); break;
        case North: drawNorth(character); break;
        case NorthWest: drawNorthWest(character); break;
        case West: drawWest(character); break;
        case SouthWest: drawSouthWest(character); break;
        case South: drawSouth(character); break;
        case SouthEast: drawSouthEast(character); break;
        default: break;
    }
}

// Negative until a positive draw phase has passed: start 10, phase 0.5 and time 10.2 give -0.3.
// hasElapsed ignores the phase.
double Behavior::drawTimer() const { return GameLogic::getGameTime() - startTime_ - drawPhase_; }

Point Behavior::InterpolateKeyFrameKeyFramesCount(double t, std::span<const KeyFrame> keyFrames, int count) {
    // A negative count is caught before the cast, which would turn it into a huge size, and a
    // count beyond the span is clipped.
    const size_t n = count < 0 ? 0 : std::min(size_t(count), keyFrames.size());
    if (n == 0) return {};
    size_t next = 0;
    while (next < n && !(keyFrames[next].t > t)) ++next;
    if (next == n) return keyFrames[n - 1].pos;
    if (next == 0) return keyFrames[0].pos;
    const KeyFrame& a = keyFrames[next - 1];
    const KeyFrame& b = keyFrames[next];
    // The search leaves a.t <= t < b.t, so the divisor is above zero even with duplicate times.
    // Frames at 0 s (x 0) and 2 s (x 10) with t 0.5 give f 0.25 and x 2.5.
    const double f = (t - a.t) / (b.t - a.t);
    return {float(a.pos.x + f * (b.pos.x - a.pos.x)), float(a.pos.y + f * (b.pos.y - a.pos.y))};
}

}  // namespace qm
