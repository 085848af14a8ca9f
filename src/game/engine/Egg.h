#pragma once
#include "game/engine/Character.h"

namespace qm {

// An Easter egg that stands, talks, runs away, or walks and then falls (the
// walking behaviour speeds up and spins a falling egg).
class Egg : public Character {
public:
    int32_t characterType() const override { return kTypeEgg; }

    static std::shared_ptr<Egg> withSizeAtPosBehaviorIBehavior(float size, Point pos, BehaviorList list,
                                                                 int32_t loopIndex);
    static std::shared_ptr<Egg> withSizeAtPosBehaviorIBehaviorDeathBehavior(float size, Point pos,
                                                                              BehaviorList list, int32_t loopIndex,
                                                                              std::shared_ptr<Behavior> death);
    static std::shared_ptr<Egg> withSizeTargetWidthTargetHeightTargetPosAtPosBehaviorIBehavior(
        float size, float targetWidth, float targetHeight, Point targetPos, Point pos, BehaviorList list,
        int32_t loopIndex);

    static std::shared_ptr<Egg> standing_RunningDesperateFromToSpeedDirRunDirSize(Point from, Point to, float speed,
                                                                                    int32_t dir, int32_t runDir,
                                                                                    float size);
    static std::shared_ptr<Egg> standing_RunningDesperateForthToSpeedDirRunDirSize(Point from, Point to,
                                                                                     float speed, int32_t dir,
                                                                                     int32_t runDir, float size);
    static std::shared_ptr<Egg> standingAtDirSize(Point pos, int32_t dir, float size);
    static std::shared_ptr<Egg> talkingAtPosDirSize(Point pos, int32_t dir, float size);
    // An egg that only holds a hit circle: of size 1 at (0, 0), or of the size given at pos.
    static std::shared_ptr<Egg> placeHolder();
    static std::shared_ptr<Egg> placeHolderAtPosSize(Point pos, float size);
    // Walks from one point to the next, then falls (dir2 south) with the acceleration.
    static std::shared_ptr<Egg> walkingFallingFromToTo2DirDir2SpeedFallAccelSize(Point from, Point to, Point to2,
                                                                                 int32_t dir, int32_t dir2,
                                                                                 float speed, float fallAccel,
                                                                                 float size);
};

}  // namespace qm
