/*
 * Fills a bridge with one short target and a crowd around him, all made from the same kind of
 * table row. walkerRow() turns a Walker into a cast member, and the constructor puts the target's
 * row first, so that the people returned by build() can be split by position. The later checks use
 * that split for the escape, while the achievement counts the dead in the level's draw list.
 */
#include "game/missions/story/Level_Sabotage.h"

#include "game/behaviors/Behavior_Death.h"
#include "game/engine/GameLogic.h"
#include "game/engine/Human.h"
#include "game/engine/ImageManager.h"
#include "game/missions/story/StoryCast.h"
#include "game/missions/story/StoryRules.h"
#include "game/records/RecordsManager.h"

namespace qm {
namespace {

StoryMissionInfo sabotageInfo() {
    return {QM_STORY_RECORD_KEY(sabotage),
            "Sabotage",
            {"Half Pint", "Dr. Shorty",
             "This guy believes his height makes him a difficult target. Not for a real sniper...",
             "Make him stand out from the crowd.", "No time for last words.", "Don't need to hurry.",
             "Fail mission killing 3 people"},
            1870,
            1870};
}

constexpr float kBridgeY = 0.3f;

// One walker of the bridge: from x along the bridge to the far side, running
// on there when scared; no pool of blood on the bridge.
struct Walker {
    float x;
    float speed, runSpeed;
    int32_t dir;
    float size;
};

// Walk and run share one destination and one direction, so a scared walker only changes speed and
// never turns round. The lambda's [=] copies the Walker itself, although w is a reference, so the
// row does not depend on the caller's object.
StoryCastMember walkerRow(const Walker& w, bool target) {
    const Point to{w.dir == Behavior::East ? 10.0f : -10.0f, kBridgeY};
    return {.make = [=](const auto&) {
                return Human::walking_RunningDesperateFromToToSpeedRunSpeedDirRunDirSize(
                    {w.x, kBridgeY}, to, to, w.speed, w.runSpeed, w.dir, w.dir, w.size);
            },
            .deathMode = Behavior_Death::kModeFallback,
            .groundBlood = false,
            .target = target};
}

constexpr int32_t E = Behavior::East, W = Behavior::West;
// Dr. Shorty, then the pedestrians A to O: A to G eastbound, H to O westbound.
constexpr Walker kShorty{-1.85f, 0.25f, 0.8f, E, 0.4f};
// The target's 0.25 beats the walking speed of all the eastbound pedestrians, so he overtakes
// those ahead of him. The fourth starts 0.2 in front at speed 0.2 and is passed after 0.2 / 0.05 =
// 4 s. The second starts behind him at 0.23 and drops further back.
constexpr Walker kPedestrians[] = {
    {-0.47f, 0.19f, 0.8f, E, 0.48f}, {-2.0f, 0.23f, 0.9f, E, 0.48f}, {-0.6f, 0.19f, 0.8f, E, 0.48f},
    {-1.65f, 0.2f, 0.7f, E, 0.48f},  {-1.3f, 0.22f, 0.8f, E, 0.48f}, {-0.95f, 0.2f, 0.7f, E, 0.48f},
    {-1.78f, 0.17f, 0.8f, E, 0.48f}, {1.4f, 0.18f, 0.7f, W, 0.48f},  {1.92f, 0.23f, 0.9f, W, 0.48f},
    {1.24f, 0.2f, 0.8f, W, 0.48f},   {2.1f, 0.21f, 0.9f, W, 0.48f},  {1.03f, 0.23f, 0.8f, W, 0.48f},
    {0.78f, 0.26f, 0.9f, W, 0.48f},  {2.4f, 0.2f, 0.8f, W, 0.48f},   {2.93f, 0.23f, 0.8f, W, 0.48f},
};

}  // namespace

Level_Sabotage::Level_Sabotage() : form_(sabotageInfo()) {
    setWind(0);
    setDistance(0);
    std::vector<StoryCastMember> cast{walkerRow(kShorty, true)};
    for (const Walker& w : kPedestrians) cast.push_back(walkerRow(w, false));
    const auto people = StoryCast::build(*this, cast);
    criminal_ = people[0];
    // Row 0 is the target, hence the shift by one. The loop runs over the fixed 15 places of
    // humans_, so a shorter kPedestrians would make it read past the end of people.
    for (size_t i = 0; i < humans_.size(); ++i) humans_[i] = people[i + 1];
}

std::vector<std::string> Level_Sabotage::texturesArray() const {
    using IM = ImageManager;
    return StoryMissionForm::textures({&IM::bridge, &IM::bridge_layers, StoryMissionForm::kAimTexture,
                                       &IM::blood_ground, &IM::rocket_explosion, &IM::hurt, &IM::windowFrame,
                                       &IM::dying_fallback, &IM::walking, &IM::running_desperate});
}

void Level_Sabotage::drawBackGround() {
    StoryMissionForm::drawSceneQuad(&ImageManager::bind_bridge, bg_origin(), bg_size());
}

void Level_Sabotage::drawMasks() {
    StoryMissionForm::drawSceneQuad(&ImageManager::bind_bridge_layers, bg_origin(), bg_size());
}

float Level_Sabotage::zoom0() { return GameLogic::getGameMode() == 1 ? 1.2f : 1.0f; }

// Walking, he gets from -1.85 to about -0.1 in those 7 s; running from the start at 0.8 he would
// be near 3.75.
bool Level_Sabotage::enemyEscaped() { return StoryRules::outOfBoundsAfter(*this, criminal_, kEscapeAfter); }

Text Level_Sabotage::tipForGameResult(int32_t code) {
    return code == 15 ? std::string("He is not that short.") : form_.texts().tip;
}

void Level_Sabotage::checkAchievement() {
    // Tests the number of dead alone: 2 give nothing, 3 or more give the reward.
    if (StoryRules::deadInDrawList(*this) >= kAchievementDead) provideAchievementReward();
    StoryMissionForm::dismissAchievementViewAfter(timeOfAchievement_);
}

}  // namespace qm
