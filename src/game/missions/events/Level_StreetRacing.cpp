/*
 * Runs a race in which each car is an obstacle moved apart from the racer who sits in it. The two
 * stay together only because logic() gives the car the same speed as its racer's own behavior,
 * both before and after the panic. The same step also notes whether a spectator fell before the
 * racers, which the achievement needs, and starts the music once. The speeds in the cast rows and
 * the car constants in the header must therefore be changed together.
 */
#include "game/missions/events/Level_StreetRacing.h"

#include <algorithm>

#include "game/behaviors/Behavior_Death_Car.h"
#include "game/behaviors/Behavior_Running_Desperate.h"
#include "game/engine/GameLogic.h"
#include "game/engine/Human.h"
#include "game/engine/ImageManager.h"
#include "game/engine/props/CarStreetRacer.h"
#include "game/engine/props/CarStreetRacerBack.h"
#include "game/missions/story/StoryCast.h"
#include "game/records/RecordsManager.h"
#include "game/support/SoundManager.h"

namespace qm {
namespace {

StoryMissionInfo raceInfo() {
    return {QM_STORY_RECORD_KEY(streetRacing),
            "StreetRacing",
            {"Street Racing", "Fast Friends",
             "These guys are promoting illegal races on public roads without punishment. Now you are in the right "
             "place and right time to stop it.",
             "Eliminate the racers.", "Black flag for them!", "We can't miss this opportunity.",
             "Kill an innocent before killing them"},
            2700,
            5400};
}

constexpr int32_t kRacerStyle = 26;
constexpr float kSpectatorY = -1.0f;

// The fields left out keep their defaults, so a spectator is not marked as a target here. The
// lambda captures x by value because it is called later, from StoryCast::build.
StoryCastMember spectatorRow(float x) {
    return {.make = [=](const auto&) {
        return Human::standing_RunningDesperateFromToSpeedDirRunDirSize({x, kSpectatorY}, {10, kSpectatorY}, 0.5f,
                                                                        Behavior::East, Behavior::East, 0.26f);
    }};
}

// A racer in his car, and his panic run on foot once a shot has scared him.
struct Racer {
    Point from;
    // Speeds are magnitudes here, with the direction given separately, while the car constants are
    // signed: 0.9 and 1.35 pair with -0.9 and -1.35.
    float speed, runSize, runSpeed, grow;
};
StoryCastMember racerRow(Racer r, bool deathFacesEast) {
    return {.make = [=](const auto&) {
                const Point to{-10, r.from.y};
                auto person = Human::sittingFromOnCarToSpeedDirSize(r.from, to, r.speed, Behavior::West, 0.24f);
                // The run is appended behind the driving and shares its destination, so a scared
                // racer carries on west at the same height.
                person->append_Behavior(
                    Behavior_Running_Desperate::atDirSizeSpeedDestination(Behavior::West, r.runSize, r.runSpeed, to));
                return person;
            },
            .style = kRacerStyle,
            .death = [=](float) {
                // A racer gets the car death in place of a deathMode. The direction is set only
                // when it should face east; otherwise the behavior keeps its own default.
                auto death = std::make_shared<Behavior_Death_Car>();
                if (deathFacesEast) death->setDir(Behavior::East);
                return death;
            },
            .growTarget = r.grow,
            .target = true};
}

// These values index both the cast rows and the people built from them, so they must follow the
// row order. kE is 3, directly after kC.
enum Row : size_t { kA, kB, kC, kE, kRacer1, kRacer2 };

// Counts spectators and racers alike, so the caller has to work out who fell.
int32_t deadCount(const CharacterList& list) {
    return int32_t(std::count_if(list.begin(), list.end(), [](const auto& c) { return !c->isAlive(); }));
}

}  // namespace

Level_StreetRacing::Level_StreetRacing() : form_(raceInfo()) {
    setWind(0);
    setDistance(0);
    const StoryCastMember cast[] = {
        spectatorRow(-0.45f),
        spectatorRow(0),
        spectatorRow(0.6f),
        spectatorRow(1.0f),
        racerRow({{4.6f, -1.25f}, 0.9f, 0.376f, 1.35f, 4.1f}, true),
        racerRow({{5.6f, -1.45f}, 1.1f, 0.4512f, 1.65f, 4.5f}, false),
    };
    // Each car is drawn over its racer; neither stops a shot.
    car1_ = Obstacle::initWithPosSize<props::CarStreetRacerBack>({3.99f, -1.25f}, 2.5f);
    // Each car starts a little ahead of its racer, by 4.6 - 3.99 = 0.61 for the first and 5.6 -
    // 5.17 = 0.43 for the second. Equal speeds keep that gap.
    car2_ = Obstacle::initWithPosSize<props::CarStreetRacer>({5.17f, -1.45f}, 2.0f);
    using P = StoryDrawPlace;
    // The second racer and his car come last, so they are drawn over the first pair when they
    // overtake it.
    const StoryDrawPlace order[] = {P::person(kA),      P::person(kB), P::person(kC),      P::person(kE),
                                    P::person(kRacer1), P::prop(car1_), P::person(kRacer2), P::prop(car2_)};
    const auto people = StoryCast::build(*this, cast, order);
    spectators_ = {people[kA], people[kB], people[kC], people[kE]};
    criminal1_ = people[kRacer1];
    criminal2_ = people[kRacer2];
}

std::vector<std::string> Level_StreetRacing::texturesArray() const {
    using IM = ImageManager;
    return StoryMissionForm::textures(
        {&IM::cafe_night_verde, &IM::cafe_layers_night, StoryMissionForm::kAimTexture, &IM::blood_ground,
         &IM::rocket_explosion, &IM::hurt, &IM::windowFrameNightVision, &IM::dying_fallback, &IM::dying_knees,
         &IM::dying_fallback_sunglasses, &IM::running_desperate, &IM::running_desperate_back, &IM::talking,
         &IM::standing, &IM::jumping_ground, &IM::walking, &IM::CAR_dying});
}

void Level_StreetRacing::drawBackGround() {
    StoryMissionForm::drawSceneQuad(&ImageManager::bind_cafe_night_verde, bg_origin(), bg_size());
}

float Level_StreetRacing::zoom0() { return GameLogic::getGameMode() == 1 ? 1.6f : 1.0f; }

void Level_StreetRacing::logic(double dt) {
    const bool anyDead = deadCount(charactersList()) >= 1;
    // With both racers alive, the dead person must be a spectator. The flag is never cleared, so
    // it still holds when the racers fall later; if a racer falls first, this test can no longer
    // pass.
    if (anyDead && criminal1_->isAlive() && criminal2_->isAlive()) killedInnocentFirst_ = true;
    // Each car races on with its racer, faster once anybody lies dead, and rolls slowly on once he is shot.
    if (criminal1_->isAlive()) {
        // The panic speed equals the racer's runSpeed. A dead racer counts as well, so shooting
        // one makes the other's car speed up.
        car1_->updatePositionVel(dt, anyDead ? kFirstCarPanicSpeed : kFirstCarSpeed);
    } else {
        // This runs on every step after the racer's death, not just on the first.
        car1_->gotShot();
        car1_->updatePositionVel(dt, kShotCarSpeed);
    }
    if (criminal2_->isAlive()) {
        car2_->updatePositionVel(dt, anyDead ? kSecondCarPanicSpeed : kSecondCarSpeed);
    } else {
        car2_->gotShot();
        car2_->updatePositionVel(dt, kShotCarSpeed);
    }
    if (GameLogic::getGameTime() > kMusicAt && !startedSound_) {
        SoundManager::playMusic_Corrida();
        startedSound_ = true;
    }
}

// The race music comes back after a pause once it has started.
void Level_StreetRacing::startSound() {
    if (startedSound_) SoundManager::playMusic_Corrida();
}

// startedSound_ stays set, so startSound() can bring the music back and logic() does not start it
// a second time.
void Level_StreetRacing::stopSound() { SoundManager::stopMusic_Corrida(); }

bool Level_StreetRacing::enemyEscaped() {
    // The racers start far to the right, at x 4.6 and 5.6, where a bounds test could already count
    // them as gone, so nobody can escape while both are right of zero. At racing speed they get
    // there almost together: 4.6 / 0.9 = 5.11 against 5.6 / 1.1 = 5.09.
    if (criminal1_->pos().x > 0 && criminal2_->pos().x > 0) return false;
    return isOutOfBounds(criminal1_) || isOutOfBounds(criminal2_);
}

void Level_StreetRacing::checkAchievement() {
    if (killedInnocentFirst_ && !criminal1_->isAlive() && !criminal2_->isAlive()) provideAchievementReward();
    StoryMissionForm::dismissAchievementViewAfter(timeOfAchievement_);
}

}  // namespace qm
