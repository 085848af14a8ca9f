/*
 * Sends two thieves running east across a bridge among fifteen walkers, and reports an escape when
 * either thief passes the right edge. A flat cast table feeds StoryCast::build, and the
 * constructor relies on its order to tell thieves from bystanders. enemyEscaped reads the thieves'
 * current positions, whereas checkAchievement has to remember the order of their deaths from one
 * call to the next.
 */
#include "game/missions/events/Level_EasterRobbers.h"

#include <vector>

#include "game/behaviors/Behavior_Death.h"
#include "game/engine/GameLogic.h"
#include "game/engine/Human.h"
#include "game/engine/ImageManager.h"
#include "game/missions/story/StoryCast.h"
#include "game/records/RecordsManager.h"

namespace qm {
namespace {

using IM = ImageManager;
constexpr int32_t kStyleRobber = 42;
// Start and end points all use this one height, so everybody moves along a level line.
constexpr float kSize = 0.48f, kY = Level_EasterRobbers::kBridgeY;

StoryMissionInfo robbersInfo() {
    return {QM_STORY_RECORD_KEY(easterRobbers),
            "EasterRobbers",
            {"Catch the Thieves", "2 fugitives",
             "A charity foundation collected Easter eggs to donate to poor children this Holy Week... With so many "
             "gifts, two guys thought nobody would notice if some of them disappeared...",
             "Put the gifts in the right place.", "I guess they won't do this anymore...", "It's all about timing...",
             "Kill them in reverse order of appearance"},
            150,
            300};
}

// The first thief starts at -3.5 with speed 0.75, the second at -4.0 with 0.7. The leader is also
// the faster, so the order of appearance holds, and "reverse order" means killing the second one
// first.
StoryCastMember thief(float startX, float speed) {
    return {.make = [startX, speed](const auto&) {
                return Human::runningDesperateForthFromToSpeedDirSize({startX, kY}, {10, kY}, speed, Behavior::East,
                                                                     kSize);
            },
            .style = kStyleRobber,
            .deathMode = Behavior_Death::kModeKnees,
            .groundBlood = false,
            .growTarget = 1.2f,
            .target = true};
}

StoryCastMember stroller(float startX, bool east, float speed, float runSpeed) {
    return {.make = [=](const auto&) {
                // An end point 10 units out keeps a walker moving instead of stopping on the
                // bridge. Walking and running share the same end and direction, so one who starts
                // to run carries on the way he was going.
                const float end = east ? 10.0f : -10.0f;
                const int32_t dir = east ? Behavior::East : Behavior::West;
                return Human::walking_RunningDesperateFromToToSpeedRunSpeedDirRunDirSize(
                    {startX, kY}, {end, kY}, {end, kY}, speed, runSpeed, dir, dir, kSize);
            },
            .deathMode = Behavior_Death::kModeFallback,
            .groundBlood = false};
}

}  // namespace

Level_EasterRobbers::Level_EasterRobbers() : form_(robbersInfo()) {
    setWind(0);
    setDistance(0);
    constexpr bool E = true, W = false;
    // The thieves must remain the first two rows, because the code below picks them out by index.
    const StoryCastMember cast[] = {
        thief(-3.5f, 0.75f), thief(-4.0f, 0.7f),
        stroller(1.4f, E, 0.19f, 0.8f),   // humanA
        stroller(-3.0f, E, 0.23f, 0.9f),  // humanB
        stroller(0.4f, E, 0.19f, 0.8f),   // humanC
        stroller(-2.3f, E, 0.2f, 0.7f),   // humanD
        stroller(-1.3f, E, 0.22f, 0.8f),  // humanE
        stroller(-0.5f, E, 0.2f, 0.7f),   // humanF
        stroller(-3.9f, E, 0.17f, 0.8f),  // humanG
        stroller(1.1f, W, 0.18f, 0.7f),   // humanH
        stroller(2.1f, W, 0.23f, 0.9f),   // humanI
        stroller(0.2f, W, 0.2f, 0.8f),    // humanJ
        stroller(2.9f, W, 0.21f, 0.9f),   // humanK
        stroller(-0.7f, W, 0.23f, 0.8f),  // humanL
        stroller(-1.6f, W, 0.26f, 0.9f),  // humanM
        stroller(3.8f, W, 0.2f, 0.8f),    // humanN
        stroller(4.3f, W, 0.23f, 0.8f),   // humanO
    };
    const auto people = StoryCast::build(*this, cast);
    criminalA_ = people[0];
    criminalB_ = people[1];
    // Skips the two thieves: bystanders_[0] is people[2], the row marked humanA. The array can't
    // be longer than the list of stroller rows.
    for (size_t i = 0; i < bystanders_.size(); ++i) bystanders_[i] = people[i + 2];
}

std::vector<std::string> Level_EasterRobbers::texturesArray() const {
    return StoryMissionForm::textures({&IM::bridge, &IM::bridge_layers, StoryMissionForm::kAimTexture,
                                       &IM::blood_ground, &IM::rocket_explosion, &IM::hurt, &IM::windowFrame,
                                       &IM::dying_fallback, &IM::walking, &IM::running_desperate,
                                       &IM::running_easterRobber, &IM::dying_easterRobber});
}

// Mode 1 starts closer; any other mode gets 1.0.
float Level_EasterRobbers::zoom0() { return GameLogic::getGameMode() == 1 ? 1.2f : 1.0f; }

void Level_EasterRobbers::drawBackGround() {
    StoryMissionForm::drawSceneQuad(&IM::bind_bridge, bg_origin(), bg_size());
}

void Level_EasterRobbers::drawMasks() {
    StoryMissionForm::drawSceneQuad(&IM::bind_bridge_layers, bg_origin(), bg_size());
}

bool Level_EasterRobbers::enemyEscaped() {
    // One thief past the right edge is enough. Their starting points lie far to the left, so
    // testing the right side alone does not confuse an entrance with an escape.
    return GameLogic::getGameTime() > kEscapeAfter && (isOutOfBoundsRight(criminalA_) || isOutOfBoundsRight(criminalB_));
}

void Level_EasterRobbers::checkAchievement() {
    // This must be caught while the first thief still lives, since at the win both are dead and
    // the order no longer shows. If the second falls first, a check in between sets the flag and
    // the later win pays. If the first falls first, the condition can't become true.
    if (!killedSecondGuyFirst_ && criminalA_->isAlive() && !criminalB_->isAlive()) killedSecondGuyFirst_ = true;
    // Tested after the flag is updated, and paid on a win alone, so killing the second thief first
    // earns nothing if the other gets away.
    if (myResult == 1 && killedSecondGuyFirst_) provideAchievementReward();
    StoryMissionForm::dismissAchievementViewAfter(timeOfAchievement_);
}

}  // namespace qm
