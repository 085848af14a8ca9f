#pragma once
#include "game/engine/CharacterKind.h"

namespace qm {

// An Easter egg that stands, talks, runs away, or walks and then falls (the
// walking behaviour speeds up and spins a falling egg).
class Egg : public CharacterKind<Egg> {
public:
    int32_t characterType() const override { return kTypeEgg; }

    // An egg that only holds a hit circle: of size 1 at (0, 0), or of the size given at pos.
    static std::shared_ptr<Egg> placeHolder() { return placeHolderAt<Egg>({0, 0}, 1.0f); }
    static std::shared_ptr<Egg> placeHolderAtPosSize(Point pos, float size) { return placeHolderAt<Egg>(pos, size); }
    // Walks from one point to the next, then falls (dir2 south) with the acceleration.
    static std::shared_ptr<Egg> walkingFallingFromToTo2DirDir2SpeedFallAccelSize(Point from, Point to, Point to2,
                                                                                 int32_t dir, int32_t dir2,
                                                                                 float speed, float fallAccel,
                                                                                 float size);
};

}  // namespace qm
