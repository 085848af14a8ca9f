#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "game/engine/Level.h"
#include "platform/Geometry.h"

namespace qm {

class Human;

// A street crowd that keeps coming: a first crowd scattered over the street,
// each walking away from its side of the street and leaving it, and walkers
// who enter from either end on a half-second schedule while the crowd is
// below its cap. Only the first crowd is ever taken out (once it has left the
// scene); a spawned walker ends its walk just outside the scene and stays
// there, so a new one comes only while first-crowd walkers keep leaving.
// Every draw goes through RandomHelper, so a seeded run meets the same crowd.
// A mission holds one and forwards its crowd operations to it.
class StoryCrowd {
public:
    // One of the four kinds of walker that enter: from x to x, then, scared,
    // running to x, facing these directions (the y is drawn per walker).
    struct WalkerKind {
        float fromX, toX, runToX;
        int32_t dir, runDir;
    };
    struct Numbers {
        int32_t initial;          // the first crowd
        float xFrom, xTo;         // its x, uniform
        float yFrom, yTo;         // every walker's y, uniform
        float walkEnd;            // a first-crowd walker walks, or runs, to ±walkEnd
        float initialSpeed, initialRunSpeed;
        int32_t cap;              // walkers enter only while the crowd is below this
        double spawnGate;         // the k-th walker (from 0) not before k × gate s
        float walkerSpeed, walkerRunSpeed;
        float size;
        std::array<WalkerKind, 4> kinds;  // drawn 1 to 4
    };

    explicit StoryCrowd(Numbers numbers) : numbers_(numbers) {}

    // `count` first-crowd walkers into the characters and draw lists (death
    // falling back), the draw list sorted by depth after each.
    void createRandomInitialHumans(Level& level, int32_t count);
    // A first-crowd walker at p: walks away from its side to ±walkEnd; a coin
    // (1 west, 0 east) sends its scared run to one end or the other.
    std::shared_ptr<Human> randomInitialWalkingHumanAtPos(Point p) const;
    // One walker at most, when the schedule is due: a drawn height, a drawn kind.
    void spawnWalkingHuman(Level& level);
    // A walker of a drawn kind (1 to 4) at height h.
    std::shared_ptr<Human> randomWalkingHumanAtH(float h) const;
    // Takes out the first-crowd walkers who have left the scene's bounds.
    void removeInitialHuman(Level& level);
    // The frame's crowd work: a spawn while below the cap, then the removals.
    void step(Level& level);

    // The draw list by depth: greater y first (drawn behind); equal heights
    // keep their order; a prop counts as standing at y 0.
    static void sortDrawList(Level& level);
    // Whether a is drawn before b: it stands higher (further away).
    static bool compareCharacterHToCharacter(const std::shared_ptr<SceneObject>& a,
                                             const std::shared_ptr<SceneObject>& b);

    int32_t nCharacters() const { return nCharacters_; }
    int32_t iSpawnWalking() const { return iSpawnWalking_; }
    // The first-crowd walkers still in the scene.
    const CharacterList& removeList() const { return removeList_; }
    const Numbers& numbers() const { return numbers_; }

private:
    void add(Level& level, const std::shared_ptr<Human>& person);

    Numbers numbers_;
    int32_t nCharacters_ = 0;
    int32_t iSpawnWalking_ = 0;
    CharacterList removeList_;
};

}  // namespace qm
