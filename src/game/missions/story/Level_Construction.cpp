/*
 * Fills three levels of a building site with walkers and talkers, hides the boss among them and
 * sends an innocent runner along the top. Two helpers produce most rows of the cast table, and the
 * constructor adjusts a few of them before StoryCast::build() turns the table into people. Of
 * these only the boss and the runner are kept: the boss drives the aiming marker and the escape
 * test, the runner the achievement.
 */
#include "game/missions/story/Level_Construction.h"

#include "game/behaviors/Behavior_Death.h"
#include "game/engine/GameLogic.h"
#include "game/engine/Human.h"
#include "game/engine/ImageManager.h"
#include "game/missions/story/StoryAids.h"
#include "game/missions/story/StoryCast.h"
#include "game/missions/story/StoryRules.h"
#include "game/records/RecordsManager.h"

namespace qm {
namespace {

StoryMissionInfo constructionInfo() {
    // The last pair ties a comment to result code 8; commentForGameResult() fetches it through the
    // form.
    return {QM_STORY_RECORD_KEY(construction),
            "Construction",
            {"Don't judge a book...",
             "Mr. Mess",
             "In a group invasion there is always a mastermind. You just have to discover who it is!",
             "Kill the boss!",
             "Bang on!",
             "Let's look for the boss here",
             "Kill the subject who's running on the upper level",
             {{8, "...by its cover"}}},
            2810,
            2810};
}

constexpr float kSize = 0.4f;
constexpr float kRunSpeed = 1.0f;

// The facing of the flight follows from the sign of runTo.x: -10 gives West, 10 gives East, and 0
// would also give East. The sign is not relative to where he stands, so this holds only while the
// run targets lie outside the crowd on either side.
StoryCastMember walker(Point from, Point to, float speed, int32_t dir, Point runTo) {
    return {.make = [=](const auto&) { return Human::walkingFromToSpeedDirSize(from, to, speed, dir, kSize); },
            .deathMode = Behavior_Death::kModeFallback,
            .reactionRun = StoryCastMember::Run{runTo, kRunSpeed, runTo.x < 0 ? Behavior::West : Behavior::East}};
}

// Flees by the same rule as walker(), so a change to the reaction belongs in both.
StoryCastMember talker(Point at, int32_t dir, Point runTo) {
    return {.make = [=](const auto&) { return Human::talkingAtPosDirSize(at, dir, kSize); },
            .deathMode = Behavior_Death::kModeFallback,
            .reactionRun = StoryCastMember::Run{runTo, kRunSpeed, runTo.x < 0 ? Behavior::West : Behavior::East}};
}

}  // namespace

Level_Construction::Level_Construction() : form_(constructionInfo()) {
    setWind(-30);
    setDistance(500);
    // The boss walks on to x = 5, while the other walkers' routes end at 1.95 or -1.95. Each route
    // and its flight share one y, which keeps a person on his own level.
    StoryCastMember boss = walker({-1.8f, -0.64f}, {5, -0.64f}, 0.25f, Behavior::East, {-10, -0.64f});
    boss.style = 10;
    boss.growTarget = 1.5f;
    boss.target = true;
    StoryCastMember humanB = walker({-1.9f, -0.16f}, {1.95f, -0.16f}, 0.27f, Behavior::East, {10, -0.16f});
    humanB.style = 14;
    humanB.growTarget = 1.1f;
    // The table copies boss and humanB, so their style, growth and target mark must be set above
    // it.
    const StoryCastMember cast[] = {
        boss,
        talker({0, -0.16f}, Behavior::West, {-10, -0.16f}),
        humanB,
        walker({1.9f, -0.16f}, {-1.95f, -0.16f}, 0.32f, Behavior::West, {-10, -0.16f}),
        talker({-0.2f, -0.16f}, Behavior::East, {10, -0.16f}),
        walker({-1.7f, 0.55f}, {1.95f, 0.55f}, 0.27f, Behavior::East, {10, 0.55f}),
        walker({1.9f, -0.64f}, {-1.95f, -0.64f}, 0.32f, Behavior::West, {-10, -0.64f}),
        {.make = [](const auto&) {
             // He is running from the start and has no reactionRun.
             return Human::runningDesperateForthFromToSpeedDirSize({3, 0.55f}, {-3, 0.55f}, 1.0f, Behavior::West,
                                                                   kSize);
         },
         .deathMode = Behavior_Death::kModeFallback,
         .groundBlood = false},
    };
    const auto people = StoryCast::build(*this, cast);
    // These are positions in the cast table, boss first and runner eighth; reordering the rows
    // means changing them.
    criminal_ = people[0];
    suspect_ = people[7];
}

std::vector<std::string> Level_Construction::texturesArray() const {
    using IM = ImageManager;
    return StoryMissionForm::textures(
        {&IM::construction, &IM::construction_layers, StoryMissionForm::kAimTexture, &IM::blood_ground,
         &IM::rocket_explosion, &IM::hurt, &IM::windowFrame, &IM::dying_fallback, &IM::walking,
         &IM::running_desperate, &IM::talking, &IM::dying_fallback_suitcase, &IM::walking_suitcase,
         &IM::running_desperate_back_suitcase, &IM::walking_woman, &IM::dying_fallback_woman,
         &IM::running_desperate_woman});
}

void Level_Construction::drawBackGround() {
    StoryMissionForm::drawSceneQuad(&ImageManager::bind_construction, bg_origin(), bg_size());
}

void Level_Construction::drawMasks() {
    // Uses the same origin and size as the background, so that the layers line up with it.
    StoryMissionForm::drawSceneQuad(&ImageManager::bind_construction_layers, bg_origin(), bg_size());
}

void Level_Construction::drawWindDistanceHelper() { StoryAids::drawAimingMarker(*this, kMarkerDelay, criminal_); }

float Level_Construction::zoom0() { return GameLogic::getGameMode() == 1 ? 1.3f : 1.0f; }

// Only the boss is tested; the others may leave the scene without counting as an escape.
bool Level_Construction::enemyEscaped() { return StoryRules::outOfBoundsAfter(*this, criminal_, kEscapeAfter); }

void Level_Construction::checkAchievement() {
    // Looks at the runner alone, whatever has become of the boss.
    if (!suspect_->isAlive()) provideAchievementReward();
    StoryMissionForm::dismissAchievementViewAfter(timeOfAchievement_);
}

}  // namespace qm
