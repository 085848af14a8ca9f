/*
 * Answers a weekly scene's questions about targets, bullets and escape, and keeps a crowd of
 * bystanders moving through a level. The rules read and spend the current chapter's bullets at
 * each call, while the target kind is fixed at construction. The crowd is filled by createInitial
 * and then advanced by step, which spawns before it removes. nCharacters_ ties the two crowd lists
 * together: add raises it, and the two removal passes lower it.
 */
#include "game/missions/events/WeeklyMission.h"

#include <algorithm>
#include <cstdio>

#include "game/behaviors/Behavior_Death.h"
#include "game/engine/GameLogic.h"
#include "game/engine/Human.h"
#include "game/engine/ImageManager.h"
#include "game/engine/LevelManager.h"
#include "game/missions/story/StoryRules.h"
#include "game/records/Chapter.h"
#include "game/records/WeeklyBullets.h"
#include "game/support/RandomHelper.h"

namespace qm {
namespace {

constexpr WeeklyKind kCap{8, "_bone", "wc_briefing_bone",
                          "Eliminate all the targets with cap from the city. Use your bullets wisely!"};
constexpr WeeklyKind kHelmet{9, "_capacete", "wc_briefing_capacete",
                             "Eliminate all the targets with helmet from the city. Use your bullets wisely!"};
constexpr WeeklyKind kPolice{7, "_police", "wc_briefing_police",
                             "After so many deaths, the police is behind you. Eliminate all of them from the city! "
                             "Use your bullets wisely."};

std::shared_ptr<Chapter> currentChapter() { return LevelManager::sharedLevelManager().curChapter(); }

}  // namespace

// ---- the rules ------------------------------------------------------------

WeeklyMission::WeeklyMission(int32_t targets, std::string tip, double grace)
    : kind_(&kindFor(LevelManager::weeklyRewardTarget())), targets_(targets), tip_(std::move(tip)), grace_(grace) {}

// The constructor keeps the address of the returned kind. That is sound because the three kinds
// are namespace constants that live as long as the program, so a new kind must not be returned
// from a local.
const WeeklyKind& WeeklyMission::kindFor(int32_t rewardTarget) {
    switch (rewardTarget) {
        case 1: return kCap;
        case 2: return kHelmet;
        default: return kPolice;
    }
}

void WeeklyMission::shoot() const {
    if (auto chapter = currentChapter()) WeeklyBullets::spendOne(*chapter);
}

int32_t WeeklyMission::bulletsRemaining() {
    auto chapter = currentChapter();
    return chapter ? WeeklyBullets::remaining(*chapter) : 0;
}

bool WeeklyMission::escaped(Level& level, std::initializer_list<std::shared_ptr<Character>> targets) const {
    // Tested before the grace time, so an empty supply ends the mission even in the first seconds.
    // Having no current chapter counts as 0 bullets and ends it too.
    if (bulletsRemaining() <= 0) return true;
    // The limit is inclusive: with a grace of 4.0, a game time of exactly 4.0 still protects the
    // targets.
    if (GameLogic::getGameTime() <= grace_) return false;
    return std::any_of(targets.begin(), targets.end(),
                       [&](const auto& target) { return target && target->isAlive() && level.isOutOfBounds(target); });
}

Text WeeklyMission::targetName() const {
    return targets_ == 1 ? std::string("1 enemy") : std::to_string(targets_) + " enemies";
}

Text WeeklyMission::objective() const {
    // The longer text needs at most 52 characters with an 11-character number, so 96 bytes leave
    // room to spare. A longer sentence is cut by snprintf, not written past the end.
    char text[96];
    if (targets_ == 1)
        std::snprintf(text, sizeof text, "Kill the target. You have %d bullets left!", bulletsRemaining());
    else
        std::snprintf(text, sizeof text, "Kill the targets. You have %d bullets left!", bulletsRemaining());
    return std::string(text);
}

std::vector<std::string> WeeklyMission::textures(std::initializer_list<StoryMissionForm::TextureGetter> scene,
                                                 std::initializer_list<const char*> kindStems) const {
    std::vector<std::string> list = StoryMissionForm::textures(scene);
    ImageManager& images = ImageManager::sharedImageManager();
    // The suffix picks the week's sheets: a stem "walking" in a cap week asks for "walking_bone".
    for (const char* stem : kindStems) list.push_back(images.name(std::string(stem) + kind_->suffix));
    return list;
}

std::shared_ptr<Aim> WeeklyMission::windyScope(float radius, Point pos) {
    constexpr int32_t kWindAndDistance = 2, kMagic = 4, kPsycho = 5, kGauss = 6, kRocket = 10;
    return StoryMissionForm::lentScope(kWindAndDistance, {kMagic, kPsycho, kGauss, kRocket}, radius, pos);
}

bool WeeklyMission::wallBloodAt(float x, std::span<const XInterval> painted) {
    // Both ends are excluded: for an interval from 0.2 to 0.5, a death at 0.2 paints nothing and
    // one at 0.3 does. An empty span gives false.
    return std::any_of(painted.begin(), painted.end(), [x](const XInterval& i) { return x > i.from && x < i.to; });
}

// ---- the crowd ------------------------------------------------------------

void WeeklyCrowd::add(Level& level, const std::shared_ptr<Human>& person) {
    // The mode is set before the person joins the level; a death behavior of another type is left
    // as it is.
    if (auto death = std::dynamic_pointer_cast<Behavior_Death>(person->deathBehavior()))
        death->setMode(Behavior_Death::kModeFallback);
    level.addCharacter(person);
    // Sorting on entry is enough for the bystanders, since each one's walk and run keep the y they
    // started with.
    sortDrawList(level);
    ++nCharacters_;
}

void WeeklyCrowd::createInitial(Level& level) {
    for (int32_t i = 0; i < numbers_.initial; ++i) {
        const float x = RandomHelper::randomFloatBetweenAnd(numbers_.xFrom, numbers_.xTo);
        const float y = RandomHelper::randomFloatBetweenAnd(numbers_.yFrom, numbers_.yTo);
        std::shared_ptr<Human> person = randomInitialWalkingHumanAtPos({x, y});
        removeList_.push_back(person);
        add(level, person);
    }
}

// Walks away from its side towards the far end; panics to one end or the other.
std::shared_ptr<Human> WeeklyCrowd::randomInitialWalkingHumanAtPos(Point p) const {
    // A start at exactly x = 0 goes east. The far end is always the longer way, so nobody starts
    // at his destination.
    const bool goesWest = p.x > 0;
    const Point to{goesWest ? -kWalkEnd : kWalkEnd, p.y};
    // Drawn apart from the walking direction, so a scared person may turn back or run on. Moving
    // this draw changes what a seed replays.
    const bool runsWest = RandomHelper::randomIntBetweenAnd(0, 1) == 0;
    const Point runTo{runsWest ? -kWalkEnd : kWalkEnd, p.y};
    return Human::walking_RunningDesperateFromToToSpeedRunSpeedDirRunDirSize(
        p, to, runTo, kWalkSpeed, numbers_.runSpeed, goesWest ? Behavior::West : Behavior::East,
        runsWest ? Behavior::West : Behavior::East, numbers_.size);
}

// Four even cases: entering from the west or the east, running on or back when scared.
std::shared_ptr<Human> WeeklyCrowd::randomWalkingHumanAtH(float y) const {
    // Case 1 enters west and runs east, 2 enters east and runs west, 3 enters west and runs back
    // west, 4 enters east and runs back east.
    const int32_t which = RandomHelper::randomIntBetweenAnd(1, 4);
    const bool entersWest = which == 1 || which == 3;
    const bool runsOn = which == 1 || which == 2;
    const bool runsEast = entersWest == runsOn;
    const Point from{entersWest ? -kWalkEnd : kWalkEnd, y}, to{entersWest ? kWalkEnd : -kWalkEnd, y};
    const Point runTo{runsEast ? kRunOut : -kRunOut, y};
    return Human::walking_RunningDesperateFromToToSpeedRunSpeedDirRunDirSize(
        from, to, runTo, kWalkSpeed, numbers_.runSpeed, entersWest ? Behavior::East : Behavior::West,
        runsEast ? Behavior::East : Behavior::West, numbers_.size);
}

void WeeklyCrowd::step(Level& level) {
    // The test includes the cap, so a cap of 10 lets the count reach 11. Places freed by the
    // removals below are seen only on the next frame.
    if (nCharacters_ <= numbers_.cap) spawnWalkingHuman(level);
    removeInitialHuman(level);
    removeRunners(level);
}

void WeeklyCrowd::spawnWalkingHuman(Level& level) {
    // The schedule counts from time 0 and not from the last spawn, so time lost at the cap is made
    // up at one walker a frame. With 4 spawned at time 10 the threshold is 2.0, and walkers keep
    // coming until 20 have entered, when 10 > 10 fails.
    if (!(GameLogic::getGameTime() > kSpawnInterval * iSpawnWalking_)) return;
    ++iSpawnWalking_;
    const float y = RandomHelper::randomFloatBetweenAnd(numbers_.yFrom, numbers_.yTo);
    std::shared_ptr<Human> person = randomWalkingHumanAtH(y);
    walkers_.push_back(person);
    add(level, person);
}

void WeeklyCrowd::removeInitialHuman(Level& level) {
    // The loop runs over a copy because erase would invalidate iterators into removeList_.
    const CharacterList copy = removeList_;
    for (const auto& person : copy) {
        if (!level.isOutOfBounds(person)) continue;
        level.removeCharacter(person);
        removeList_.erase(std::find(removeList_.begin(), removeList_.end(), person));
        --nCharacters_;
    }
}

// A walker crosses out of the bounds at each end of its walk and comes back;
// one who panicked runs on out of sight and is gone for good.
void WeeklyCrowd::removeRunners(Level& level) {
    const CharacterList copy = walkers_;
    for (const auto& person : copy) {
        // A dead walker fails the first test and stays in walkers_, so he goes on taking a place
        // under the cap.
        if (!person->isAlive() || !person->didReact() || !level.isOutOfBounds(person)) continue;
        level.removeCharacter(person);
        walkers_.erase(std::find(walkers_.begin(), walkers_.end(), person));
        --nCharacters_;
    }
}

void WeeklyCrowd::sortDrawList(Level& level) {
    DrawList list = level.drawList();
    auto depth = [](const std::shared_ptr<SceneObject>& member) {
        // Anything that is not a character counts as y = 0, so it is drawn before people at
        // negative y: a prop, then y = -0.3, then y = -0.6.
        auto character = std::dynamic_pointer_cast<Character>(member);
        return character ? character->pos().y : 0.0f;
    };
    std::stable_sort(list.begin(), list.end(), [&](const auto& a, const auto& b) { return depth(a) > depth(b); });
    level.setDrawList(std::move(list));
}

}  // namespace qm
