/*
 * Fills a street with walkers and keeps it supplied. The first crowd is made in one go and
 * remembered in the removal list; later walkers come one per step at most, held back by the cap
 * and by a schedule on game time. Both kinds enter through the same private add, which counts them
 * and re-sorts the draw list, so the count falls only when a first-crowd walker is taken out. The
 * order of the random draws is part of the behaviour: changing it gives a seeded run another
 * crowd.
 */
#include "game/missions/story/StoryCrowd.h"

#include <algorithm>

#include "game/behaviors/Behavior_Death.h"
#include "game/engine/GameLogic.h"
#include "game/engine/Human.h"
#include "game/support/RandomHelper.h"

namespace qm {

void StoryCrowd::add(Level& level, const std::shared_ptr<Human>& person) {
    if (auto death = std::dynamic_pointer_cast<Behavior_Death>(person->deathBehavior()))
        death->setMode(Behavior_Death::kModeFallback);
    level.addCharacter(person);
    // The new person may belong anywhere in depth, so the whole list is sorted again after each
    // addition.
    sortDrawList(level);
    ++nCharacters_;
}

void StoryCrowd::createRandomInitialHumans(Level& level, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        const float x = RandomHelper::randomFloatBetweenAnd(numbers_.xFrom, numbers_.xTo);
        const float y = RandomHelper::randomFloatBetweenAnd(numbers_.yFrom, numbers_.yTo);
        std::shared_ptr<Human> person = randomInitialWalkingHumanAtPos({x, y});
        removeList_.push_back(person);
        add(level, person);
    }
}

std::shared_ptr<Human> StoryCrowd::randomInitialWalkingHumanAtPos(Point p) const {
    const float end = numbers_.walkEnd;
    // A walker at x = 0.3 heads for -walkEnd; one at 0 or below heads for +walkEnd.
    const bool goesWest = p.x > 0;
    // The coin ignores the walking side, so a scared walker may turn round or run on the way it
    // was going.
    const bool runsWest = RandomHelper::randomIntBetweenAnd(0, 1) == 1;
    return Human::walking_RunningDesperateFromToToSpeedRunSpeedDirRunDirSize(
        p, {goesWest ? -end : end, p.y}, {runsWest ? -end : end, p.y}, numbers_.initialSpeed,
        numbers_.initialRunSpeed, goesWest ? Behavior::West : Behavior::East,
        runsWest ? Behavior::West : Behavior::East, numbers_.size);
}

void StoryCrowd::spawnWalkingHuman(Level& level) {
    // With a gate of 0.5 the fourth walker (k = 3) may enter once the time is past 1.5 s. The
    // counter moves only on a spawn, so after a spell at the cap the schedule lies behind and lets
    // in one walker per call until it has caught up.
    if (!(GameLogic::getGameTime() > numbers_.spawnGate * iSpawnWalking_)) return;
    ++iSpawnWalking_;
    const float h = RandomHelper::randomFloatBetweenAnd(numbers_.yFrom, numbers_.yTo);
    add(level, randomWalkingHumanAtH(h));
}

std::shared_ptr<Human> StoryCrowd::randomWalkingHumanAtH(float h) const {
    // The draw is 1 to 4 and the array starts at 0, hence the minus one below; the clamp keeps the
    // index inside the four kinds.
    const int32_t drawn = std::clamp(RandomHelper::randomIntBetweenAnd(1, 4), 1, 4);
    const WalkerKind& k = numbers_.kinds[size_t(drawn - 1)];
    return Human::walking_RunningDesperateFromToToSpeedRunSpeedDirRunDirSize(
        {k.fromX, h}, {k.toX, h}, {k.runToX, h}, numbers_.walkerSpeed, numbers_.walkerRunSpeed, k.dir, k.runDir,
        numbers_.size);
}

void StoryCrowd::removeInitialHuman(Level& level) {
    // The loop walks a copy because erasing from removeList_ while iterating over it would
    // invalidate the iterators.
    const CharacterList copy = removeList_;
    for (const auto& person : copy) {
        if (!level.isOutOfBounds(person)) continue;
        level.removeCharacter(person);
        removeList_.erase(std::find(removeList_.begin(), removeList_.end(), person));
        --nCharacters_;
    }
}

void StoryCrowd::step(Level& level) {
    // The cap is checked before the removals, so a place freed in this step is filled in the next
    // one at the earliest.
    if (nCharacters_ < numbers_.cap) spawnWalkingHuman(level);
    removeInitialHuman(level);
}

bool StoryCrowd::compareCharacterHToCharacter(const std::shared_ptr<SceneObject>& a,
                                              const std::shared_ptr<SceneObject>& b) {
    // Since a prop counts as y 0, people with a positive y are drawn behind it and people with a
    // negative y in front.
    auto height = [](const std::shared_ptr<SceneObject>& member) {
        const auto* person = dynamic_cast<const Character*>(member.get());
        return person ? person->pos().y : 0.0f;
    };
    // Strictly greater, as the sort needs: with >= two equal heights would each come before the
    // other.
    return height(a) > height(b);
}

void StoryCrowd::sortDrawList(Level& level) {
    DrawList list = level.drawList();
    // A stable sort keeps people at equal heights in the same order through the repeated sorts, so
    // they do not swap places on screen when somebody new enters.
    std::stable_sort(list.begin(), list.end(), compareCharacterHToCharacter);
    level.setDrawList(std::move(list));
}

}  // namespace qm
