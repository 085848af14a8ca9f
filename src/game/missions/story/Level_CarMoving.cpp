/*
 * Stages a street scene in which a driver and his car cross from right to left past six
 * bystanders, and judges how it ends. The constructor lists the people in a cast table, passes it
 * with a draw order to StoryCast::build(), and keeps the driver, the bystanders and the car as
 * members. From then on logic() steers the car by the driver's state, and enemyEscaped() and
 * checkAchievement() decide from the same characters.
 */
#include "game/missions/story/Level_CarMoving.h"

#include <algorithm>

#include "game/behaviors/Behavior_Death_Car.h"
#include "game/engine/GameLogic.h"
#include "game/engine/Human.h"
#include "game/engine/ImageManager.h"
#include "game/engine/props/CarWithStickInside.h"
#include "game/missions/story/StoryCast.h"
#include "game/missions/story/StoryRules.h"
#include "game/records/RecordsManager.h"

namespace qm {
namespace {

// "Fast & Furious" is a film's title: the mission has a name of its own.
StoryMissionInfo carMovingInfo() {
    // The tip speaks of 2 innocents, the number held in kAchievementDead; change the two together.
    return {QM_STORY_RECORD_KEY(carMoving),
            "CarMoving",
            {"Swift & Savage", "Speedy Scott", "Drunk driving is very dangerous. Make the world a safer place.",
             "Eliminate the threat.", "You definitely deserve a reward.", "Aim for the driver!",
             "Fail mission killing 2 innocents."},
            400,
            800};
}

constexpr float kStreetY = -0.3f, kSize = 0.4f;

// The lambda captures by value because it is called after this function has returned. dir is his
// facing while he stands, runDir while he runs: the row at x = -0.6 faces West, then flees East to
// x = 10.
StoryCastMember standerRow(float x, Point runTo, float runSpeed, int32_t dir, int32_t runDir) {
    return {.make = [=](const auto&) {
        return Human::standing_RunningDesperateFromToSpeedDirRunDirSize({x, kStreetY}, runTo, runSpeed, dir, runDir,
                                                                        kSize);
    }};
}
StoryCastMember talkerRow(float x, Point runTo, float runSpeed, int32_t dir, int32_t runDir) {
    return {.make = [=](const auto&) {
        return Human::talking_RunningDesperateFromToSpeedDirRunDirSize({x, kStreetY}, runTo, runSpeed, dir, runDir,
                                                                       kSize);
    }};
}
// Takes two destinations: `to` ends the stroll and runTo the flight. speed covers only the stroll,
// the flight being fixed at 0.9. The first walker strolls East towards x = 2 but flees West
// towards x = -10.
StoryCastMember walkerRow(float from, float to, Point runTo, float speed, int32_t dir, int32_t runDir) {
    return {.make = [=](const auto&) {
        return Human::walking_RunningDesperateFromToToSpeedRunSpeedDirRunDirSize(
            {from, kStreetY}, {to, kStreetY}, runTo, speed, 0.9f, dir, runDir, kSize);
    }};
}

// Indexes the cast table and the people built from it, so the names must keep the order of the
// rows. A row inserted without a name here would shift driver_ and the bystanders.
enum Row : size_t { kA, kB, kC, kD, kE, kF, kG };

}  // namespace

Level_CarMoving::Level_CarMoving() : form_(carMovingInfo()) {
    setWind(0);
    setDistance(0);
    constexpr int32_t E = Behavior::East, W = Behavior::West;
    const StoryCastMember cast[] = {
        standerRow(-0.6f, {10, kStreetY}, 0.5f, W, E),
        talkerRow(0, {-10, kStreetY}, 0.5f, E, W),
        talkerRow(0.2f, {-10, kStreetY}, 0.45f, W, W),
        {.make = [](const auto&) {
             // The speed is the positive 0.9, as the two points already lead him left, while the
             // car takes the signed -0.9 in logic(). The equal pace keeps the car 0.1 to his
             // right, from 3.7 against 3.6 at the start.
             return Human::sittingFromOnCarToSpeedDirSize({3.6f, -0.65f}, {-10, -0.65f}, -kCarSpeed, Behavior::West,
                                                          0.4f);
         },
         .death = [](float) {
             auto death = std::make_shared<Behavior_Death_Car>();
             death->setDir(Behavior::East);
             return death;
         },
         .growTarget = 2.5f,
         .target = true},
        walkerRow(-1.4f, 2, {-10, kStreetY}, 0.29f, E, W),
        walkerRow(0, -5, {10, kStreetY}, 0.25f, W, E),
        walkerRow(1.6f, -2, {-10, kStreetY}, 0.33f, W, W),
    };
    // The car body is drawn over its driver.
    car_ = Obstacle::initWithPosSize<props::CarWithStickInside>({3.7f, -0.65f}, 1.2f);
    using P = StoryDrawPlace;
    // car_ has to be set before this table, which takes the pointer.
    const StoryDrawPlace order[] = {P::person(kA), P::person(kB), P::person(kC), P::person(kD),
                                    P::person(kE), P::person(kF), P::person(kG), P::prop(car_)};
    const auto people = StoryCast::build(*this, cast, order);
    driver_ = people[kD];
    bystanders_ = {people[kA], people[kB], people[kC], people[kE], people[kF], people[kG]};
}

std::vector<std::string> Level_CarMoving::texturesArray() const {
    using IM = ImageManager;
    return StoryMissionForm::textures(
        {&IM::cafe, &IM::cafe_layers, StoryMissionForm::kAimTexture, &IM::blood_ground, &IM::rocket_explosion,
         &IM::hurt, &IM::windowFrame, &IM::dying_fallback, &IM::dying_knees, &IM::dying_fallback_sunglasses,
         &IM::running_desperate, &IM::running_desperate_back, &IM::talking, &IM::standing, &IM::jumping_ground,
         &IM::walking, &IM::CAR_dying});
}

void Level_CarMoving::drawBackGround() {
    StoryMissionForm::drawSceneQuad(&ImageManager::bind_cafe, bg_origin(), bg_size());
}

float Level_CarMoving::zoom0() { return GameLogic::getGameMode() == 1 ? 1.6f : 1.0f; }

// The car keeps pace with its driver; once he is shot it stands, with blood on its window.
void Level_CarMoving::logic(double dt) {
    // The else branch runs on every step after his death, so gotShot() is called repeatedly.
    if (driver_->isAlive())
        car_->updatePositionVel(dt, kCarSpeed);
    else
        car_->gotShot();
}

// He starts at x = 3.6, on the side he enters from, so being out of bounds counts only once x is 0
// or less.
bool Level_CarMoving::enemyEscaped() { return !(driver_->pos().x > 0) && isOutOfBounds(driver_); }

void Level_CarMoving::checkAchievement() {
    const auto dead = int32_t(std::count_if(charactersList().begin(), charactersList().end(),
                                            [](const auto& c) { return !c->isAlive(); }));
    // The driver is in the count too. Driver and one bystander dead make 2 and pay nothing; two
    // bystanders dead with the driver alive pay, and so do any three.
    if (dead > kAchievementDead || (dead == kAchievementDead && driver_->isAlive())) provideAchievementReward();
    StoryMissionForm::dismissAchievementViewAfter(timeOfAchievement_);
}

}  // namespace qm
