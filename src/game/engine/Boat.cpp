/*
 * Makes boats by passing each request to the factory templates that Character offers its kinds,
 * with Boat as the kind, so position, hit area and death behaviour are set up as for other
 * characters. The sailing factory is the exception that builds the script itself instead of taking
 * a list.
 */
#include "game/engine/Boat.h"

#include "game/behaviors/Behavior_Sailing.h"

namespace qm {

std::shared_ptr<Boat> Boat::withSizeAtPosBehaviorIBehavior(float size, Point pos, BehaviorList list,
                                                           int32_t loopIndex) {
    return withSizeAtPos<Boat>(size, pos, std::move(list), loopIndex);
}

std::shared_ptr<Boat> Boat::withSizeAtPosBehaviorIBehaviorDeathBehavior(float size, Point pos, BehaviorList list,
                                                                        int32_t loopIndex,
                                                                        std::shared_ptr<Behavior> death) {
    return withSizeAtPosDeath<Boat>(size, pos, std::move(list), loopIndex, std::move(death));
}

std::shared_ptr<Boat> Boat::withSizeTargetWidthTargetHeightTargetPosAtPosBehaviorIBehavior(
    float size, float targetWidth, float targetHeight, Point targetPos, Point pos, BehaviorList list,
    int32_t loopIndex) {
    return withTargetRectangle<Boat>(size, targetWidth, targetHeight, targetPos, pos, std::move(list), loopIndex);
}

std::shared_ptr<Boat> Boat::sailingFromToSpeedDirSize(Point from, Point to, float speed, int32_t dir, float size) {
    // As the only element with loop index 0, the voyage succeeds itself: whenever it reports its
    // end, it becomes current again and is started anew.
    return withSizeAtPos<Boat>(size, from, {Behavior_Sailing::atDirSizeSpeedOriginDestination(dir, size, speed, from, to)},
                               0);
}

std::shared_ptr<Boat> Boat::placeHolder() { return placeHolderAt<Boat>({0, 0}, 1.0f); }

std::shared_ptr<Boat> Boat::placeHolderAtPosSize(Point pos, float) { return placeHolderAt<Boat>(pos, 1.0f); }

}  // namespace qm
