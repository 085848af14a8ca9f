#include "game/engine/PracticeLevel.h"

#include "game/behaviors/Behavior_Standing.h"
#include "game/engine/Character.h"

namespace qm {
namespace {

constexpr float kPersonSize = 0.5f;

// A person standing still whose hit circle is centred on `centre`.
std::shared_ptr<Character> standingAt(Point centre, int32_t dir) {
    auto standing = Behavior_Standing::atDirSize(dir, kPersonSize);
    const Point d = standing->dPosForSize(kPersonSize);
    auto person = std::make_shared<Character>();
    person->initWithSizeAtPosBehaviorListBehaviorLoopIndex(kPersonSize, {centre.x - d.x, centre.y - d.y},
                                                           {standing}, 0);
    return person;
}

}  // namespace

PracticeLevel::PracticeLevel() {
    addCriminal(standingAt(kLeftTarget, Behavior::East));
    addCriminal(standingAt(kRightTarget, Behavior::West));
    addCharacter(standingAt(kInnocent, Behavior::South));
}

}  // namespace qm
