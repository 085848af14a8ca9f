/*
 * Stages a fixed cast of joggers and walkers from one table. The constructor describes each person
 * as a row, has StoryCast::build turn the rows into people, and then uses the Row names to pick
 * out the criminal, his wife and the passers-by. Those stored pointers are what the escape and
 * achievement tests read later. Nothing is spawned or steered afterwards, since logic is empty, so
 * the table settles who takes part and where they walk and flee.
 */
#include "game/missions/story/Level_Jogging.h"

#include "game/behaviors/Behavior_Death.h"
#include "game/engine/GameLogic.h"
#include "game/engine/Human.h"
#include "game/engine/ImageManager.h"
#include "game/missions/story/StoryCast.h"
#include "game/missions/story/StoryRules.h"
#include "game/records/RecordsManager.h"

namespace qm {
namespace {

StoryMissionInfo joggingInfo() {
    return {QM_STORY_RECORD_KEY(jogging),
            "Jogging",
            {"Time to score", "Ryan Whistle",
             "Do you remember that corrupt referee who robbed your team live on TV when you were younger? I'm sure you "
             "do.",
             "Make your dream come true. He will be jogging with his wife today.", "That's a real penalty!",
             "He is accompanied by his wife...", "Fail mission killing the couple"},
            530,
            1060};
}

constexpr float kSize = 0.4f;
constexpr int32_t kWifeStyle = 14;
constexpr int32_t E = Behavior::East, W = Behavior::West;

// A jogger who, alarmed, turns and runs back the way he came.
std::shared_ptr<Human> jogBack(Point from, Point to, Point runTo, float speed, float runSpeed,
                                            int32_t dir) {
    // Only the jogging direction is passed on, so runTo must lie on the side the jogger came from:
    // one who starts at x = 4 heading west for -10 gets 10 as his run goal.
    return Human::jogging_runningDesperateBackToRunBackToSpeedRunBackSpeedDirSize(from, to, runTo, speed, runSpeed,
                                                                                  dir, kSize);
}

// Unlike jogBack, this takes the run direction separately, so a walker can flee onward or turn
// round. humanC walks and runs east, while humanD walks west and runs east; runTo has to agree
// with runDir in either case.
std::shared_ptr<Human> walker(Point from, Point to, Point runTo, float speed, float runSpeed, int32_t dir,
                                           int32_t runDir) {
    return Human::walking_RunningDesperateFromToToSpeedRunSpeedDirRunDirSize(from, to, runTo, speed, runSpeed, dir,
                                                                             runDir, kSize);
}

// The rows in the order of the characters list.
enum Row : size_t {
    // These values index both the cast table and the people built from it, so a row moved in one
    // place must be moved in the other. Down the table y falls from -0.34 to -0.67, with the
    // couple sharing -0.62.
    kStroller1,
    kStroller2,
    kHumanC,
    kHumanF,
    kWife,
    kCriminal,
    kHumanD,
    kHumanB,
    kHumanE,
    kHumanG,
    kHumanA,
    // Stays last, so that it equals the number of rows and sizes the table. A name added above
    // without its row would leave an empty entry at the end of the array, while a row too many
    // would not compile.
    kRows
};

}  // namespace

Level_Jogging::Level_Jogging() : form_(joggingInfo()) {
    setWind(0);
    setDistance(0);
    const int32_t knees = Behavior_Death::kModeKnees, fallback = Behavior_Death::kModeFallback;
    const StoryCastMember cast[kRows] = {
        {.make = [](const auto&) {
             return Human::walkingStandingWalking_RunningDesperateFromToTo2DirSpeedRunSpeedRunDirSize(
                 {-0.7f, -0.34f}, {1.85f, -0.34f}, {10, -0.54f}, W, 0.3f, 0.71f, E, 0.312f);
         },
         .deathMode = fallback},
        {.make = [](const auto&) {
             return Human::walkingStandingWalking_RunningDesperateFromToTo2DirSpeedRunSpeedRunDirSize(
                 {1.2f, -0.4f}, {-0.9f, -0.4f}, {-10, -0.6f}, E, 0.24f, 0.66f, W, 0.332f);
         },
         .deathMode = fallback},
        {.make = [](const auto&) { return walker({-0.6f, -0.58f}, {10, -0.58f}, {10, -0.58f}, 0.3f, 1.0f, E, E); },
         .deathMode = knees},
        {.make = [](const auto&) { return jogBack({4, -0.6f}, {-10, -0.6f}, {10, -0.6f}, 0.511f, 0.8f, W); },
         .deathMode = knees},
        // She runs on east when alarmed; her stride is a little behind his.
        {.make = [](const auto&) {
             // She starts at -2.6 and he at -2.59, on the same y and at the same 0.49, so the two
             // stay side by side while they jog. Alarmed, she keeps on towards 10 and he turns for
             // -10, both at 0.85, and the couple parts. A change to one jogging speed needs the
             // same change to the other.
             return Human::jogging_runningDesperateToRunBackToSpeedRunBackSpeedDirSize(
                 {-2.6f, -0.62f}, {10, -0.62f}, {10, -0.62f}, 0.49f, 0.85f, E, kSize);
         },
         .style = kWifeStyle,
         .deathMode = fallback,
         .growTarget = 1.2f,
         .drawPhase = 0.3},
        {.make = [](const auto&) { return jogBack({-2.59f, -0.62f}, {10, -0.62f}, {-10, -0.62f}, 0.49f, 0.85f, E); },
         .deathMode = knees,
         .growTarget = 1.5f,
         .target = true},
        {.make = [](const auto&) { return walker({1.4f, -0.63f}, {-10, -0.63f}, {10, -0.63f}, 0.3f, 0.9f, W, E); },
         .deathMode = knees},
        {.make = [](const auto&) { return jogBack({-1.2f, -0.64f}, {10, -0.64f}, {-10, -0.64f}, 0.455f, 0.8f, E); },
         .deathMode = knees},
        {.make = [](const auto&) { return jogBack({2, -0.65f}, {-10, -0.65f}, {10, -0.65f}, 0.56f, 0.9f, W); },
         .deathMode = knees},
        {.make = [](const auto&) { return jogBack({1, -0.66f}, {-10, -0.66f}, {10, -0.66f}, 0.455f, 0.75f, W); },
         .deathMode = knees},
        {.make = [](const auto&) { return jogBack({-3.5f, -0.67f}, {10, -0.67f}, {-10, -0.67f}, 0.63f, 1.2f, E); },
         .deathMode = knees},
    };
    const auto people = StoryCast::build(*this, cast);
    // This relies on build returning the people in row order.
    criminal_ = people[kCriminal];
    wife_ = people[kWife];
    // The rows are named one by one because passersBy_ has an order of its own: humanA is the last
    // row of the table, index 10, yet comes first here.
    for (size_t row : {kHumanA, kHumanB, kHumanC, kHumanD, kHumanE, kHumanF, kHumanG, kStroller1, kStroller2})
        passersBy_.push_back(people[row]);
}

std::vector<std::string> Level_Jogging::texturesArray() const {
    using IM = ImageManager;
    return StoryMissionForm::textures(
        {&IM::park, &IM::park_layers, StoryMissionForm::kAimTexture, &IM::blood_ground, &IM::rocket_explosion,
         &IM::hurt, &IM::windowFrame, &IM::walking, &IM::standing, &IM::running_desperate,
         &IM::running_desperate_back, &IM::dying_fallback, &IM::dying_knees, &IM::dying_fallback_woman,
         &IM::running_desperate_woman, &IM::jogging, &IM::Woman_jogging});
}

void Level_Jogging::drawBackGround() {
    StoryMissionForm::drawSceneQuad(&ImageManager::bind_park, bg_origin(), bg_size());
}

void Level_Jogging::drawMasks() {
    // Uses the same origin and size as the park itself, so that the layers line up with the
    // picture beneath.
    StoryMissionForm::drawSceneQuad(&ImageManager::bind_park_layers, bg_origin(), bg_size());
}

float Level_Jogging::zoom0() { return GameLogic::getGameMode() == 1 ? 1.2f : 1.0f; }

// The couple starts far to the west, near -2.6. Without the delay, a start outside the bounds
// would count as an escape at the first check.
bool Level_Jogging::enemyEscaped() { return StoryRules::outOfBoundsAfter(*this, criminal_, kEscapeAfter); }

void Level_Jogging::checkAchievement() {
    // Both must be dead, so neither the referee nor his wife alone is enough. The view's dismissal
    // below is called whether or not the reward was given.
    if (StoryRules::allDead({criminal_, wife_})) provideAchievementReward();
    StoryMissionForm::dismissAchievementViewAfter(timeOfAchievement_);
}

}  // namespace qm
