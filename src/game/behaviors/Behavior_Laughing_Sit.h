#pragma once
#include <memory>

#include "game/behaviors/Behavior.h"

namespace qm {

// A seated person laughing: drawn by the scene's art, so this draws nothing and
// only keeps the hit area on the person.
class Behavior_Laughing_Sit : public Behavior {
public:
    static std::shared_ptr<Behavior_Laughing_Sit> atDirSize(int32_t dir, float size);

    std::optional<std::string> name() const override { return "laughingSit"; }
    int32_t type() const override { return kTypeLaughingSit; }
    Point dPosForSize(float size) const override;
    int32_t direction() const { return dir_; }

    bool applyToCharacterDtCurTime(Character& character, double dt, double curTime) override;
};

}  // namespace qm
