#pragma once
#include <memory>

#include "game/behaviors/Behavior.h"

namespace qm {

// Talking on the radio: a pose that draws nothing (the person is not drawn while it lasts) and
// only holds the hit area, until its duration runs out. It is a kind of its own, not a jump to
// the ground, so nothing takes a person on the radio for one lying down.
class Behavior_TalkingRadio : public Behavior {
public:
    static std::shared_ptr<Behavior_TalkingRadio> atDirSize(int32_t dir, float size);

    std::optional<std::string> name() const override { return "talkingRadio"; }
    int32_t type() const override { return kTypeTalkingRadio; }
    Point dPosForSize(float size) const override;
    int32_t direction() const { return dir_; }
};

}  // namespace qm
