/*
 * Sends one man walking past a wall and ties both blood and reward to where he is hit. The
 * constructor picks his pace and hit target by difficulty. While he lives, logic() compares his
 * hit centre with kWallEndX and turns wall blood off once he is beyond it; checkAchievement() uses
 * the same limit, so the reward and the clean wall go together.
 */
#include "game/missions/story/Level_Walk.h"

#include "game/engine/GameLogic.h"
#include "game/engine/Human.h"
#include "game/engine/ImageManager.h"
#include "game/missions/story/StoryCast.h"
#include "game/missions/story/StoryRules.h"
#include "game/records/RecordsManager.h"

namespace qm {
namespace {

StoryMissionInfo walkInfo() {
    return {QM_STORY_RECORD_KEY(walk),
            "Walk",
            {"Walk", "Louie", "Not much story here, all we know is that this guy is a pro scammer.",
             "Kill him. He takes a walk around RichGuys Street every Sunday at 7am.", "Good job, agent!",
             "Concentrate on target's head agent, that's all you need...", "Kill Louie without painting the wall red"},
            20,
            40};
}

// The walker's start, speeds and hit target, and the slower, larger one of the easier levels.
struct Walker {
    Point from;
    float speed, runSpeed, grow;
};
constexpr Walker kWalker{{-1.95f, -0.6f}, 0.3f, 1.5f, 1.0f};
// Starting nearer but slower, he needs about 1.9 / 0.25 = 7.6 s to reach the wall's end at x 0.05,
// against 2.0 / 0.3 = 6.7 s for the normal walker.
constexpr Walker kEasierWalker{{-1.85f, -0.6f}, 0.25f, 1.0f, 2.0f};

}  // namespace

Level_Walk::Level_Walk() : form_(walkInfo()) {
    setWind(0);
    setDistance(0);
    const Walker w = StoryMissionForm::easierLevels() ? kEasierWalker : kWalker;
    const StoryCastMember cast[] = {
        {.make = [w](const auto&) {
             return Human::walking_RunningDesperateFromToToSpeedRunSpeedDirRunDirSize(
                 w.from, {10, -0.6f}, {10, -0.6f}, w.speed, w.runSpeed, Behavior::East, Behavior::East, 0.4f);
         },
         .wallBlood = true,
         .growTarget = w.grow,
         .target = true},
    };
    humanA_ = StoryCast::build(*this, cast)[0];
}

std::vector<std::string> Level_Walk::texturesArray() const {
    using IM = ImageManager;
    return StoryMissionForm::textures({&IM::graffitti, StoryMissionForm::kAimTexture, &IM::blood_ground,
                                       &IM::rocket_explosion, &IM::hurt, &IM::windowFrame, &IM::walking,
                                       &IM::running_desperate, &IM::dying_fallback, &IM::dying_knees});
}

void Level_Walk::drawBackGround() {
    StoryMissionForm::drawSceneQuad(&ImageManager::bind_graffitti, bg_origin(), bg_size());
}

float Level_Walk::zoom0() { return GameLogic::getGameMode() == 1 ? 1.2f : 1.0f; }

// Past the wall his death paints nothing any more, for good.
void Level_Walk::logic(double) {
    // The setting is changed only while he is alive, so one killed at x 0.0 keeps the wall blood
    // he was cast with.
    if (humanA_->isAlive() && StoryRules::targetX(humanA_) > kWallEndX) StoryRules::setWallBlood(humanA_, false);
}

// He starts at the far left, and the first 2 s give him time to walk in before being out of bounds
// can count as an escape. Either walker covers about the same ground by then: -1.95 + 0.6 and
// -1.85 + 0.5 both give x -1.35.
bool Level_Walk::enemyEscaped() { return StoryRules::outOfBoundsAfter(*this, humanA_, kNoEscapeSeconds); }

void Level_Walk::checkAchievement() {
    if (!humanA_->isAlive() && StoryRules::targetX(humanA_) > kWallEndX) provideAchievementReward();
    StoryMissionForm::dismissAchievementViewAfter(timeOfAchievement_);
}

}  // namespace qm
