/*
 * Moves a character along a segment by measuring how far it is from the origin, not how far it has
 * walked. advance() asks check() first and moves only on Moved, so the step is never taken from
 * the end. The target's growth is tracked in hasGrown to keep it from being applied twice.
 */
#include "game/behaviors/StraightPath.h"

#include <algorithm>
#include <cmath>

#include "game/engine/Character.h"
#include "game/engine/Level.h"
#include "game/engine/LevelManager.h"

namespace qm {
namespace {

bool inKillList(const Character& character) {
    auto level = LevelManager::sharedLevelManager().curLevel();
    if (!level) return false;
    const auto& list = level->killList();
    return std::any_of(list.begin(), list.end(), [&](const auto& c) { return c.get() == &character; });
}

float distance(Point a, Point b) { return std::hypot(b.x - a.x, b.y - a.y); }

}  // namespace

float StraightPath::length() const { return distance(origin, destination); }

StraightPath::Step StraightPath::check(const Character& character) const {
    const Point pos = character.pos();
    // Must come before the distance test, which would report the destination itself as Arrived.
    if (pos == destination) return Step::OnDestination;
    // Also a path of length 0 that the character is not on: over at once.
    if (!(distance(origin, pos) < length())) return Step::Arrived;
    return Step::Moved;
}

void StraightPath::move(Character& character, double v, double dt) const {
    const float L = length();
    if (!(L > 0)) return;  // nowhere to go, and no division by zero
    // The step's share of the whole path: from (0, 0) to (3, 4) at v = 2.5 and dt = 0.2, k is 0.1
    // and the step (0.3, 0.4). It is not cut at the destination.
    const float k = float(v * dt) / L;
    const float dx = (destination.x - origin.x) * k, dy = (destination.y - origin.y) * k;
    const Point pos = character.pos();
    character.setPos({pos.x + dx, pos.y + dy});
    if (const auto& target = character.mainTarget()) target->incrementPosBy(dx, dy);
}

StraightPath::Step StraightPath::advance(Character& character, double v, double dt) const {
    const Step where = check(character);
    if (where == Step::Moved) move(character, v, dt);
    return where;
}

void StraightPath::growTargetIfCriminal(Character& character) {
    if (hasGrown || !inKillList(character)) return;
    character.growTarget(1.5f);
    hasGrown = true;
}

void StraightPath::shrinkTarget(Character& character) {
    if (!hasGrown || !inKillList(character)) return;
    // Undoes the factor 1.5, as 1.5 x 0.6666667 is about 1.
    character.growTarget(0.6666667f);
    hasGrown = false;
}

}  // namespace qm
