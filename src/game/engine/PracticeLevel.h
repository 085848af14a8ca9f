#pragma once
#include "game/engine/Level.h"

namespace qm {

// The practice range that plays where the mission table names a script that
// is not written yet: two targets standing at the left and right ends of a
// narrow range and an innocent at its top, on the base level's scene. The
// camera is held within the range, so tilting hard one way brings the scope
// onto a target.
class PracticeLevel : public Level {
public:
    PracticeLevel();

    // Hit centres of the three people.
    static constexpr Point kLeftTarget{-1.2f, 0.0f};
    static constexpr Point kRightTarget{1.2f, 0.0f};
    static constexpr Point kInnocent{0.0f, 0.6f};

    float maxBoundX() override { return kRightTarget.x; }
    float minBoundX() override { return kLeftTarget.x; }
    float maxBoundY() override { return kInnocent.y; }
    float minBoundY() override { return 0; }
};

}  // namespace qm
