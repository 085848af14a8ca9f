/*
 * Sends a thief back and forth across a building site until he is shot or has used up his
 * crossings. One factory builds him for either walkway, and logic swaps him for a fresh one on the
 * other walkway whenever he has left the scene. The swap also advances nAppearances_, which both
 * the time limit and the achievement read. criminal_ therefore names a different object after each
 * crossing.
 */
#include "game/missions/story/Level_SilentShot.h"

#include "game/behaviors/Behavior_Death.h"
#include "game/engine/GameLogic.h"
#include "game/engine/Human.h"
#include "game/engine/ImageManager.h"
#include "game/missions/story/StoryCast.h"
#include "game/missions/story/StoryRules.h"
#include "game/records/RecordsManager.h"

namespace qm {
namespace {

StoryMissionInfo silentShotInfo() {
    return {QM_STORY_RECORD_KEY(silentShot),
            "SilentShot",
            {"Silence", "John Faucet", "A saboteur, he invades construction sites and steals all faucets!",
             "Game him over!", "Happy death!", "He's fast, but he's not going anywhere!",
             "Kill target the first time he appears"},
            530,
            1060};
}

constexpr float kLowerY = -0.16f, kUpperY = 0.6f, kSpeed = 1.0f, kSize = 0.4f;

// A crossing: on the lower walkway westward (his blood on the wall behind
// him), on the upper one eastward (no wall there).
std::shared_ptr<Human> thief(float halfWidth, bool westward) {
    // With a half-width of 3 the westward run goes from x = 3 to x = -3 on the lower line, and the
    // eastward one goes the opposite way on the upper line.
    auto made = westward ? Human::runningDesperateBackFromToSpeedDirSize({halfWidth, kLowerY}, {-halfWidth, kLowerY},
                                                                         kSpeed, Behavior::West, kSize)
                         : Human::runningDesperateBackFromToSpeedDirSize({-halfWidth, kUpperY}, {halfWidth, kUpperY},
                                                                         kSpeed, Behavior::East, kSize);
    // The cast yields null for any other kind of death behavior, which then keeps its own
    // settings.
    if (auto death = std::dynamic_pointer_cast<Behavior_Death>(made->deathBehavior())) {
        death->setMode(Behavior_Death::kModeKnees);
        death->setShouldSpillBloodGround(false);
        death->setShouldSpillBloodWall(westward);
    }
    return made;
}

}  // namespace

Level_SilentShot::Level_SilentShot() : form_(silentShotInfo()) {
    setWind(0);
    setDistance(0);
    const float halfWidth = x_;
    const StoryCastMember cast[] = {
        {.make = [halfWidth](const auto&) { return thief(halfWidth, true); }, .target = true},
    };
    criminal_ = StoryCast::build(*this, cast)[0];
}

std::vector<std::string> Level_SilentShot::texturesArray() const {
    using IM = ImageManager;
    return StoryMissionForm::textures({&IM::construction, &IM::construction_layers, StoryMissionForm::kAimTexture,
                                       &IM::blood_ground, &IM::rocket_explosion, &IM::hurt, &IM::windowFrame,
                                       &IM::dying_knees, &IM::running_desperate_back});
}

void Level_SilentShot::drawBackGround() {
    StoryMissionForm::drawSceneQuad(&ImageManager::bind_construction, bg_origin(), bg_size());
}

void Level_SilentShot::drawMasks() {
    StoryMissionForm::drawSceneQuad(&ImageManager::bind_construction_layers, bg_origin(), bg_size());
}

float Level_SilentShot::zoom0() { return GameLogic::getGameMode() == 1 ? 1.3f : 1.0f; }

void Level_SilentShot::logic(double) {
    // curBehavior is checked for null before its start time is read. A behavior begun in the first
    // 2.5 seconds, such as the opening run, never leads to a swap.
    if (!criminal_->isAlive() || !criminal_->curBehavior() || !(criminal_->curBehavior()->startTime() > kFirstRunSeconds))
        return;
    // Where he is, read before the lists let go of him.
    const float at = criminal_->pos().x;
    bool westward;
    // The comparisons are strict because a new thief is placed exactly on -x_ or x_ and must not
    // count as gone at once. At x = -3.01 he has left on the left, so the next one runs east.
    if (at < -x_)
        westward = false;
    else if (at > x_)
        westward = true;
    else
        return;
    std::shared_ptr<Human> next = thief(x_, westward);
    // The old thief must leave the lists while criminal_ still points to him; after the assignment
    // there would be no handle left to remove him by.
    removeCriminal(criminal_);
    criminal_ = next;
    addCriminal(criminal_);
    // Starts at 1 and becomes 5 after the fourth crossing, which is when timeHasElapsed turns
    // true.
    ++nAppearances_;
}

void Level_SilentShot::checkAchievement() {
    // The count is still 1 only until the first swap, so a kill on any later crossing fails this
    // test.
    if (nAppearances_ == 1 && !criminal_->isAlive()) provideAchievementReward();
    StoryMissionForm::dismissAchievementViewAfter(timeOfAchievement_);
}

}  // namespace qm
