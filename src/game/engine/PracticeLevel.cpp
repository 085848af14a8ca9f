/*
 * Fills the practice range with two criminals facing inwards and one innocent, all placed by their
 * hit centres.
 */
#include "game/engine/PracticeLevel.h"

#include "game/behaviors/Behavior_Standing.h"
#include "game/engine/Human.h"

namespace qm {
namespace {

constexpr float kPersonSize = 0.5f;

// A person standing still whose hit circle is centred on `centre`.
std::shared_ptr<Human> standingAt(Point centre, int32_t dir) {
    auto standing = Behavior_Standing::atDirSize(dir, kPersonSize);
    const Point d = standing->dPosForSize(kPersonSize);
    // Subtracting the behavior's offset makes the hit centre land on the requested point; the
    // offset must be taken for the size the person gets.
    return Human::withSizeAtPosBehaviorIBehavior(kPersonSize, {centre.x - d.x, centre.y - d.y}, {standing}, 0);
}

}  // namespace

PracticeLevel::PracticeLevel() {
    addCriminal(standingAt(kLeftTarget, Behavior::East));
    addCriminal(standingAt(kRightTarget, Behavior::West));
    addCharacter(standingAt(kInnocent, Behavior::South));
}

}  // namespace qm
