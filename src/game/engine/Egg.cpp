#include "game/engine/Egg.h"

#include "game/behaviors/Behavior_Standing.h"
#include "game/behaviors/Behavior_Talking.h"
#include "game/behaviors/Behavior_Walking.h"

namespace qm {

std::shared_ptr<Egg> Egg::withSizeAtPosBehaviorIBehavior(float size, Point pos, BehaviorList list,
                                                             int32_t loopIndex) {
    return withSizeAtPos<Egg>(size, pos, std::move(list), loopIndex);
}

std::shared_ptr<Egg> Egg::withSizeAtPosBehaviorIBehaviorDeathBehavior(float size, Point pos, BehaviorList list,
                                                                          int32_t loopIndex,
                                                                          std::shared_ptr<Behavior> death) {
    return withSizeAtPosDeath<Egg>(size, pos, std::move(list), loopIndex, std::move(death));
}

std::shared_ptr<Egg> Egg::withSizeTargetWidthTargetHeightTargetPosAtPosBehaviorIBehavior(
    float size, float targetWidth, float targetHeight, Point targetPos, Point pos, BehaviorList list,
    int32_t loopIndex) {
    return withTargetRectangle<Egg>(size, targetWidth, targetHeight, targetPos, pos, std::move(list), loopIndex);
}

std::shared_ptr<Egg> Egg::standing_RunningDesperateFromToSpeedDirRunDirSize(Point from, Point to, float speed,
                                                                                int32_t dir, int32_t runDir,
                                                                                float size) {
    auto egg = standingAtDirSize(from, dir, size);
    egg->append_RunningDesperateToSpeedDirSize(to, speed, runDir, size);
    return egg;
}

std::shared_ptr<Egg> Egg::standing_RunningDesperateForthToSpeedDirRunDirSize(Point from, Point to, float speed,
                                                                                 int32_t dir, int32_t runDir,
                                                                                 float size) {
    auto egg = standingAtDirSize(from, dir, size);
    egg->append_RunningDesperateForthSpeedDirSize(to, speed, runDir, size);
    return egg;
}

std::shared_ptr<Egg> Egg::standingAtDirSize(Point pos, int32_t dir, float size) {
    return withSizeAtPos<Egg>(size, pos, {Behavior_Standing::atDirSize(dir, size)}, 0);
}

std::shared_ptr<Egg> Egg::talkingAtPosDirSize(Point pos, int32_t dir, float size) {
    return withSizeAtPos<Egg>(size, pos, {Behavior_Talking::atDirSize(dir, size)}, 0);
}

std::shared_ptr<Egg> Egg::placeHolder() { return placeHolderAt<Egg>({0, 0}, 1.0f); }

std::shared_ptr<Egg> Egg::placeHolderAtPosSize(Point pos, float size) { return placeHolderAt<Egg>(pos, size); }

std::shared_ptr<Egg> Egg::walkingFallingFromToTo2DirDir2SpeedFallAccelSize(Point from, Point to, Point to2,
                                                                           int32_t dir, int32_t dir2, float speed,
                                                                           float fallAccel, float size) {
    BehaviorList script{Behavior_Walking::atDirSizeSpeedOriginDestination(dir, size, speed, from, to),
                        Behavior_Walking::atDirSizeSpeedAccelOriginDestination(dir2, size, speed, fallAccel, to, to2)};
    return withSizeAtPos<Egg>(size, from, std::move(script), 0);
}

}  // namespace qm
