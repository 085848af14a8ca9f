/*
 * Turns a mission's cast table into people and fills the level's lists with them. Each row is
 * made, set up and listed before the next one, because a factory may need the people above it.
 * Links that can point further down the table, the vision lists and the draw order, follow in
 * later passes. The vector of people keeps one entry per row, empty ones included, so a row number
 * stays a valid index throughout.
 */
#include "game/missions/story/StoryCast.h"

#include "core/Log.h"
#include "game/behaviors/Behavior_Death.h"
#include "game/behaviors/Behavior_Running_Desperate.h"
#include "game/engine/Human.h"
#include "game/engine/Level.h"

namespace qm {
namespace {

// Applies a row's options to a person just made; unset options leave what the factory gave.
void setUp(Human& person, const StoryCastMember& row, const StoryCastMember::People& above) {
    if (row.style) person.setStyle(*row.style);
    // Has to come before the cast below, so that the mode and blood options land on the
    // replacement death and not on the one it displaces.
    if (row.death) person.setDeathBehavior(row.death(person.size()));
    // With a death that is not a Behavior_Death, or none, the cast is null and the three death
    // options are skipped without a message.
    if (auto death = std::dynamic_pointer_cast<Behavior_Death>(person.deathBehavior())) {
        if (row.deathMode) death->setMode(*row.deathMode);
        if (row.wallBlood) death->setShouldSpillBloodWall(*row.wallBlood);
        if (row.groundBlood) death->setShouldSpillBloodGround(*row.groundBlood);
    }
    if (row.growTarget != 1) person.growTarget(row.growTarget);
    person.setClient(row.client);
    person.setShouldExclamate(row.exclamate);
    if (row.blockReaction) person.setBlockReaction(true);
    if (row.invisible) person.setInvisible(true);
    if (row.invulnerable) person.setInvunerable(true);
    // Only the front behaviour is shifted, and a person without behaviours is left alone, since
    // front() on an empty list is undefined.
    if (row.drawPhase && !person.behaviorList().empty()) person.behaviorList().front()->setDrawPhase(*row.drawPhase);
    if (row.reactionRun) {
        const StoryCastMember::Run& run = *row.reactionRun;
        person.append_Behavior(
            Behavior_Running_Desperate::atDirSizeSpeedDestination(run.dir, person.size(), run.speed, run.to));
    }
    // By now the person is already the last entry of `above`, unlike in `make`, which sees only
    // the earlier rows.
    if (row.loopTail)
        for (auto& behavior : row.loopTail(above)) person.appendBehavior(std::move(behavior));
}

// A drawn actor goes in through the level's own add calls; other combinations are pushed list by
// list. Under a draw order `drawn` arrives false, so an acting target is pushed to the characters
// and kill lists here and reaches the draw list later.
void putInLists(Level& level, const std::shared_ptr<Human>& person, const StoryCastMember& row, bool drawn) {
    if (row.acts && drawn && row.target) {
        level.addCriminal(person);
    } else if (row.acts && drawn) {
        level.addCharacter(person);
    } else {
        if (row.acts) level.charactersList().push_back(person);
        if (drawn) level.drawList().push_back(person);
        if (row.target) level.killList().push_back(person);
    }
    // Independent of the branches above: an object may also be an actor, a target or neither.
    if (row.object) level.objectList().push_back(person);
}

}  // namespace

StoryCastMember::People StoryCast::build(Level& level, std::span<const StoryCastMember> rows,
                                         std::span<const StoryDrawPlace> drawOrder) {
    const bool ordered = !drawOrder.empty();
    StoryCastMember::People people;
    people.reserve(rows.size());
    for (const StoryCastMember& row : rows) {
        std::shared_ptr<Human> person = row.make ? row.make(people) : nullptr;
        // Pushed even when null, so that the entries below keep their row numbers.
        people.push_back(person);
        if (!person) continue;
        setUp(*person, row, people);
        // With a draw order nobody is drawn from here, otherwise each person would stand in the
        // draw list twice.
        putInLists(level, person, row, row.drawn && !ordered);
    }
    // Watchers may name rows below their own, so the vision lists wait for the whole cast.
    for (size_t i = 0; i < rows.size(); ++i) {
        // Only an unset `watches` is skipped. An empty list passes on and sets an empty vision
        // list, which means something different.
        if (!people[i] || !rows[i].watches) continue;
        CharacterList watched;
        for (size_t row : *rows[i].watches) {
            // A row number past the table, or of a row that made nobody, is logged and left out;
            // the other watched people still count.
            if (row < people.size() && people[row]) watched.push_back(people[row]);
            else QM_LOG_ERROR("story cast: row %zu watches row %zu, which holds nobody", i, row);
        }
        people[i]->setVisionList(watched);
    }
    for (const StoryDrawPlace& place : drawOrder) {
        // The prop is looked at first; `row` is read only for a place without one.
        if (place.what) {
            level.drawList().push_back(place.what);
        } else if (place.row < people.size() && people[place.row]) {
            level.drawList().push_back(people[place.row]);
        } else {
            QM_LOG_ERROR("story cast: the draw order names row %zu, which holds nobody", place.row);
        }
    }
    // Runs after the draw order has been applied, because it reads the finished draw list. For a
    // row that also sets `watches`, this list is set last.
    for (size_t i = 0; i < rows.size(); ++i) {
        if (!people[i] || !rows[i].watchesAllDrawn) continue;
        CharacterList others;
        for (const auto& member : level.drawList()) {
            // Props fail the cast and drop out. Characters that were in the draw list before the
            // build are watched too.
            auto person = std::dynamic_pointer_cast<Character>(member);
            if (person && person != people[i]) others.push_back(person);
        }
        people[i]->setVisionList(others);
    }
    return people;
}

}  // namespace qm
