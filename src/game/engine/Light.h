#pragma once
#include "game/engine/CharacterKind.h"

namespace qm {

// A shootable lamp or bell of the light puzzles and the bells mission. Shooting
// one kills it like any character; it then breaks ("lampada_4") or, for the
// bells (style 40), rings ("bell").
class Light : public CharacterKind<Light> {
public:
    int32_t characterType() const override { return kTypeLight; }

    // A lamp that only holds a hit circle, at (0, 0) or at pos; always of size 1.
    static std::shared_ptr<Light> placeHolder() { return placeHolderAt<Light>({0, 0}, 1.0f); }
    static std::shared_ptr<Light> placeHolderAtPosSize(Point pos, float) { return placeHolderAt<Light>(pos, 1.0f); }
};

}  // namespace qm
