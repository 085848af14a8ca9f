/*
 * Plays out a bridge scene in which three men notice one another only while they stand in light.
 * isDark() divides the bridge along x, and updateVisionLists() carries its answer into the men's
 * vision lists each frame. When the lamp goes out, lampOut() first swaps the two men nearer the
 * middle for walkers, so the update in the same frame already works on the new men. drawCast()
 * reads the vision lists instead of asking isDark() again, so it shows the state left by the last
 * update.
 */
#include "game/missions/events/Level_LightBridge.h"

#include "game/behaviors/Behavior.h"
#include "game/behaviors/Behavior_Death.h"
#include "game/engine/Human.h"
#include "game/engine/ImageManager.h"
#include "game/engine/Light.h"
#include "game/missions/story/StoryCast.h"
#include "game/records/RecordsManager.h"

namespace qm {
namespace {

StoryMissionInfo bridgeInfo() {
    return {QM_STORY_RECORD_KEY(lightBridge),
            "LightBridge",
            {"Crossing the line", "Conrad & 2 mates",
             "Nobody dare to cross this bridge alone after midnight. If the government doesn't take action, someone "
             "has to do it!",
             "Clear the bridge!", "It's all clear!", "There are multiple ways to solve it.",
             "Kill them without shooting the light"},
            LightPuzzleForm::kRewardPaid,
            LightPuzzleForm::kRewardFree};
}

// Wraps a maker that needs nobody else from the cast. The watches are indexes into the cast table,
// and each of the three men starts out watching the other two.
StoryCastMember man(std::function<std::shared_ptr<Human>()> make, std::vector<size_t> watches) {
    return {.make = [make = std::move(make)](const auto&) { return make(); },
            .deathMode = Behavior_Death::kModeFallback,
            .wallBlood = false,
            .watches = std::move(watches),
            .target = true,
            .drawn = false};
}

// A walker heading west off the bridge, who runs on west when alarmed.
std::shared_ptr<Human> walkerWest(Point from, float speed) {
    // Walk and run share one target far to the west at the same height, so an alarm changes only
    // his pace, not his way.
    auto walker = Human::walking_RunningDesperateFromToToSpeedRunSpeedDirRunDirSize(
        from, {-10, from.y}, {-10, from.y}, speed, 1.0f, Behavior::West, Behavior::West, 0.44f);
    // Gives a walker made outside StoryCast::build the same death settings that man() gives the
    // first cast.
    if (auto death = std::dynamic_pointer_cast<Behavior_Death>(walker->deathBehavior())) {
        death->setMode(Behavior_Death::kModeFallback);
        death->setShouldSpillBloodWall(false);
    }
    return walker;
}

// Sees or stops seeing, only when that changes something for this watcher.
void light(const std::shared_ptr<Human>& watcher, const std::shared_ptr<Human>& h, bool lit) {
    // updateVisionLists() calls this every frame for each pair, so the check keeps a man from
    // being added again and again or removed when he isn't on the list.
    if (lit && !watcher->seesCharacter(h)) watcher->addCharacterToVisionList(h);
    if (!lit && watcher->seesCharacter(h)) watcher->removeCharacterFromVisionList(h);
}

}  // namespace

Level_LightBridge::Level_LightBridge() : form_(bridgeInfo()) {
    LightPuzzleForm::setUpLevel(*this);
    using B = Behavior;
    const StoryCastMember cast[] = {
        man([] {
            return Human::standing_RunningDesperateFromToSpeedDirRunDirSize({-1.2f, -0.1f}, {-10, -0.1f}, 1.0f, B::East,
                                                                           B::West, 0.48f);
        }, {1, 2}),
        man([] {
            return Human::standing_RunningDesperateFromToSpeedDirRunDirSize({0, -0.1f}, {10, -0.1f}, 1.0f, B::West,
                                                                           B::East, 0.48f);
        }, {0, 2}),
        man([] {
            return Human::walkingWalking_RunningDesperateFromToTo2DirSpeedRunSpeedRunDirSize(
                {-1.5f, -0.1f}, {-0.2f, -0.1f}, {10, -0.1f}, B::West, 0.28f, 0.9f, B::East, 0.48f);
        }, {0, 1}),
    };
    const auto people = StoryCast::build(*this, cast);
    humanA_ = people[0];
    humanB_ = people[1];
    humanC_ = people[2];
    lightB_ = Light::placeHolderAtPosSize({-0.5f, 0.7f}, 1.0f);
    charactersList().push_back(lightB_);
    objectList().push_back(lightB_);
}

std::vector<std::string> Level_LightBridge::texturesArray() const {
    using IM = ImageManager;
    return StoryMissionForm::textures(
        {&IM::bridge_lightbg_green, &IM::bridge_lightbg_night, &IM::bridge_lightmask1_green,
         &IM::bridge_lightmask1_night, &IM::bridge_lightmask2_green, &IM::bridge_lightmask2_night,
         &IM::bridge_mask_green, &IM::bridge_mask_night, &IM::window, StoryMissionForm::kAimTexture,
         &IM::blood_ground, &IM::rocket_explosion, &IM::hurt, &IM::windowFrameNightVision, &IM::standing, &IM::walking,
         &IM::running_desperate, &IM::running_desperate_back, &IM::dying_fallback, &IM::dying_knees});
}

void Level_LightBridge::logic(double) {
    // The flag makes this a single event, though the lamp stays out in all later frames.
    if (!lightB_->isAlive() && !lightBjustShot_) lampOut();
    updateVisionLists();
}

void Level_LightBridge::lampOut() {
    lightBjustShot_ = true;
    // Takes the present men off humanA_'s list before the fields move on to their successors;
    // afterwards the old objects could no longer be reached through humanB_ and humanC_. A body
    // lying in the light is put back by the update that follows.
    humanA_->removeCharacterFromVisionList(humanB_);
    if (humanA_->seesCharacter(humanC_)) humanA_->removeCharacterFromVisionList(humanC_);
    // The position and both living flags are read before anything is replaced, since later the
    // fields may point to the new walkers.
    const float x0 = humanC_->pos().x;
    // Only the living get up and walk: a body stays where it lies, in its lists.
    const bool bLives = humanB_->isAlive(), cLives = humanC_->isAlive();
    if (bLives) removeCriminal(humanB_);
    if (cLives) removeCriminal(humanC_);
    // The walkers start out seeing only humanA_, who stands at the left end, where it is always
    // lit.
    const SharedVisionList walkersSee = Character::makeVisionList({humanA_});
    if (bLives) {
        // He sets off from his post at x = 0, while humanC_ goes on from wherever he had got to.
        // At 0.22 a second he is in the dark for about 4.3 s before he reaches -0.95 and humanA_
        // can see him.
        humanB_ = walkerWest({0, -0.1f}, 0.22f);
        humanB_->setVisionList(walkersSee);
    }
    if (cLives) {
        humanC_ = walkerWest({x0, -0.1f}, 0.25f);
        humanC_->setVisionList(walkersSee);
    }
    if (bLives) addCriminal(humanB_);
    if (cLives) addCriminal(humanC_);
}

// The ends are settled first and the lamp decides only what lies between. A man at -1.2 is lit
// whatever happens, one at 0 is lit while the lamp burns, and one at 0.5 is dark even then.
bool Level_LightBridge::isDark(const std::shared_ptr<Human>& h) const {
    const float x = h->pos().x;
    if (x > kLampLitTo) return true;
    if (x <= kAlwaysLitTo) return false;
    return !lightB_->isAlive();
}

void Level_LightBridge::updateVisionLists() {
    // Each man's light is worked out once and reported to the other two, never to himself.
    const bool aLit = !isDark(humanA_);
    light(humanB_, humanA_, aLit);
    light(humanC_, humanA_, aLit);
    const bool bLit = !isDark(humanB_);
    light(humanA_, humanB_, bLit);
    light(humanC_, humanB_, bLit);
    const bool cLit = !isDark(humanC_);
    light(humanB_, humanC_, cLit);
    light(humanA_, humanC_, cLit);
}

bool Level_LightBridge::timeHasElapsed() {
    // One man out of bounds is enough, and there is no grace period, so all three must start
    // within bounds.
    return isOutOfBounds(humanA_) || isOutOfBounds(humanB_) || isOutOfBounds(humanC_);
}

void Level_LightBridge::checkAchievement() {
    // The lamp still has to burn at the moment of the win; the number of shots plays no part.
    if (myResult == 1 && lightB_->isAlive()) provideAchievementReward();
    StoryMissionForm::dismissAchievementViewAfter(timeOfAchievement_);
}

void Level_LightBridge::drawBackGround() {
    LightPuzzleForm::drawBackgroundQuad(*this, &ImageManager::bind_bridge_lightbg_green);
    LightPuzzleForm::drawNightVisionTransition(*this, &ImageManager::bind_bridge_lightbg_night, 0.5f);
    LightPuzzleForm::drawNightMask(*this, &ImageManager::bind_bridge_lightmask1_night);
    if (lightB_->isAlive()) LightPuzzleForm::drawNightMask(*this, &ImageManager::bind_bridge_lightmask2_night);
}

void Level_LightBridge::drawCast() {
    // One watcher stands for both: humanB_ for humanA_, and humanA_ for the other two. That works
    // because the update gives both watchers of a man the same answer.
    LightPuzzleForm::drawPerson(humanA_, humanB_->seesCharacter(humanA_));
    LightPuzzleForm::drawPerson(humanB_, humanA_->seesCharacter(humanB_));
    LightPuzzleForm::drawPerson(humanC_, humanA_->seesCharacter(humanC_));
    LightPuzzleForm::drawLamp(lightB_);
}

void Level_LightBridge::drawMasks() {
    LightPuzzleForm::drawGreenMask(*this, &ImageManager::bind_bridge_lightmask1_green);
    // Follows the lamp just as its night counterpart in drawBackGround() does, so the pool of
    // light vanishes from both views together.
    if (lightB_->isAlive()) LightPuzzleForm::drawGreenMask(*this, &ImageManager::bind_bridge_lightmask2_green);
    // The bridge's railing in front of the people, in both views.
    LightPuzzleForm::drawBackgroundQuad(*this, &ImageManager::bind_bridge_mask_green);
    LightPuzzleForm::drawNightMask(*this, &ImageManager::bind_bridge_mask_night);
}

}  // namespace qm
