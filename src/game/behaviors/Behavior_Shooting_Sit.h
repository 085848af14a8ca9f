#pragma once
#include <memory>

#include "game/behaviors/Behavior.h"

namespace qm {

// Sitting shooter; the background art draws him. His victim falls 1.2 s in, and the
// hit area stays at the place set when the pose began.
class Behavior_Shooting_Sit : public Behavior {
public:
    static std::shared_ptr<Behavior_Shooting_Sit> atDirSizeVictim(int32_t dir, float size,
                                                                  const std::shared_ptr<Character>& victim);
    void initWithDirSizeVictim(int32_t dir, float size, const std::shared_ptr<Character>& victim);
    void initWithDirDTargetPosVictim(int32_t dir, Point dTargetPos, const std::shared_ptr<Character>& victim);

    std::optional<std::string> name() const override { return "shootingSit"; }
    int32_t type() const override { return kTypeShootingSit; }
    Point dPosForSize(float size) const override;
    int32_t direction() const { return dir_; }

    // The victim dies on every step from 1.2 s on.
    bool applyToCharacterDtCurTime(Character& character, double dt, double curTime) override;
    void killVictim();

    // The victim; the mission keeps it alive, and one that has gone is not shot.
    std::weak_ptr<Character> victim;
};

}  // namespace qm
