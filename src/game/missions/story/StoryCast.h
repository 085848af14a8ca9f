#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace qm {

class Human;
class Level;

// One row of a mission's cast table: the factory call that makes the person
// (given the people of the rows above, for a victim), then the options the
// mission sets on it, and the lists it goes into.
struct StoryCastMember {
    using People = std::vector<std::shared_ptr<Human>>;
    std::function<std::shared_ptr<Human>(const People& above)> make = nullptr;
    int32_t style = 0;
    // Behavior_Death::kModeKnees or kModeFallback; unset keeps the death's random fall.
    std::optional<int32_t> deathMode = std::nullopt;
    std::optional<bool> wallBlood = std::nullopt;
    std::optional<bool> groundBlood = std::nullopt;
    float growTarget = 1;  // the hit target scaled, 1 = as made
    bool client = false;
    // The lists: every actor is drawn and acts unless a row says otherwise.
    bool target = false;  // in the kill list
    bool object = false;  // a death that is no loss
    bool acts = true;     // in the characters list
    bool drawn = true;    // in the draw list
};

// Builds a mission's cast from its table: one person per row, in the table's
// order, set up and put into the lists that row names.
class StoryCast {
public:
    static StoryCastMember::People build(Level& level, std::span<const StoryCastMember> rows);
};

}  // namespace qm
