#pragma once
#include <memory>

#include "game/behaviors/Behavior.h"

namespace qm {

class Character;

// One of a seated couple talking: a pose that draws nothing (the couple is part of the scene art)
// and only places the hit area, until its duration runs out. The partner it is made with is not
// kept.
class Behavior_Talking_Sit_Couple : public Behavior {
public:
    static std::shared_ptr<Behavior_Talking_Sit_Couple> atDirSizeFriend(int32_t dir, float size,
                                                                        const std::shared_ptr<Character>& partner);
    void initWithDirSizeFriend(int32_t dir, float size, const std::shared_ptr<Character>& partner);
    void initWithDirDTargetPosFriend(int32_t dir, Point dTargetPos, const std::shared_ptr<Character>& partner);

    std::optional<std::string> name() const override { return "alarm"; }
    int32_t type() const override { return kTypeAlarm; }
    Point dPosForSize(float size) const override;
    int32_t direction() const { return dir_; }
};

}  // namespace qm
