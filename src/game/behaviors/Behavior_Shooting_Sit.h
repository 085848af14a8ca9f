#pragma once
#include <memory>

#include "game/behaviors/Behavior.h"

namespace qm {

// A seated gunman (drawn by the scene art) whose victim dies 1.2 s after the start. Its step and
// drawing come with the behaviour's own work; so far it holds what the character factories set.
class Behavior_Shooting_Sit : public Behavior {
public:
    static std::shared_ptr<Behavior_Shooting_Sit> atDirSizeVictim(int32_t dir, float size,
                                                                  const std::shared_ptr<Character>& victim);
    void initWithDirSizeVictim(int32_t dir, float size, const std::shared_ptr<Character>& victim);

    std::optional<std::string> name() const override { return "shootingSit"; }
    int32_t type() const override { return kTypeShootingSit; }
    Point dPosForSize(float size) const override;
    int32_t direction() const { return dir_; }

    // The victim; the mission keeps it alive.
    std::weak_ptr<Character> victim;
};

}  // namespace qm
