/*
 * Builds a motorcade scene and runs its change from calm to panic. The constructor turns the
 * constant tables into one list of cast rows, has StoryCast::build create the people, and keeps
 * them by row index, so the order of the rows, the Row enum and the accessors must agree. On each
 * update logic() refreshes the death count, asks panics() for the mood, and picks music and car
 * speed from the answer. willShootAt() feeds the shot count that panics() reads.
 * checkAchievement() recounts the dead for itself and leaves the two passengers out.
 */
#include "game/missions/story/Level_Tarvin.h"

#include <algorithm>

#include "game/behaviors/Behavior_Death.h"
#include "game/behaviors/Behavior_Death_Car.h"
#include "game/engine/Aim.h"
#include "game/engine/GameLogic.h"
#include "game/engine/Human.h"
#include "game/engine/ImageManager.h"
#include "game/engine/props/CarTarvin.h"
#include "game/missions/story/StoryCast.h"
#include "game/missions/story/StoryRules.h"
#include "game/records/RecordsManager.h"
#include "game/support/SoundManager.h"

namespace qm {
namespace {

// The square, the president, the day and the city are our own.
StoryMissionInfo tarvinInfo() {
    return {QM_STORY_RECORD_KEY(tarvin),
            "Tarvin",
            {"Corvell Plaza", "Harlan B. Whitcombe",
             "October 9, 1961, Port Aldane. The President waves to the people in a regular presidential motorcade, "
             "but conspiracy and politics seem to walk side by side.",
             "Save the president!", "You must be honoured!", "Check the windows carefully to find him...",
             "Fail mission killing 2 spectators."},
            380,
            760};
}

// One spectator of the crowd table: where he stands and how fast he flees.
struct Spectator {
    float x, runSpeed;
    bool waving = false;
};
// Rows are groups 1 to 5 and columns the letters A to E that spectator() looks up, so moving an
// entry changes whom a lookup returns. Each row starts a little further right than the one before,
// from x -0.8 to x -0.4, and no x occurs twice.
constexpr Spectator kCrowd[Level_Tarvin::kGroups][Level_Tarvin::kPerGroup] = {
    {{-0.8f, 0.52f}, {-1.3f, 0.65f}, {-0.3f, 0.56f}, {0.16f, 0.61f}, {0.63f, 0.59f, true}},
    {{-0.74f, 0.54f}, {-1.23f, 0.67f}, {-0.23f, 0.53f, true}, {0.23f, 0.64f}, {0.76f, 0.58f}},
    {{-0.61f, 0.51f}, {-1.1f, 0.69f, true}, {-0.08f, 0.55f}, {0.36f, 0.59f}, {0.82f, 0.63f}},
    {{-0.49f, 0.55f}, {-0.98f, 0.66f}, {0, 0.56f}, {0.43f, 0.63f, true}, {0.95f, 0.61f}},
    {{-0.4f, 0.51f}, {-0.9f, 0.64f}, {0.09f, 0.58f}, {0.55f, 0.6f}, {1.05f, 0.56f}},
};
constexpr float kCrowdY = -0.8f, kSpectatorSize = 0.24f;

// Groups 1, 3 and 5 flee to the right, 2 and 4 to the left.
StoryCastMember spectatorRow(const Spectator& s, int group) {
    const bool right = group % 2 == 1;
    const Point to{right ? 10.0f : -10.0f, kCrowdY};
    const int32_t runDir = right ? Behavior::East : Behavior::West;
    // The captures are copies because make is called after this function has returned, when the
    // locals to and runDir are gone.
    return {.make = [s, to, runDir](const auto&) {
                return s.waving ? Human::standing_WavingRunningDesperateFromToSpeedDirRunDirSize(
                                      {s.x, kCrowdY}, to, s.runSpeed, Behavior::East, runDir, kSpectatorSize)
                                : Human::standing_RunningDesperateFromToSpeedDirRunDirSize(
                                      {s.x, kCrowdY}, to, s.runSpeed, Behavior::East, runDir, kSpectatorSize);
            },
            .deathMode = Behavior_Death::kModeKnees};
}

constexpr int32_t kDriverStyle = 22, kPresidentStyle = 21, kSniperStyle = 2;
// kPassengerSpeed has the size of Level_Tarvin::kCarSpeed (-0.4), so in the calm phase car and
// passengers are set to the same pace; change the two together.
constexpr float kCarY = -1.05f, kPassengerSpeed = 0.4f, kPassengerSize = 0.32f;
constexpr Point kPassengerGoal{-10, -1.0f};

// Seated in the car, and dead in it the car's way; scared, off to the left.
StoryCastMember passengerRow(float x, int32_t style) {
    return {.make = [x](const auto&) {
                return Human::sittingFromOnCarToSpeedDirSize({x, kCarY}, kPassengerGoal, kPassengerSpeed,
                                                             Behavior::West, kPassengerSize);
            },
            .style = style,
            .death = [](float) {
                // A new object on each call, so driver and president do not share the state of one
                // death.
                auto death = std::make_shared<Behavior_Death_Car>();
                death->setDir(Behavior::East);
                return death;
            },
            .growTarget = 1.8f,
            .reactionRun = StoryCastMember::Run{kPassengerGoal, kPassengerSpeed, Behavior::West}};
}

// Indices into the cast and into the people built from it: the crowd fills 0 to 24, then come
// kDriver = 25, kPresident = 26, kSniper = 27, and kRows = 28 is the total. The push_back calls in
// the constructor must keep this order.
enum Row : size_t { kDriver = Level_Tarvin::kGroups * Level_Tarvin::kPerGroup, kPresident, kSniper, kRows };

}  // namespace

Level_Tarvin::Level_Tarvin() : form_(tarvinInfo()) {
    setWind(0);
    setDistance(500);
    std::vector<StoryCastMember> cast;
    cast.reserve(kRows);
    for (int g = 0; g < kGroups; ++g)
        for (const Spectator& s : kCrowd[g]) cast.push_back(spectatorRow(s, g + 1));
    cast.push_back(passengerRow(2.08f, kDriverStyle));
    cast.push_back(passengerRow(2.24f, kPresidentStyle));
    // He waits at his window, then shoots the president once.
    const double wait = timeToKill_;
    // The sniper's row looks up his victim among the people made before him, so the president must
    // come earlier in the cast. His waiting time is a copy of timeToKill_, the same 8 s after
    // which panics() turns true for an unsilenced aim.
    cast.push_back({.make = [wait](const StoryCastMember::People& above) {
                        return Human::standingsniperShootingsniperDirStandingTimeVictimNShotsToKillSize(
                            {-1.366f, 0.54f}, Behavior::South, wait, above[kPresident], 1, 0.2f);
                    },
                    .style = kSniperStyle,
                    .wallBlood = true,
                    .growTarget = 2.0f,
                    .target = true});

    car_ = Obstacle::initWithPosSize<props::CarTarvin>({2.1f, -1.0f}, 0.9f);
    // A second car with the same position and size as the first. The passengers are drawn between
    // the two, so they appear to sit inside; the pair must stay aligned for that to hold.
    carMask_ = Obstacle::initWithPosSize<props::CarTarvin>({2.1f, -1.0f}, 0.9f);
    carMask_->setIsMask(true);
    // The crowd, the car, its passengers and the car's front over them; the
    // assassin is drawn with the square itself.
    std::vector<StoryDrawPlace> order;
    for (size_t i = 0; i < kDriver; ++i) order.push_back(StoryDrawPlace::person(i));
    order.push_back(StoryDrawPlace::prop(car_));
    order.push_back(StoryDrawPlace::person(kDriver));
    order.push_back(StoryDrawPlace::person(kPresident));
    order.push_back(StoryDrawPlace::prop(carMask_));

    const auto people = StoryCast::build(*this, cast, order);
    // Works because the crowd was pushed first, group by group: group 3, letter C lands at (3 - 1)
    // * 5 + 2 = 12, which is where spectator(3, 2) reads.
    std::copy(people.begin(), people.begin() + kDriver, spectators_.begin());
    motorista_ = people[kDriver];
    presidente_ = people[kPresident];
    sniper_ = people[kSniper];
    form_.sendFirstPlayEvent(*this);
}

std::vector<std::string> Level_Tarvin::texturesArray() const {
    using IM = ImageManager;
    return StoryMissionForm::textures(
        {&IM::car_Tarvin, &IM::car_Tarvin_mask, &IM::tarvin_layer0, &IM::tarvin_layer1, &IM::waving_president,
         &IM::dying_president, &IM::desperate_president, &IM::dying_driver, &IM::dying_fallback_sniper_beret,
         &IM::standing_sniper_beret, &IM::shooting_sniper_beret, StoryMissionForm::kAimTexture, &IM::blood_ground,
         &IM::rocket_explosion, &IM::hurt, &IM::windowFrame, &IM::dying_knees, &IM::running_desperate,
         &IM::running_desperate_back, &IM::standing, &IM::standing_waving_A, &IM::dying_fallback_standing_front});
}

void Level_Tarvin::drawBackGround() {
    StoryMissionForm::drawSceneQuad(&ImageManager::bind_tarvin_layer0, bg_origin(), bg_size());
    // He has no place in the constructor's draw order, so he is drawn here, between the two
    // layers.
    sniper_->draw();
    StoryMissionForm::drawSceneQuad(&ImageManager::bind_tarvin_layer1, bg_origin(), bg_size());
}

float Level_Tarvin::zoom0() { return GameLogic::getGameMode() == 1 ? 1.6f : 1.0f; }

double Level_Tarvin::DT() {
    if (!motorista_->isAlive()) return 0.5;
    // Leaving the bounds is not enough to shorten the delay, since the car comes in from the
    // right, at x 2.1. A driver out of bounds with a positive x still gets 3 s; past the left edge
    // he gets 0.5 s.
    if (!isOutOfBounds(motorista_)) return 3.0;
    return StoryRules::targetX(motorista_) < 0 ? 0.5 : 3.0;
}

// Both tracks stop and both flags clear, so play that goes on starts its track again.
void Level_Tarvin::stopSound() {
    played_cheer_ = false;
    played_panic_ = false;
    SoundManager::stopMusic_Cheering();
    SoundManager::stopMusic_Panic();
}

void Level_Tarvin::willShootAt(Point) { ++nShots_; }

int32_t Level_Tarvin::countDead() const {
    return int32_t(std::count_if(charactersList().begin(), charactersList().end(),
                                 [](const auto& c) { return !c->isAlive(); }));
}

// A silenced scope keeps the crowd calm until somebody lies dead.
bool Level_Tarvin::panics() const {
    const auto aim = GameLogic::getAim();
    const bool silenced = aim && aim->isSilenced();
    // With a silenced aim, neither a miss nor the passing of 8 s causes panic while nDead_ is 0;
    // the first death does. Without one, a single shot is enough. The result depends on nDead_, so
    // countDead() has to be stored first, as logic() does.
    return (nShots_ >= 1 || GameLogic::getGameTime() > timeToKill_) && !(silenced && nDead_ < 1);
}

void Level_Tarvin::logic(double dt) {
    nDead_ = countDead();
    const bool panic = panics();
    // The flag makes the switch of tracks happen once, though panic stays true on later updates.
    // It also blocks the cheering below from starting again over the screams.
    if (panic && !played_panic_) {
        SoundManager::stopMusic_Cheering();
        SoundManager::playMusic_Panic();
        played_panic_ = true;
    }
    const float speed = panic ? kPanicCarSpeed : kCarSpeed;
    // Both cars get the same dt and speed, otherwise the front would slide off the body. The
    // speeds are negative because the car drives left.
    car_->updatePositionVel(dt, speed);
    carMask_->updatePositionVel(dt, speed);
    // The president dead, everybody flees; the dead stay where they fell.
    if (!presidente_->isAlive()) {
        // Runs on every update after his death, so the living are told to react repeatedly, not
        // just once.
        for (const auto& s : spectators_)
            if (s->isAlive()) s->react();
        if (motorista_->isAlive()) motorista_->react();
    }
    if (!played_cheer_ && !played_panic_) {
        SoundManager::playMusic_Cheering();
        played_cheer_ = true;
    }
}

void Level_Tarvin::checkAchievement() {
    nDead_ = countDead();
    // Example: three dead with the driver among them gives 3 - 1 = 2, which reaches
    // kAchievementDead; the president and one spectator give 2 - 2 + 1 = 1, which does not.
    const int32_t passengers = StoryRules::deadCount({presidente_, motorista_});
    if (nDead_ - passengers >= kAchievementDead) provideAchievementReward();
    StoryMissionForm::dismissAchievementViewAfter(timeOfAchievement_);
}

}  // namespace qm
