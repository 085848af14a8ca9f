#pragma once
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <typeinfo>

#include "game/engine/Character.h"

namespace qm {

class Level;

// The rules many story missions share, each answered from the game clock and
// the characters' states as they stand this frame.
class StoryRules {
public:
    // An open interval of x in which a wall has no blood to take.
    struct XInterval {
        float from, to;
    };

    // The mission was won (result 1) by a shot before `seconds` of game time (strictly).
    static bool wonWithin(const Level& level, double seconds);
    // How many of these people are dead (none counts as alive).
    static int32_t deadCount(std::initializer_list<std::shared_ptr<Character>> people);
    static bool allDead(std::initializer_list<std::shared_ptr<Character>> people);
    // How many people of the draw list are dead; its props are nobody.
    static int32_t deadInDrawList(const Level& level);
    // The person's previous behaviour is of that very class: a subclass (a run
    // that only goes on forth, say) does not count.
    template <class BehaviorClass>
    static bool previousBehaviorIs(const std::shared_ptr<Character>& person) {
        const Behavior* previous = person ? person->prevBehavior().get() : nullptr;
        return previous && typeid(*previous) == typeid(BehaviorClass);
    }
    // Some target of the kill list has left the scene's bounds.
    static bool anyTargetOutOfBounds(Level& level);
    // Out of the scene's bounds once more than `seconds` of game time have passed.
    static bool outOfBoundsAfter(Level& level, const std::shared_ptr<Character>& person, double seconds);
    // The person has reacted to a shot (its own reaction time stamp is set).
    static bool hasReacted(const std::shared_ptr<Character>& person);
    // A living person who has not reacted yet reacts, once: his exclamation mark
    // and its sound are not started again on every frame the cause holds. True
    // on the frame he reacts.
    static bool reactOnce(const std::shared_ptr<Character>& person);
    // A watcher who sees a dead body among those he watches raises the alarm,
    // once: the exclamation mark and its sound are not started again on every
    // frame he goes on seeing it. True on the frame he reacts.
    static bool reactOnceOnSeeingTheDead(const std::shared_ptr<Character>& watcher);
    // Sets the result `code` once the person has reacted; true when it has.
    static bool resultWhenReacted(Level& level, const std::shared_ptr<Character>& person, int32_t code);
    // More than `window` seconds have passed since the person reacted.
    static bool reactionWindowElapsed(const std::shared_ptr<Character>& person, double window);
    // Whether a death at x paints the wall: everywhere but inside the clean
    // intervals or, for a scene whose walls stand only in places, only inside
    // the walls' intervals.
    static bool spillsBloodWallAt(float x, std::span<const XInterval> clean);
    static bool spillsBloodWallWithin(float x, std::span<const XInterval> walls);
    // The achievement of killing with the second shot: armed once exactly one
    // shot has been fired while the mission is not won, paid (true) on a win
    // with exactly two shots once armed. `armed` is the mission's own flag.
    static bool secondShotKill(const Level& level, int32_t shots, bool& armed);
    // Sets the death's wall blood (and ground blood) of a person, when it has a plain death.
    static void setWallBlood(const std::shared_ptr<Character>& person, bool spill);
    static void setGroundBlood(const std::shared_ptr<Character>& person, bool spill);
    // The x of the person's hit centre.
    static float targetX(const std::shared_ptr<Character>& person);
};

}  // namespace qm
