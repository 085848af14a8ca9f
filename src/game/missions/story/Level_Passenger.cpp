/*
 * Runs a station scene by the game clock: trains are built up front, while the target and one
 * passenger are created only when their moment comes. The constructor sets the waiting people and
 * the draw order; logic then moves the trains, adds the arrivals and removes those who board.
 * Because criminal_, passengerB_ and passengerC_ can be null during play, the code that uses them
 * tests the pointer first. The result comes from the kill list, from an escape out of bounds, or
 * from the target outliving the last time limit.
 */
#include "game/missions/story/Level_Passenger.h"

#include "game/behaviors/Behavior_Death.h"
#include "game/engine/GameLogic.h"
#include "game/engine/Human.h"
#include "game/engine/ImageManager.h"
#include "game/engine/props/Platform.h"
#include "game/engine/props/Post_Train.h"
#include "game/engine/props/Train.h"
#include "game/engine/props/TrainLight.h"
#include "game/missions/story/StoryCast.h"
#include "game/missions/story/StoryRules.h"
#include "game/records/RecordsManager.h"

namespace qm {
namespace {

StoryMissionInfo passengerInfo() {
    // The pairs of number and text are looked up by result code: 15 is the code logic sets when
    // the target is still alive at the end.
    return {QM_STORY_RECORD_KEY(passenger),
            "Passenger",
            {"Next station",
             "Thomas",
             "He travels from city to city recruiting poor people to work for his company. But its all a scheme to "
             "steal their organs and sell them on the black market.",
             "Eliminate Thomas. He will get off the 1st train and get on the 4th.",
             "Fantastic!",
             "He gets off the 1st and gets on the 4th.",
             "Kill him and an innocent",
             {{1, "Fantastic!"}, {15, "Don't let him escape agent!"}}},
            5400,
            5400};
}

constexpr float kPlatformY = -0.928f, kSize = 0.4f;
constexpr int32_t kCowboyStyle = 6, kSuitcaseStyle = 10;
constexpr int32_t E = Behavior::East, W = Behavior::West;
// One start per train, read by the train's index, so this needs at least as many entries as
// trains_ has. The starts lie 9 apart and all trains share the same speed and stop, so they come
// in one after another.
constexpr float kTrainStarts[] = {5, 14, 23, 32};

// Off the train, a slow walk along the platform; alarmed, a run east.
std::shared_ptr<Human> arrival(float fromX, float toX, float runSpeed, int32_t dir, int32_t style) {
    // He is made outside StoryCast::build, so the style, ground blood and death mode that a cast
    // row would carry are set by hand below.
    auto person = Human::walking_RunningDesperateFromToToSpeedRunSpeedDirRunDirSize(
        {fromX, kPlatformY}, {toX, kPlatformY}, {10, kPlatformY}, 0.08f, runSpeed, dir, E, kSize);
    person->setStyle(style);
    StoryRules::setGroundBlood(person, false);
    // The cast gives null when the death behaviour is of another type; the mode is then left as it
    // was.
    if (auto death = std::dynamic_pointer_cast<Behavior_Death>(person->deathBehavior()))
        death->setMode(Behavior_Death::kModeFallback);
    return person;
}

}  // namespace

Level_Passenger::Level_Passenger() : form_(passengerInfo()) {
    setWind(0);
    setDistance(0);
    // Makes a cast row for somebody who stands at x and, when alarmed, runs east towards x 10.
    // Both values are captured by copy, since make runs after the lambda's parameters are gone.
    const auto waiting = [](float x, float runSpeed) {
        return StoryCastMember{.make = [x, runSpeed](const auto&) {
                                   return Human::standing_RunningDesperateFromToSpeedDirRunDirSize(
                                       {x, kPlatformY}, {10, kPlatformY}, runSpeed, E, E, kSize);
                               },
                               .deathMode = Behavior_Death::kModeKnees,
                               .groundBlood = false};
    };
    const StoryCastMember cast[] = {waiting(0.35f, 0.95f), waiting(-0.25f, 1.05f)};
    // Draw order from back to front: first the two waiting people by their cast index, then the
    // trains, then the fixed props.
    std::vector<StoryDrawPlace> order{StoryDrawPlace::person(0), StoryDrawPlace::person(1)};
    // The trains run in front of everybody on the platform: one standing there stops a shot.
    for (size_t i = 0; i < trains_.size(); ++i) {
        // The level keeps its own pointer to each train besides the one in the draw order, because
        // logic has to move them.
        trains_[i] = props::Train::initWithPosSizeTargetDPosTargetWidthTargetHeightStopDestSpeed(
            {kTrainStarts[i], -0.69f}, 4.4f, {0, -0.15f}, 4.3f, 0.7f, {0, -0.69f}, {-4, -0.69f}, 0.5f);
        order.push_back(StoryDrawPlace::prop(trains_[i]));
    }
    order.push_back(StoryDrawPlace::prop(Obstacle::initWithPosSize<props::Post_Train>({1.51f, -0.457f}, 0.52f)));
    order.push_back(StoryDrawPlace::prop(Obstacle::initWithPosSize<props::Platform>({-1.45f, -1.25f}, 0.85f)));
    order.push_back(StoryDrawPlace::prop(Obstacle::initWithPosSize<props::TrainLight>({-0.72f, -0.8f}, 0.27f)));
    const auto people = StoryCast::build(*this, cast, order);
    passengerA_ = people[0];
    passengerB_ = people[1];
}

std::vector<std::string> Level_Passenger::texturesArray() const {
    using IM = ImageManager;
    return StoryMissionForm::textures(
        {&IM::train, &IM::train_layers, StoryMissionForm::kAimTexture, &IM::blood_ground, &IM::rocket_explosion,
         &IM::hurt, &IM::windowFrame, &IM::dying_knees, &IM::standing, &IM::running_desperate, &IM::walking_country,
         &IM::dying_fallback_country, &IM::running_desperate_country, &IM::walking_suitcase,
         &IM::dying_fallback_suitcase, &IM::running_desperate_back_suitcase});
}

void Level_Passenger::drawBackGround() {
    StoryMissionForm::drawSceneQuad(&ImageManager::bind_train, bg_origin(), bg_size());
}

float Level_Passenger::zoom0() { return GameLogic::getGameMode() == 1 ? 1.2f : 1.0f; }

void Level_Passenger::logic(double dt) {
    // Moved on each call, outside the time windows below, so the trains keep running whatever the
    // people do.
    for (const auto& train : trains_) train->updatePositionForLine(dt);
    const double t = GameLogic::getGameTime();
    // Both ends are excluded, so at exactly 12.0 nobody arrives and nobody boards. The tests
    // inside make each arrival happen once, although the window spans many calls.
    if (t > kArrivalFrom && t < kArrivalTo) {
        // Drawn behind everybody, so behind the trains too.
        if (!criminal_) {
            criminal_ = arrival(-0.75f, 10, 1.0f, E, kCowboyStyle);
            addCriminalAtIndex(criminal_, 0);
        }
        // C needs a flag where the target needs only his pointer: boarding sets passengerC_ back
        // to null, so null alone could not tell "not yet here" from "already gone".
        if (!passengerCArrived_) {
            passengerC_ = arrival(0.9f, -10, 1.1f, W, kSuitcaseStyle);
            addCharacterAtIndex(passengerC_, 0);
            passengerCArrived_ = true;
        }
    }
    // Boarding: the passenger leaves the mission, and nothing reads him again.
    const auto board = [this](std::shared_ptr<Human>& passenger) {
        // The pointer is taken by reference, so the reset below clears the member itself and later
        // calls in the same window stop here.
        if (!passenger) return;
        removeCharacter(passenger);
        passenger.reset();
    };
    if (t > kBoardingBFrom && t < kBoardingBTo) board(passengerB_);
    if (t > kBoardingCFrom && t < kBoardingCTo) board(passengerC_);
    // At 27.5, for example, a living target gives result 15; a dead one, or one who never came,
    // leaves the result alone.
    if (t > kGoneAfter && criminal_ && criminal_->isAlive()) setGameResult(15);
}

bool Level_Passenger::killListDone() { return criminal_ && Level::killListDone(); }

// The pointer is tested first so that no null reaches isOutOfBounds before he arrives. His walk
// and his run both head for x 10.
bool Level_Passenger::enemyEscaped() { return criminal_ && isOutOfBounds(criminal_); }

void Level_Passenger::checkAchievement() {
    // Code 1 is the win, so a higher code with the target dead means the mission ended another
    // way, such as 8, the code Level_Osmark words as the death of an innocent.
    if (myResult > 1 && criminal_ && !criminal_->isAlive()) provideAchievementReward();
    StoryMissionForm::dismissAchievementViewAfter(timeOfAchievement_);
}

}  // namespace qm
