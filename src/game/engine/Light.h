#pragma once
#include "game/engine/Character.h"

namespace qm {

// A shootable lamp or bell of the light puzzles and the bells mission. Shooting
// one kills it like any character; it then breaks ("lampada_4") or, for the
// bells (style 40), rings ("bell").
class Light : public Character {
public:
    int32_t characterType() const override { return kTypeLight; }

    static std::shared_ptr<Light> withSizeAtPosBehaviorIBehavior(float size, Point pos, BehaviorList list,
                                                                 int32_t loopIndex);
    static std::shared_ptr<Light> withSizeAtPosBehaviorIBehaviorDeathBehavior(float size, Point pos,
                                                                              BehaviorList list, int32_t loopIndex,
                                                                              std::shared_ptr<Behavior> death);
    static std::shared_ptr<Light> withSizeTargetWidthTargetHeightTargetPosAtPosBehaviorIBehavior(
        float size, float targetWidth, float targetHeight, Point targetPos, Point pos, BehaviorList list,
        int32_t loopIndex);

    static std::shared_ptr<Light> standing_RunningDesperateFromToSpeedDirRunDirSize(Point from, Point to, float speed,
                                                                                    int32_t dir, int32_t runDir,
                                                                                    float size);
    static std::shared_ptr<Light> standing_RunningDesperateForthToSpeedDirRunDirSize(Point from, Point to,
                                                                                     float speed, int32_t dir,
                                                                                     int32_t runDir, float size);
    static std::shared_ptr<Light> standingAtDirSize(Point pos, int32_t dir, float size);
    static std::shared_ptr<Light> talkingAtPosDirSize(Point pos, int32_t dir, float size);
    // A lamp that only holds a hit circle, at (0, 0) or at pos; always of size 1.
    static std::shared_ptr<Light> placeHolder();
    static std::shared_ptr<Light> placeHolderAtPosSize(Point pos, float size);
};

}  // namespace qm
