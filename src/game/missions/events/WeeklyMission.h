#pragma once
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "game/engine/Level.h"
#include "game/missions/story/StoryMissionForm.h"

namespace qm {

class Character;
class Human;

// What marks the week's targets: their sprite style, the suffix of their
// sheets, the briefing picture and the briefing text.
struct WeeklyKind {
    int32_t style;
    const char* suffix;
    const char* briefing;
    const char* intel;
};

// The rules the seven weekly scenes share: the week's target kind, the bullet
// supply of the chapter (one bullet a shot, no streaks), the escape rule and
// the briefing texts. A weekly script holds one, made when the script builds
// its cast, and answers the engine's operations through it
// (QM_WEEKLY_MISSION). The weekly scenes send no first-play event and pay no
// achievement.
class WeeklyMission {
public:
    static constexpr double kGraceSeconds = 4.0;

    // `targets` is the number the briefing names; `tip` the result screen's tip
    // for every code; `grace` the seconds in which no target can escape.
    WeeklyMission(int32_t targets, std::string tip, double grace = kGraceSeconds);

    // The kind of the week (WorldViewController::rewardTarget): 1 cap, 2 helmet,
    // any other value police.
    static const WeeklyKind& kindFor(int32_t rewardTarget);
    const WeeklyKind& kind() const { return *kind_; }
    int32_t targetStyle() const { return kind_->style; }

    // A shot takes one bullet of the chapter's supply; nothing else.
    void shoot() const;
    // The bullets the chapter has left (none when it has a negative count).
    static int32_t bulletsRemaining();

    // The escape (result 15): the bullets are used up; or, once the grace time
    // is over, a living target of these has left the scene's bounds (a dead
    // one lies where he fell and escapes nobody).
    bool escaped(Level& level, std::initializer_list<std::shared_ptr<Character>> targets) const;
    double grace() const { return grace_; }

    Text targetName() const;
    Text objective() const;
    Text intel() const { return std::string(kind_->intel); }
    Text specialTargetName() const { return std::string(kind_->briefing); }
    Text tip() const { return tip_; }

    // The mission's textures: the scene's (in order; kAimTexture for the
    // scope's), then the target kind's sheets of these stems.
    std::vector<std::string> textures(std::initializer_list<StoryMissionForm::TextureGetter> scene,
                                      std::initializer_list<const char*> kindStems) const;

    // The scope of the windy scenes: magic, psycho, gauss and rocket keep
    // their own, every other weapon is lent the wind-and-distance scope.
    static std::shared_ptr<Aim> windyScope(float radius, Point pos);

    // Whether a target's death at x paints the wall: only inside these open intervals.
    struct XInterval {
        float from, to;
    };
    static bool wallBloodAt(float x, std::span<const XInterval> painted);

private:
    const WeeklyKind* kind_;
    int32_t targets_;
    std::string tip_;
    double grace_;
};

// The crowd of the four crowd scenes: bystanders walking to and fro along the
// street between x = -1.95 and 1.95, panicking at shots. The first crowd
// stands anywhere in its range and is removed once it has left the bounds;
// then, while the count of bystanders is at most the cap, one walker a frame
// enters from a side on the schedule of one each half second of game time.
// Walkers that panic run out towards x = +-10 and are removed once out of the
// bounds, so the crowd never empties under its cap. Every draw goes through
// RandomHelper, so a seed replays a run.
class WeeklyCrowd {
public:
    struct Numbers {
        int32_t initial;  // the first crowd
        int32_t cap;      // walkers enter while the bystanders number at most this
        float xFrom, xTo;  // the first crowd's x, uniform in [from, to)
        float yFrom, yTo;  // every bystander's y, uniform in [from, to)
        float runSpeed;
        float size;
    };
    static constexpr float kWalkEnd = 1.95f;
    static constexpr float kWalkSpeed = 0.25f;
    static constexpr float kRunOut = 10.0f;
    static constexpr double kSpawnInterval = 0.5;

    explicit WeeklyCrowd(Numbers numbers) : numbers_(numbers) {}

    // The first crowd, into the level's lists (death falling back), sorted by depth.
    void createInitial(Level& level);
    // Each frame: a walker when the count allows and the schedule is due, then
    // the bystanders who have left the bounds go.
    void step(Level& level);
    // The draw list by depth: far (higher y) first, near last; ties keep their order.
    static void sortDrawList(Level& level);

    int32_t nCharacters() const { return nCharacters_; }
    int32_t spawns() const { return iSpawnWalking_; }
    const CharacterList& removeList() const { return removeList_; }
    const Numbers& numbers() const { return numbers_; }

private:
    std::shared_ptr<Human> randomInitialWalkingHumanAtPos(Point p) const;
    std::shared_ptr<Human> randomWalkingHumanAtH(float y) const;
    void spawnWalkingHuman(Level& level);
    void removeInitialHuman(Level& level);
    void removeRunners(Level& level);
    void add(Level& level, const std::shared_ptr<Human>& person);

    Numbers numbers_;
    int32_t nCharacters_ = 0;
    int32_t iSpawnWalking_ = 0;
    CharacterList removeList_;  // the first crowd still on stage
    CharacterList walkers_;     // the walkers spawned and still on stage
};

}  // namespace qm

// The operations every weekly scene answers through its WeeklyMission
// `weekly`: the bullet a shot takes, the briefing's texts and picture, the
// tip. Put in the public part of the scene's class.
#define QM_WEEKLY_MISSION(weekly)                                                           \
    void willShootAt(Point) override { weekly.shoot(); }                                    \
    Text missionName() override { return std::string("Weekly Challenge"); }                \
    Text targetName() override { return weekly.targetName(); }                              \
    Text intel() override { return weekly.intel(); }                                        \
    Text objective() override { return weekly.objective(); }                                \
    bool shouldShowSpecialTarget() override { return true; }                                \
    Text specialTargetName() override { return weekly.specialTargetName(); }                \
    Text tipForGameResult(int32_t) override { return weekly.tip(); }
