#pragma once
#include <memory>

#include "game/behaviors/Behavior.h"

namespace qm {

// A person arguing in two parts who draws a revolver and shoots a victim (or, without one, the
// player). Its step and drawing come with the behaviour's own work; so far it holds what the
// character factories set.
class Behavior_Talking_Irritated : public Behavior {
public:
    static std::shared_ptr<Behavior_Talking_Irritated> atDirSizeVictim(int32_t dir, float size,
                                                                       const std::shared_ptr<Character>& victim);
    // skipA: straight to the shooting part.
    static std::shared_ptr<Behavior_Talking_Irritated> atDirSizeVictimSkipA(int32_t dir, float size,
                                                                            const std::shared_ptr<Character>& victim,
                                                                            bool skipA);
    void initWithDirSizeVictimSkipA(int32_t dir, float size, const std::shared_ptr<Character>& victim, bool skipA);

    std::optional<std::string> name() const override { return "alarm"; }
    int32_t type() const override { return kTypeAlarm; }
    Point dPosEast() const override { return skipA ? Point{0.06f, 0.245f} : Point{-0.24f, 0.245f}; }
    Point dPosWest() const override { return skipA ? Point{0.08f, 0.245f} : Point{0.28f, 0.245f}; }

    // The character shot; the mission keeps it alive.
    std::weak_ptr<Character> victim;
    double timePartAFinished = -1;
    bool finished_part_A = false;
    bool finished_part_B = false;
    bool skipA = false;
};

}  // namespace qm
