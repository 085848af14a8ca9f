/*
 * Builds five missions whose wind swings back and forth with game time, each with its own scene,
 * cast, escape rule and achievement. The constructors pass their texts and wind cycle to
 * WindChangingLevel, then build the cast and keep the people that later checks ask about. From
 * then on logic sets the wind from the game time until myResult leaves 0. The wind therefore stays
 * as it was when the result fell, and the achievement checks of the station and the bridge read
 * that frozen value.
 */
#include "game/missions/events/WindChangingMissions.h"

#include <cmath>

#include "game/behaviors/Behavior_Death.h"
#include "game/engine/GameLogic.h"
#include "game/engine/GameScreen.h"
#include "game/engine/Human.h"
#include "game/engine/ImageManager.h"
#include "game/engine/Obstacle.h"
#include "game/engine/props/Post_Train.h"
#include "game/missions/story/StoryCast.h"
#include "game/missions/story/StoryRules.h"
#include "game/records/RecordsManager.h"

namespace qm {
namespace {

// Used for both reward fields in info, so a change here moves the two together for all five
// missions.
constexpr int32_t kReward = 3600;
using IM = ImageManager;
constexpr auto kScope = StoryMissionForm::kAimTexture;

StoryMissionInfo info(StoryRecordKey key, const char* word, StoryTexts texts) {
    return {key, word, std::move(texts), kReward, kReward};
}

void showWind() { GameLogic::gameScreen().updateWindAndDistanceLabels(); }

// Only game mode 1 uses the scene's own zoom; every other mode starts at 1.0.
float zoomFor(float tilted) { return GameLogic::getGameMode() == 1 ? tilted : 1.0f; }

}  // namespace

// The wind is a triangle wave: it moves from offset by gain a second for half a period, then
// returns the same way. With period 20, half 10, gain 4 and offset -20, time 13.5 gives c = 13.5,
// folded to 6.5, and a wind of 4 * 6.5 - 20 = 6. Time 33.5 has one full period taken off and gives
// 6 again.
float PeriodicWind::at(double gameTime) const {
    const float seconds = float(std::trunc(gameTime));
    const float n = std::trunc(seconds / period);
    // The fraction of the second is kept here, so the wind glides instead of stepping once a
    // second.
    float c = float(gameTime - double(n * period));
    // Folds the second half of the period back onto the first; without it the wind would jump back
    // to offset at the end of each period.
    if (c > half) c = period - c;
    return gain * c + offset;
}

void PeriodicWind::apply(Level& level, double gameTime) const {
    // Once there is a result the wind is left alone, so checkAchievement sees the wind of the
    // deciding moment, and a value set after the result is not overwritten. The labels are
    // refreshed either way.
    if (level.myResult == 0) level.setWind(at(gameTime));
    showWind();
}

WindChangingLevel::WindChangingLevel(StoryMissionInfo info, PeriodicWind wind)
    : form_(std::move(info)), wind_(wind) {}

// The frame's time step is ignored: the wind depends on total game time alone, so uneven frames
// cannot make it drift.
void WindChangingLevel::logic(double) { wind_.apply(*this, GameLogic::getGameTime()); }

// --- the station -----------------------------------------------------------

Level_WindChangingTrain::Level_WindChangingTrain()
    : WindChangingLevel(info(QM_STORY_RECORD_KEY(windChangingTrain), "WindChangingTrain",
                             {"Twist in the wind", "Andrew",
                              "This guy is taking stolen products to be sold in a neighboring city. Solve it your way!",
                              "Kill Andrew. Notice the wind is changing!", "You got it really quick...",
                              "Notice the wind is changing", "Kill him when the wind is +15"}),
                        {20, 10, 4, -20}) {
    // A placeholder until the first logic call, which starts the cycle at -20. The wind then
    // climbs to +20 at 10 seconds and is back at -20 at 20 seconds, passing +15 at 8.75 seconds on
    // the way up and at 11.25 on the way down.
    setWind(0);
    setDistance(0);
    // Indices follow the order of this array: person(0) in the draw order and [0] in the build
    // result both mean its first entry.
    const StoryCastMember cast[] = {
        {.make = [](const auto&) {
             return Human::standing_RunningDesperateFromToSpeedDirRunDirSize({-0.15f, -0.928f}, {10.0f, -0.928f}, 1.05f,
                                                                            Behavior::West, Behavior::East, 0.4f);
         },
         .groundBlood = false,
         .target = true},
    };
    // The post stands in front of him but stops no bullet.
    const StoryDrawPlace order[] = {
        StoryDrawPlace::person(0),
        StoryDrawPlace::prop(Obstacle::initWithPosSize<props::Post_Train>({1.31f, -0.57f}, 0.41f)),
    };
    // The cast is built by the constructor because the later checks need the people to exist.
    humanA_ = StoryCast::build(*this, cast, order)[0];
}

std::vector<std::string> Level_WindChangingTrain::texturesArray() const {
    return StoryMissionForm::textures({&IM::train, &IM::train_layers, kScope, &IM::blood_ground, &IM::rocket_explosion,
                                       &IM::hurt, &IM::windowFrame, &IM::dying_fallback, &IM::dying_knees,
                                       &IM::standing, &IM::running_desperate_back});
}

void Level_WindChangingTrain::drawBackGround() {
    StoryMissionForm::drawSceneQuad(&IM::bind_train, bg_origin(), bg_size());
}

// The scene's own zoom of 1.2 applies in game mode 1 only.
float Level_WindChangingTrain::zoom0() { return zoomFor(1.2f); }

bool Level_WindChangingTrain::enemyEscaped() { return StoryRules::anyTargetOutOfBounds(*this); }

void Level_WindChangingTrain::checkAchievement() {
    // The range is half open: a wind equal to kAchievementFrom pays, one equal to kAchievementTo
    // does not. The wind must still be the frozen one, so this test has to come before the reset
    // to 0.
    if (myResult == 1 && wind() >= kAchievementFrom && wind() < kAchievementTo) {
        provideAchievementReward();
        // Paid for: the wind is gone from the HUD.
        setWind(0);
        // The labels show the old wind until they are updated, so this follows the reset.
        showWind();
    }
    // Called whether or not anything was paid, so that a view already showing can still be closed.
    StoryMissionForm::dismissAchievementViewAfter(timeOfAchievement_);
}

// --- the building site -------------------------------------------------------

Level_WindyChanging::Level_WindyChanging()
    : WindChangingLevel(
          info(QM_STORY_RECORD_KEY(windChangingConstruction), "WindChangingConstruction",
               {"Hurry up!", "Larry Late",
                "Mr. Late makes public constructions last longer so he can steal more money.",
                "Kill Larry to show him how quick you work.", "It's done.", "The wind is always increasing.",
                "Kill him in less than 3 seconds"}),
          {60, 30, 4, -40}) {
    // The same value the cycle gives at time 0, so the first logic call causes no jump. The wind
    // climbs from -40 to +80 in the first 30 seconds and falls back in the next 30.
    setWind(-40);
    setDistance(0);
    // He walks east from x = -1.6 but panics to the west, so a missed shot turns him back the way
    // he came, at 0.9 instead of 0.18.
    const StoryCastMember cast[] = {
        {.make = [](const auto&) {
             return Human::walking_RunningDesperateFromToToSpeedRunSpeedDirRunDirSize(
                 {-1.6f, -0.185f}, {10, -0.185f}, {-10, -0.185f}, 0.18f, 0.9f, Behavior::East, Behavior::West, 0.32f);
         },
         .deathMode = Behavior_Death::kModeKnees,
         .wallBlood = true,
         .groundBlood = false,
         .target = true},
    };
    humanA_ = StoryCast::build(*this, cast)[0];
}

std::vector<std::string> Level_WindyChanging::texturesArray() const {
    return StoryMissionForm::textures({&IM::construction, &IM::construction_layers, kScope, &IM::blood_ground,
                                       &IM::rocket_explosion, &IM::hurt, &IM::windowFrame, &IM::dying_knees,
                                       &IM::walking, &IM::running_desperate_back});
}

void Level_WindyChanging::drawBackGround() {
    StoryMissionForm::drawSceneQuad(&IM::bind_construction, bg_origin(), bg_size());
}

// The layers are a second quad with the same origin and size as the background; the two must stay
// equal or the picture no longer lines up.
void Level_WindyChanging::drawMasks() {
    StoryMissionForm::drawSceneQuad(&IM::bind_construction_layers, bg_origin(), bg_size());
}

float Level_WindyChanging::zoom0() { return zoomFor(1.7f); }

// Only the bounds count here, with no grace time, so his start at x = -1.6 has to lie inside them.
bool Level_WindyChanging::enemyEscaped() { return isOutOfBounds(humanA_); }

// A second way for the mission to run out, tied to humanA_ and kReactionWindow instead of the
// bounds.
bool Level_WindyChanging::timeHasElapsed() { return StoryRules::reactionWindowElapsed(humanA_, kReactionWindow); }

void Level_WindyChanging::checkAchievement() {
    // The limit is strict, and the time compared is the game time at this check, not the time of
    // the shot.
    if (myResult == 1 && GameLogic::getGameTime() < kAchievementSeconds) provideAchievementReward();
    StoryMissionForm::dismissAchievementViewAfter(timeOfAchievement_);
}

// --- the cafe ------------------------------------------------------------------

namespace {

// Makes the standing man when first is true, otherwise the one who paces between x = -0.45 and
// 0.6. Both panic to the east, and both share the blood, growth and target settings set after the
// branch.
StoryCastMember cafeTarget(bool first) {
    StoryCastMember m;
    if (first) {
        m.make = [](const auto&) {
            return Human::standing_RunningDesperateFromToSpeedDirRunDirSize({0.15f, -0.3f}, {10.0f, -0.3f}, 0.95f,
                                                                           Behavior::West, Behavior::East, 0.36f);
        };
        // Set only for the standing man and his double; the pacing man keeps the default death
        // mode of StoryCastMember.
        m.deathMode = Behavior_Death::kModeKnees;
    } else {
        m.make = [](const auto&) {
            return Human::standingWalkingStandingWalking_RunningDesperateFromToTo2DirSpeedRunSpeedRunDirSize(
                {-0.45f, -0.3f}, {0.6f, -0.3f}, {10, -0.3f}, Behavior::West, 0.15f, 0.9f, Behavior::East, 0.36f);
        };
    }
    m.groundBlood = true;
    m.growTarget = 1.05f;
    m.target = true;
    return m;
}

}  // namespace

Level_WindChangingCafe::Level_WindChangingCafe()
    : WindChangingLevel(
          info(QM_STORY_RECORD_KEY(windChangingCafe), "WindChangingCafe",
               {"Weekly meeting", "Benjamin & Edward",
                "The corrupt mayor and the governor visit this cafe quite often. How lucky we are, aren\u00b4t we?",
                "Explain them why you didn't vote for them... Just kidding, blow them up and let's go...",
                "Keep the change!", "Try to solve it with a single shot.", "Kill them with exactly 2 shots"}),
          {20, 10, -3, 35}) {
    // The first logic call replaces this with 35. The gain is negative, so the wind drops to 5 at
    // 10 seconds and rises again, never changing sign.
    setWind(0);
    setDistance(0);
    // The double stands where the first target stands: one bullet kills both.
    const StoryCastMember cast[] = {cafeTarget(true), cafeTarget(false), cafeTarget(true)};
    const auto people = StoryCast::build(*this, cast);
    humanA_ = people[0];
    humanB_ = people[1];
    humanAaux_ = people[2];
}

std::vector<std::string> Level_WindChangingCafe::texturesArray() const {
    return StoryMissionForm::textures({&IM::cafe, kScope, &IM::blood_ground, &IM::rocket_explosion, &IM::hurt,
                                       &IM::windowFrame, &IM::dying_fallback, &IM::dying_knees, &IM::running_desperate,
                                       &IM::running_desperate_back, &IM::walking, &IM::standing});
}

void Level_WindChangingCafe::drawBackGround() {
    StoryMissionForm::drawSceneQuad(&IM::bind_cafe, bg_origin(), bg_size());
    // Only one stain where the first target and his double fall.
    StoryRules::setGroundBlood(humanAaux_, false);
}

float Level_WindChangingCafe::zoom0() { return zoomFor(1.6f); }

// A fled target ends the mission in either mode; otherwise a run whose
// targets have run off could never end.
bool Level_WindChangingCafe::enemyEscaped() { return StoryRules::anyTargetOutOfBounds(*this); }

void Level_WindChangingCafe::checkAchievement() {
    // Notes that one shot was fired without winning. A win with the first shot therefore cannot
    // pay.
    if (myResult != 1 && nShots_ == 1) enableAchievement_ = true;
    // Example: the first shot kills one target and a check sets the flag, then the second shot
    // wins with nShots_ at 2 and pays. A third shot breaks the count, and the flag alone is not
    // enough.
    if (myResult == 1 && nShots_ == 2 && enableAchievement_) provideAchievementReward();
    StoryMissionForm::dismissAchievementViewAfter(timeOfAchievement_);
}

// --- the bridge -------------------------------------------------------------

Level_WindChangingBridge::Level_WindChangingBridge()
    : WindChangingLevel(info(QM_STORY_RECORD_KEY(windChangingBridge), "WindChangingBridge",
                             {"Catch the thief", "Brandon",
                              "A couple of tourists has just been robbed close to the bridge. We must act right now "
                              "before he escapes!",
                              "Stop Brandon the way you wish.", "No one can escape you.",
                              "Take distance and wind into account...", "Kill when the wind is greater than +2"}),
                        {260.0f / 9.0f, 130.0f / 9.0f, -1.8f, 11}) {
    // The cycle starts at 11 and falls by 1.8 a second, reaching 2 after 5 seconds and -15 at the
    // half period, since 1.8 * 130 / 9 = 26. A quick kill thus meets the higher wind.
    setWind(0);
    setDistance(500);
    // He is already running when the scene starts, from x = 1.95 towards -10, so he needs no shot
    // to set him off.
    const StoryCastMember cast[] = {
        {.make = [](const auto&) {
             return Human::runningDesperateArmedFromToSpeedDirSize({1.95f, 0.38f}, {-10, 0.38f}, 0.55f, Behavior::West,
                                                                   0.44f);
         },
         .style = 1,
         .deathMode = Behavior_Death::kModeFallback,
         .groundBlood = false,
         .target = true},
    };
    humanA_ = StoryCast::build(*this, cast)[0];
}

std::vector<std::string> Level_WindChangingBridge::texturesArray() const {
    return StoryMissionForm::textures({&IM::bridge, &IM::bridge_layers, kScope, &IM::blood_ground,
                                       &IM::rocket_explosion, &IM::hurt, &IM::windowFrame, &IM::dying_fallback,
                                       &IM::running_desperate_back_ak47, &IM::dying_fallback_ak47});
}

void Level_WindChangingBridge::drawBackGround() {
    StoryMissionForm::drawSceneQuad(&IM::bind_bridge, bg_origin(), bg_size());
}

// Uses the same origin and size as drawBackGround, so the layers lie exactly over the bridge.
void Level_WindChangingBridge::drawMasks() {
    StoryMissionForm::drawSceneQuad(&IM::bind_bridge_layers, bg_origin(), bg_size());
}

float Level_WindChangingBridge::zoom0() { return zoomFor(1.2f); }

// He enters from the side at x = 1.95, so the bounds count only after kGraceSeconds; without that
// time his own start could pass for an escape.
bool Level_WindChangingBridge::enemyEscaped() { return StoryRules::outOfBoundsAfter(*this, humanA_, kGraceSeconds); }

void Level_WindChangingBridge::checkAchievement() {
    // Here the limit itself pays and there is no upper end. Unlike at the station, the wind keeps
    // its value after the reward.
    if (myResult == 1 && wind() >= kAchievementWind) {
        provideAchievementReward();
        showWind();
    }
    StoryMissionForm::dismissAchievementViewAfter(timeOfAchievement_);
}

// --- the mansion ---------------------------------------------------------------

Level_WindChangingMansion::Level_WindChangingMansion()
    : WindChangingLevel(
          info(QM_STORY_RECORD_KEY(windChangingMansion), "WindChangingMansion",
               {"Taxes, please", "Jack and John",
                "Nobody had ever heard of these guys before they became Tax Auditors and quickly moved to high "
                "society (too quickly, actually!). Maybe it's time to change their status again.",
                "Kill both of them (and pay the taxes for it).", "It's done chief.",
                "Take distance and wind into account...", "Kill them in less than 6 seconds"}),
          {20, 10, 3, -25}) {
    // The first logic call replaces this with -25. The wind rises by 3 a second to +5 at 10
    // seconds, so at 6 seconds it is still -7.
    setWind(0);
    setDistance(500);
    // The two stand 0.15 apart and face each other. When scared, each turns round and runs to his
    // own side, so after a miss they part in opposite directions.
    const StoryCastMember cast[] = {
        {.make = [](const auto&) {
             return Human::talking_RunningDesperateFromToSpeedDirRunDirSize({0, -0.85f}, {10, -0.85f}, 0.5f,
                                                                           Behavior::West, Behavior::East, 0.4f);
         },
         .target = true},
        {.make = [](const auto&) {
             return Human::talking_RunningDesperateFromToSpeedDirRunDirSize({-0.15f, -0.85f}, {-10, -0.85f}, 0.5f,
                                                                           Behavior::East, Behavior::West, 0.4f);
         },
         .target = true},
    };
    const auto people = StoryCast::build(*this, cast);
    tHumanA_ = people[0];
    tHumanB_ = people[1];
}

std::vector<std::string> Level_WindChangingMansion::texturesArray() const {
    return StoryMissionForm::textures({&IM::mansion, kScope, &IM::blood_ground, &IM::rocket_explosion, &IM::hurt,
                                       &IM::windowFrame, &IM::talking, &IM::running_desperate_back,
                                       &IM::dying_fallback, &IM::dying_knees});
}

void Level_WindChangingMansion::drawBackGround() {
    StoryMissionForm::drawSceneQuad(&IM::bind_mansion, bg_origin(), bg_size());
}

float Level_WindChangingMansion::zoom0() { return zoomFor(2.0f); }

// One of the two leaving is enough, even if the other is already dead, since the mission asks for
// both.
bool Level_WindChangingMansion::enemyEscaped() { return isOutOfBounds(tHumanA_) || isOutOfBounds(tHumanB_); }

void Level_WindChangingMansion::checkAchievement() {
    // Both must be dead before the limit, because myResult is 1 only once the mission is won; a
    // time equal to kAchievementSeconds is too late.
    if (myResult == 1 && GameLogic::getGameTime() < kAchievementSeconds) provideAchievementReward();
    StoryMissionForm::dismissAchievementViewAfter(timeOfAchievement_);
}

}  // namespace qm
