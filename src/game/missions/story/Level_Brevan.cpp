/*
 * Stages a timed night scene in which a car drives in, stands and leaves while a fan walks up to
 * shoot a musician. The constructor builds six people and the car; the musician and his wife exist
 * from the start but are hidden and cannot be hit. logic then works from game time alone: it moves
 * the car outside its standing period, reveals the couple a second after the stop and makes the
 * wife react once the musician is dead. stopTime_ ties these together, as it also places the wife
 * and limits the achievement.
 */
#include "game/missions/story/Level_Brevan.h"

#include <algorithm>

#include "game/behaviors/Behavior_Death.h"
#include "game/engine/GameLogic.h"
#include "game/engine/Human.h"
#include "game/engine/ImageManager.h"
#include "game/engine/props/Car.h"
#include "game/missions/story/StoryCast.h"
#include "game/records/RecordsManager.h"
#include "platform/Graphics.h"

namespace qm {
namespace {

// The song, the musician, the evening and the city are our own.
StoryMissionInfo brevanInfo() {
    return {QM_STORY_RECORD_KEY(brevan),
            "Brevan",
            {"Harbour Lights", "Jonah Brevan",
             "November 14, 1979, Port Halvey. Coming back after several hours in the studio, Jonah Brevan and his "
             "wife meet again a fan who had asked him for an autograph earlier that day.",
             "Save Brevan!", "You saved the day!", "Be strategic.", "Kill 2 innocents before the car arrives"},
            700,
            1410};
}

constexpr int32_t kMusicianStyle = 20;
constexpr float kGrowth = 1.1f;

// Describes someone who walks from one point to another and, alarmed, runs to runTo. One dir
// serves both walking and running, so runTo must lie ahead of him. The lambda copies the arguments
// because it is called after this function has returned.
StoryCastMember walkerRow(Point from, Point to, Point runTo, float speed, float runSpeed, int32_t dir, float size) {
    return {.make = [=](const auto&) {
                return Human::walking_RunningDesperateFromToToSpeedRunSpeedDirRunDirSize(from, to, runTo, speed,
                                                                                        runSpeed, dir, dir, size);
            },
            .deathMode = Behavior_Death::kModeKnees};
}

// These values index both the cast array and the people built from it, so they must follow the
// order of the cast rows. The fan, for instance, is row 3.
enum Row : size_t { kMusician, kWife, kInnocentA, kFan, kInnocentB, kInnocentC };

}  // namespace

Level_Brevan::Level_Brevan() : form_(brevanInfo()) {
    setWind(0);
    setDistance(0);
    constexpr int32_t E = Behavior::East, W = Behavior::West;
    // The couple walk from the car from the start, unseen: invisible and, so
    // that no shot at the empty pavement can find them, invulnerable too.
    StoryCastMember musician = walkerRow({0.705f, -1.08f}, {-10, -1.08f}, {-10, -1.08f}, 0.09f, 0.43f, W, 0.34f);
    musician.style = kMusicianStyle;
    musician.deathMode = Behavior_Death::kModeFallback;
    musician.groundBlood = true;
    musician.invisible = musician.invulnerable = true;
    // She starts at 0.13 * 4.5 = 0.585, which is 0.12 ahead of the musician as they walk west.
    // stopTime_ can be read here because its in-class value is set before the constructor body
    // runs.
    StoryCastMember wife =
        walkerRow({0.13f * stopTime_, -1.08f}, {-10, -1.08f}, {-10, -1.08f}, 0.09f, 0.54f, W, 0.34f);
    wife.groundBlood = true;
    wife.invisible = wife.invulnerable = true;
    // The musician has to come before the fan, whose maker looks him up in the people already
    // built.
    const StoryCastMember cast[] = {
        musician,
        wife,
        walkerRow({0.15f, -1.01f}, {-10, -1.01f}, {-10, -1.01f}, 0.14f, 0.6f, W, 0.34f),
        // He walks up to the musician and shoots him; the kill list grows him once more.
        {.make = [](const StoryCastMember::People& above) {
             return Human::walkingShootingStandingToSpeedDirSizeVictim({-4.8f, -1.03f}, {-1.4f, -1.03f}, 0.25f, E,
                                                                      0.36f, above.at(kMusician));
         },
         .deathMode = Behavior_Death::kModeKnees,
         .growTarget = kGrowth * kGrowth,
         .blockReaction = true,
         .target = true},
        walkerRow({-3.0f, -0.99f}, {5, -0.99f}, {10, -0.99f}, 0.3f, 0.6f, E, 0.36f),
        walkerRow({0.6f, -1.03f}, {-10, -1.03f}, {-10, -1.03f}, 0.16f, 0.55f, W, 0.36f),
    };
    // The car is drawn over them but stops no shot.
    carArriving_ = Obstacle::initWithPosSize<props::Car>({3, -1.03f}, 1.1f);
    using P = StoryDrawPlace;
    // The car must exist before this list is made, since its entry takes the pointer held at that
    // moment.
    const StoryDrawPlace order[] = {P::person(kMusician), P::person(kWife), P::person(kInnocentA), P::person(kFan),
                                    P::person(kInnocentB), P::person(kInnocentC), P::prop(carArriving_)};
    const auto people = StoryCast::build(*this, cast, order);
    musician_ = people[kMusician];
    wife_ = people[kWife];
    executorA_ = people[kFan];
    // The fan's row lies between A and B, so innocents 0, 1 and 2 are rows 2, 4 and 5.
    innocents_ = {people[kInnocentA], people[kInnocentB], people[kInnocentC]};
}

std::vector<std::string> Level_Brevan::texturesArray() const {
    using IM = ImageManager;
    return StoryMissionForm::textures(
        {&IM::stairs_night, &IM::stairs_night_layer, StoryMissionForm::kAimTexture, &IM::blood_ground,
         &IM::rocket_explosion, &IM::hurt, &IM::windowFrame, &IM::running_desperate, &IM::dying_knees,
         &IM::cafe_layers, &IM::walking, &IM::standing, &IM::talking_irritated_B, &IM::walking_brevan,
         &IM::dying_fallback_brevan, &IM::running_desperate_brevan});
}

void Level_Brevan::drawBackGround() {
    const Point o = bg_origin();
    StoryMissionForm::drawSceneQuad(&ImageManager::bind_stairs_night, o, bg_size());
    StoryMissionForm::drawSceneQuad(&ImageManager::bind_stairs_night_layer, {o.x, o.y + 0.08f}, bg_size());
}

// The plain frame, its inner copy 0.01 to the right and 0.03 narrower.
void Level_Brevan::drawWindowFrame() { drawWindowFrameTinted(Color{1, 1, 1, 1}, 0.01f, 0.03f); }

float Level_Brevan::zoom0() { return GameLogic::getGameMode() == 1 ? 1.0f : 1.2f; }

void Level_Brevan::logic(double dt) {
    const double t = GameLogic::getGameTime();
    // The car moves until 4.5 seconds, stands until 8.5 and then drives on at the same velocity.
    // At -0.7 for 4.5 seconds it covers about 3.15, from x 3 to about -0.15. A later stop
    // therefore also moves the place where it stands.
    if (t < stopTime_ || t > stopTime_ + kStanding) carArriving_->updatePositionVelXVelY(dt, kCarVx, kCarVy);
    // From 5.5 seconds on, while the car is still standing, the couple can be seen and hit.
    if (t > stopTime_ + kCoupleAfterStop) {
        for (const auto& person : {musician_, wife_}) {
            // Being visible marks a person as already revealed, so both flags are cleared just
            // once for each. They must change together, or someone unseen could be shot.
            if (!person->invisible()) continue;
            person->setInvisible(false);
            person->setInvunerable(false);
        }
    }
    // This repeats on each call after his death, whoever caused it.
    if (!musician_->isAlive()) wife_->react();
}

void Level_Brevan::checkAchievement() {
    const auto dead = int32_t(std::count_if(charactersList().begin(), charactersList().end(),
                                            [](const auto& c) { return !c->isAlive(); }));
    // The clock is read when this is called, so a call at 4.5 seconds or later gives no reward.
    // The dismissal below runs either way.
    if (dead >= kAchievementDead && GameLogic::getGameTime() < stopTime_) provideAchievementReward();
    StoryMissionForm::dismissAchievementViewAfter(timeOfAchievement_);
}

}  // namespace qm
