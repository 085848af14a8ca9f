#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "game/engine/Character.h"
#include "platform/Geometry.h"

namespace qm {

class Human;
class Level;
class SceneObject;

// One row of a mission's cast table: the factory call that makes the person
// (given the people of the rows above, for a victim), then the options the
// mission sets on it, and the lists it goes into.
struct StoryCastMember {
    using People = std::vector<std::shared_ptr<Human>>;
    // A panic run added to the reaction list: to `to` at `speed`, facing `dir`.
    struct Run {
        Point to;
        float speed;
        int32_t dir;
    };
    std::function<std::shared_ptr<Human>(const People& above)> make = nullptr;
    // The sprite set; unset keeps the one the factory gave (0 for most).
    std::optional<int32_t> style = std::nullopt;
    // A death of another kind in place of the factory's, made for the person's
    // size; the death options below then apply to it.
    std::function<std::shared_ptr<Behavior>(float size)> death = nullptr;
    // Behavior_Death::kModeKnees or kModeFallback; unset keeps the death's random fall.
    std::optional<int32_t> deathMode = std::nullopt;
    std::optional<bool> wallBlood = std::nullopt;
    std::optional<bool> groundBlood = std::nullopt;
    float growTarget = 1;  // the hit target scaled, 1 = as made
    bool client = false;
    // A reaction shows the exclamation mark instead of running the reaction list.
    bool exclamate = false;
    // Shots never make the person react.
    bool blockReaction = false;
    // Not drawn, and no reaction, until the mission shows the person.
    bool invisible = false;
    // Shots never kill the person.
    bool invulnerable = false;
    // The first behaviour's draw phase: its animation runs that many seconds behind.
    std::optional<double> drawPhase = std::nullopt;
    // Appended to the reaction list, at the person's own size.
    std::optional<Run> reactionRun = std::nullopt;
    // Appended to the looping list once the person is made (a gunman's shot at a
    // person of the rows above).
    std::function<BehaviorList(const People& above)> loopTail = nullptr;
    // The rows this person watches: under a silenced scope it reacts only when
    // one of them lies dead. An empty list watches nobody and never reacts to a
    // silenced shot; unset, it reacts to any shot that hits somebody.
    std::optional<std::vector<size_t>> watches = std::nullopt;
    // Watches every other person of the draw list instead (set once the list is whole).
    bool watchesAllDrawn = false;
    // The lists: every actor is drawn and acts unless a row says otherwise.
    bool target = false;  // in the kill list
    bool object = false;  // a death that is no loss
    bool acts = true;     // in the characters list
    bool drawn = true;    // in the draw list
};

// One place of a mission's draw list, back to front: a person of the cast
// table by its row, or a prop of the scene.
struct StoryDrawPlace {
    static StoryDrawPlace person(size_t row) { return {row, nullptr}; }
    static StoryDrawPlace prop(std::shared_ptr<SceneObject> prop) { return {0, std::move(prop)}; }
    size_t row = 0;
    std::shared_ptr<SceneObject> what;  // the prop; none for a person
};

// Builds a mission's cast from its table: one person per row, in the table's
// order, set up and put into the lists that row names.
class StoryCast {
public:
    // With a draw order, the draw list is exactly that order (people by row,
    // props between them) and the rows' `drawn` flags are not read; without
    // one, the drawn rows go into it in the table's order.
    static StoryCastMember::People build(Level& level, std::span<const StoryCastMember> rows,
                                         std::span<const StoryDrawPlace> drawOrder = {});
};

}  // namespace qm
