#pragma once
#include "game/engine/Character.h"

namespace qm {

// A vessel sailing from one point to another.
class Boat : public Character {
public:
    int32_t characterType() const override { return kTypeBoat; }

    static std::shared_ptr<Boat> withSizeAtPosBehaviorIBehavior(float size, Point pos, BehaviorList list,
                                                                int32_t loopIndex);
    static std::shared_ptr<Boat> withSizeAtPosBehaviorIBehaviorDeathBehavior(float size, Point pos, BehaviorList list,
                                                                             int32_t loopIndex,
                                                                             std::shared_ptr<Behavior> death);
    static std::shared_ptr<Boat> withSizeTargetWidthTargetHeightTargetPosAtPosBehaviorIBehavior(
        float size, float targetWidth, float targetHeight, Point targetPos, Point pos, BehaviorList list,
        int32_t loopIndex);

    static std::shared_ptr<Boat> sailingFromToSpeedDirSize(Point from, Point to, float speed, int32_t dir, float size);
    // A boat that only holds a hit circle, at (0, 0) or at pos; always of size 1.
    static std::shared_ptr<Boat> placeHolder();
    static std::shared_ptr<Boat> placeHolderAtPosSize(Point pos, float size);
};

}  // namespace qm
