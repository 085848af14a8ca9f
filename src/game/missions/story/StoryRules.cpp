/*
 * Answers yes-or-no and counting questions for mission scripts from the level, the game clock and
 * the characters passed in. The class stores nothing: state lives in the level, the characters, or
 * a flag the caller owns. The reaction rules build on one another, with hasReacted and reactOnce
 * as the shared base. Some calls also act, by setting a game result, starting a reaction or
 * changing a death's blood settings.
 */
#include "game/missions/story/StoryRules.h"

#include <algorithm>

#include "game/behaviors/Behavior_Death.h"
#include "game/engine/GameLogic.h"
#include "game/engine/Level.h"

namespace qm {

// The moment of the winning shot decides, not the clock of the frame that looks.
bool StoryRules::wonWithin(const Level& level, double seconds) {
    // A negative result time fails the test, even though it would be below the limit.
    return level.myResult == 1 && level.timeOfResult() >= 0 && level.timeOfResult() < seconds;
}

int32_t StoryRules::deadCount(std::initializer_list<std::shared_ptr<Character>> people) {
    return int32_t(std::count_if(people.begin(), people.end(), [](const auto& p) { return p && !p->isAlive(); }));
}

bool StoryRules::allDead(std::initializer_list<std::shared_ptr<Character>> people) {
    // One null entry makes this false, because it adds to the size but not to the dead. An empty
    // list gives true (0 == 0).
    return deadCount(people) == int32_t(people.size());
}

int32_t StoryRules::deadInDrawList(const Level& level) {
    int32_t dead = 0;
    for (const auto& member : level.drawList()) {
        const auto* person = dynamic_cast<const Character*>(member.get());
        if (person && !person->isAlive()) ++dead;
    }
    return dead;
}

bool StoryRules::anyTargetOutOfBounds(Level& level) {
    const CharacterList& targets = level.killList();
    return std::any_of(targets.begin(), targets.end(), [&level](const auto& t) { return level.isOutOfBounds(t); });
}

bool StoryRules::outOfBoundsAfter(Level& level, const std::shared_ptr<Character>& person, double seconds) {
    return GameLogic::getGameTime() > seconds && level.isOutOfBounds(person);
}

bool StoryRules::hasReacted(const std::shared_ptr<Character>& person) { return person && person->timeOfReaction() > 0; }

bool StoryRules::reactOnce(const std::shared_ptr<Character>& person) {
    if (!person || !person->isAlive() || person->didReact() || person->blockReaction()) return false;
    person->react();
    // The flag is read again after react(), so a call that did not take returns false and a later
    // frame tries again.
    return person->didReact();
}

bool StoryRules::reactOnceOnSeeingTheDead(const std::shared_ptr<Character>& watcher) {
    if (!watcher || !watcher->checkForKillsInVision()) return false;
    return reactOnce(watcher);
}

bool StoryRules::resultWhenReacted(Level& level, const std::shared_ptr<Character>& person, int32_t code) {
    if (!hasReacted(person)) return false;
    level.setGameResult(code);
    return true;
}

bool StoryRules::reactionWindowElapsed(const std::shared_ptr<Character>& person, double window) {
    // hasReacted goes first: it covers a null person, and it keeps an unset stamp of 0 from
    // counting as a reaction long past.
    return hasReacted(person) && GameLogic::getGameTime() - person->timeOfReaction() > window;
}

bool StoryRules::spillsBloodWallWithin(float x, std::span<const XInterval> walls) {
    // Both ends are excluded: for an interval from 1 to 2, x = 1.5 matches but x = 1 does not.
    return std::any_of(walls.begin(), walls.end(), [x](const XInterval& i) { return x > i.from && x < i.to; });
}

bool StoryRules::spillsBloodWallAt(float x, std::span<const XInterval> clean) {
    // With no clean intervals, every x paints the wall.
    return !spillsBloodWallWithin(x, clean);
}

bool StoryRules::secondShotKill(const Level& level, int32_t shots, bool& armed) {
    // Needs a call while the count stands at 1: if shots goes from 0 to 2 between calls, the flag
    // stays unset and the win pays nothing.
    if (level.myResult != 1 && shots == 1) armed = true;
    return level.myResult == 1 && shots == 2 && armed;
}

void StoryRules::setWallBlood(const std::shared_ptr<Character>& person, bool spill) {
    if (!person) return;
    // A missing death behaviour, or one of another class, fails the cast and is left untouched.
    if (auto death = std::dynamic_pointer_cast<Behavior_Death>(person->deathBehavior()))
        death->setShouldSpillBloodWall(spill);
}

void StoryRules::setGroundBlood(const std::shared_ptr<Character>& person, bool spill) {
    if (!person) return;
    if (auto death = std::dynamic_pointer_cast<Behavior_Death>(person->deathBehavior()))
        death->setShouldSpillBloodGround(spill);
}

float StoryRules::targetX(const std::shared_ptr<Character>& person) {
    // The fallback 0 looks the same as a real x of 0, so callers cannot tell a missing person from
    // it.
    return person && person->mainTarget() ? person->mainTarget()->getPos().x : 0.0f;
}

}  // namespace qm
