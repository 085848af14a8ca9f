/*
 * Creates lights as shared pointers, passing Light as the concrete type to factory templates. The
 * standing and talking factories wrap a single behavior in a list, while the more general ones
 * take a finished list from the caller. The two running factories build on the standing one and
 * then add to the light it returned, so the standing behavior is in place before the run is
 * appended.
 */
#include "game/engine/Light.h"

#include "game/behaviors/Behavior_Standing.h"
#include "game/behaviors/Behavior_Talking.h"

namespace qm {

std::shared_ptr<Light> Light::withSizeAtPosBehaviorIBehavior(float size, Point pos, BehaviorList list,
                                                             int32_t loopIndex) {
    // The list arrives by value and is moved on, so it must not be read after this call.
    return withSizeAtPos<Light>(size, pos, std::move(list), loopIndex);
}

std::shared_ptr<Light> Light::withSizeAtPosBehaviorIBehaviorDeathBehavior(float size, Point pos, BehaviorList list,
                                                                          int32_t loopIndex,
                                                                          std::shared_ptr<Behavior> death) {
    // Both the list and the death behavior are handed over here, so this function keeps no share
    // in the death behavior.
    return withSizeAtPosDeath<Light>(size, pos, std::move(list), loopIndex, std::move(death));
}

std::shared_ptr<Light> Light::withSizeTargetWidthTargetHeightTargetPosAtPosBehaviorIBehavior(
    float size, float targetWidth, float targetHeight, Point targetPos, Point pos, BehaviorList list,
    int32_t loopIndex) {
    return withTargetRectangle<Light>(size, targetWidth, targetHeight, targetPos, pos, std::move(list), loopIndex);
}

std::shared_ptr<Light> Light::standing_RunningDesperateFromToSpeedDirRunDirSize(Point from, Point to, float speed,
                                                                                int32_t dir, int32_t runDir,
                                                                                float size) {
    // The light stands at the start point facing dir; runDir and the destination matter only to
    // the run appended next. Both steps get the same size.
    auto light = standingAtDirSize(from, dir, size);
    light->append_RunningDesperateToSpeedDirSize(to, speed, runDir, size);
    return light;
}

std::shared_ptr<Light> Light::standing_RunningDesperateForthToSpeedDirRunDirSize(Point from, Point to, float speed,
                                                                                 int32_t dir, int32_t runDir,
                                                                                 float size) {
    auto light = standingAtDirSize(from, dir, size);
    light->append_RunningDesperateForthSpeedDirSize(to, speed, runDir, size);
    return light;
}

std::shared_ptr<Light> Light::standingAtDirSize(Point pos, int32_t dir, float size) {
    // The size goes in twice, to the behavior and to the light, and the two must agree. Index 0 is
    // the one entry of the list.
    return withSizeAtPos<Light>(size, pos, {Behavior_Standing::atDirSize(dir, size)}, 0);
}

std::shared_ptr<Light> Light::talkingAtPosDirSize(Point pos, int32_t dir, float size) {
    return withSizeAtPos<Light>(size, pos, {Behavior_Talking::atDirSize(dir, size)}, 0);
}

std::shared_ptr<Light> Light::placeHolder() { return placeHolderAt<Light>({0, 0}, 1.0f); }

std::shared_ptr<Light> Light::placeHolderAtPosSize(Point pos, float) { return placeHolderAt<Light>(pos, 1.0f); }

}  // namespace qm
