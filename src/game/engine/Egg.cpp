/*
 * Builds the script of an egg that walks from one point to a second and then speeds up towards a
 * third. Both legs share the middle point, so the fall starts exactly where the walk ends.
 */
#include "game/engine/Egg.h"

#include "game/behaviors/Behavior_Walking.h"

namespace qm {

std::shared_ptr<Egg> Egg::walkingFallingFromToTo2DirDir2SpeedFallAccelSize(Point from, Point to, Point to2,
                                                                           int32_t dir, int32_t dir2, float speed,
                                                                           float fallAccel, float size) {
    BehaviorList script{Behavior_Walking::atDirSizeSpeedOriginDestination(dir, size, speed, from, to),
                        Behavior_Walking::atDirSizeSpeedAccelOriginDestination(dir2, size, speed, fallAccel, to, to2)};
    return withSizeAtPos<Egg>(size, from, std::move(script), 0);
}

}  // namespace qm
