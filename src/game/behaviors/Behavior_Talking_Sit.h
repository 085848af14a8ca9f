#pragma once
#include <memory>

#include "game/behaviors/Behavior.h"

namespace qm {

// A seated person talking: the seated people are part of the scene's art, so
// this draws nothing and only keeps the hit area on the person.
class Behavior_Talking_Sit : public Behavior {
public:
    static std::shared_ptr<Behavior_Talking_Sit> atDirSize(int32_t dir, float size);

    std::optional<std::string> name() const override { return "talkingSit"; }
    int32_t type() const override { return kTypeTalkingSit; }
    Point dPosForSize(float size) const override;
    int32_t direction() const { return dir_; }

    bool applyToCharacterDtCurTime(Character& character, double dt, double curTime) override;
};

}  // namespace qm
