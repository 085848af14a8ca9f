#include "game/missions/story/StoryCast.h"

#include "game/behaviors/Behavior_Death.h"
#include "game/engine/Human.h"
#include "game/engine/Level.h"

namespace qm {

StoryCastMember::People StoryCast::build(Level& level, std::span<const StoryCastMember> rows) {
    StoryCastMember::People people;
    people.reserve(rows.size());
    for (const StoryCastMember& row : rows) {
        std::shared_ptr<Human> person = row.make ? row.make(people) : nullptr;
        people.push_back(person);
        if (!person) continue;
        person->setStyle(row.style);
        if (auto death = std::dynamic_pointer_cast<Behavior_Death>(person->deathBehavior())) {
            if (row.deathMode) death->setMode(*row.deathMode);
            if (row.wallBlood) death->setShouldSpillBloodWall(*row.wallBlood);
            if (row.groundBlood) death->setShouldSpillBloodGround(*row.groundBlood);
        }
        if (row.growTarget != 1) person->growTarget(row.growTarget);
        person->setClient(row.client);
        if (row.acts && row.drawn && row.target) {
            level.addCriminal(person);
        } else if (row.acts && row.drawn) {
            level.addCharacter(person);
        } else {
            if (row.acts) level.charactersList().push_back(person);
            if (row.drawn) level.drawList().push_back(person);
            if (row.target) level.killList().push_back(person);
        }
        if (row.object) level.objectList().push_back(person);
    }
    return people;
}

}  // namespace qm
