#pragma once
#include <memory>

#include "game/behaviors/Behavior.h"

namespace qm {

// Talking on the radio: a pose that draws nothing and only holds the hit area. Its step and drawing
// come with the behaviour's own work; so far it holds what the character factories set.
class Behavior_TalkingRadio : public Behavior {
public:
    static std::shared_ptr<Behavior_TalkingRadio> atDirSize(int32_t dir, float size);

    std::optional<std::string> name() const override { return "jumpingGround"; }
    int32_t type() const override { return kTypeJumpingGround; }
    Point dPosForSize(float size) const override;
    int32_t direction() const { return dir_; }
};

}  // namespace qm
