#pragma once
#include <memory>

#include "game/behaviors/Behavior_Standing.h"
#include "game/behaviors/Behavior_Talking.h"
#include "game/engine/Character.h"

namespace qm {

// The class factories that people, eggs and lamps share, each making a
// character of the kind's own class: construction through the initialisers,
// and the standing and talking poses with their running-off reactions.
template <class Kind>
class CharacterKind : public Character {
public:
    static std::shared_ptr<Kind> withSizeAtPosBehaviorIBehavior(float size, Point pos, BehaviorList list,
                                                                int32_t loopIndex) {
        return withSizeAtPos<Kind>(size, pos, std::move(list), loopIndex);
    }
    static std::shared_ptr<Kind> withSizeAtPosBehaviorIBehaviorDeathBehavior(float size, Point pos, BehaviorList list,
                                                                             int32_t loopIndex,
                                                                             std::shared_ptr<Behavior> death) {
        return withSizeAtPosDeath<Kind>(size, pos, std::move(list), loopIndex, std::move(death));
    }
    static std::shared_ptr<Kind> withSizeTargetWidthTargetHeightTargetPosAtPosBehaviorIBehavior(
        float size, float targetWidth, float targetHeight, Point targetPos, Point pos, BehaviorList list,
        int32_t loopIndex) {
        return withTargetRectangle<Kind>(size, targetWidth, targetHeight, targetPos, pos, std::move(list), loopIndex);
    }

    static std::shared_ptr<Kind> standingAtDirSize(Point pos, int32_t dir, float size) {
        return withSizeAtPos<Kind>(size, pos, {Behavior_Standing::atDirSize(dir, size)}, 0);
    }
    static std::shared_ptr<Kind> talkingAtPosDirSize(Point pos, int32_t dir, float size) {
        return withSizeAtPos<Kind>(size, pos, {Behavior_Talking::atDirSize(dir, size)}, 0);
    }
    // Stands facing dir; reacting, runs to `to` facing runDir (forth or back by its facing then).
    static std::shared_ptr<Kind> standing_RunningDesperateFromToSpeedDirRunDirSize(Point from, Point to, float speed,
                                                                                   int32_t dir, int32_t runDir,
                                                                                   float size) {
        auto made = standingAtDirSize(from, dir, size);
        made->append_RunningDesperateToSpeedDirSize(to, speed, runDir, size);
        return made;
    }
    // The same, always running on forth.
    static std::shared_ptr<Kind> standing_RunningDesperateForthToSpeedDirRunDirSize(Point from, Point to, float speed,
                                                                                    int32_t dir, int32_t runDir,
                                                                                    float size) {
        auto made = standingAtDirSize(from, dir, size);
        made->append_RunningDesperateForthSpeedDirSize(to, speed, runDir, size);
        return made;
    }
};

}  // namespace qm
