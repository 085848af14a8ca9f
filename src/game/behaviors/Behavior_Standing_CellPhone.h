#pragma once
#include <memory>

#include "game/behaviors/Behavior.h"

namespace qm {

// A person standing and talking on a mobile phone; the hit area follows the head as the phone is
// raised and lowered. Its step and drawing come with the behaviour's own work; so far it holds what
// the character factories set.
class Behavior_Standing_CellPhone : public Behavior {
public:
    static std::shared_ptr<Behavior_Standing_CellPhone> atDirSize(int32_t dir, float size);

    std::optional<std::string> name() const override { return "standing_cellPhone"; }
    // The head's offset at the current point of the 3.575 s phone cycle.
    Point dPosForSize(float size) const override;
};

}  // namespace qm
