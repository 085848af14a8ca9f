/*
 * Puts a single motionless target on the scene and guides a new player with two timed hints. The
 * constructor builds him from a table of one row, and both hint methods read his life and the game
 * clock afresh on each call. The background is left to the base class; this level only lists its
 * picture.
 */
#include "game/missions/story/Level_Ponzi.h"

#include "game/behaviors/Behavior_Death.h"
#include "game/engine/GameLogic.h"
#include "game/engine/Human.h"
#include "game/engine/ImageManager.h"
#include "game/missions/story/StoryCast.h"
#include "game/missions/story/StoryRules.h"
#include "game/records/RecordsManager.h"

namespace qm {
namespace {

StoryMissionInfo ponziInfo() {
    return {QM_STORY_RECORD_KEY(ponzi),
            "Ponzi",
            {"Kill da guy", "John Woods",
             "The mastermind of a multi-billionaire Ponzi Scheme. His lawyers make him believe he is above law. "
             "Prove them wrong.",
             "Kill this guy.", "Congrats, agent!", "Aim at his head and he's history..",
             "Kill him in less than 5 seconds"},
            20,
            40};
}

}  // namespace

Level_Ponzi::Level_Ponzi() : form_(ponziInfo()) {
    setWind(0);
    setDistance(0);
    const StoryCastMember cast[] = {
        {.make = [](const auto&) { return Human::standingAtDirSize({0.6f, -0.7f}, Behavior::East, 0.34f); },
         .deathMode = Behavior_Death::kModeKnees,
         .wallBlood = true,
         .target = true},
    };
    // The one row comes back at index 0, and the member then holds its own reference to him.
    humanA_ = StoryCast::build(*this, cast)[0];
}

std::vector<std::string> Level_Ponzi::texturesArray() const {
    using IM = ImageManager;
    return StoryMissionForm::textures({StoryMissionForm::kAimTexture, &IM::blood_ground, &IM::rocket_explosion,
                                       &IM::hurt, &IM::hotel, &IM::standing, &IM::dying_knees, &IM::windowFrame});
}

float Level_Ponzi::zoom0() { return GameLogic::getGameMode() == 1 ? 1.5f : 1.2f; }

Text Level_Ponzi::tutorComment() {
    // Tested before the clock, so a kill within the first second is praised at once and no aiming
    // hint follows it.
    if (!humanA_->isAlive()) return "Such skill...";
    if (GameLogic::getGameTime() <= 1.0) return std::nullopt;
    // The wording follows the control mode at the moment of the call, so changing controls during
    // play changes the hint.
    return GameLogic::getControlMode() == 1 ? "Tilt the device to move aim to target's head."
                                            : "Drag to move the aim to the target's head.";
}

Text Level_Ponzi::tutorComment2() {
    // This hint joins the first one later: at 4 seconds only the aiming hint shows, at 7 seconds
    // both do, and the kill removes this one.
    if (!humanA_->isAlive() || GameLogic::getGameTime() <= 6.5) return std::nullopt;
    return GameLogic::getControlMode() == 1 ? "When ready, tap to shoot." : "When ready, press fire to shoot.";
}

void Level_Ponzi::checkAchievement() {
    // The limit is stated twice, in kAchievementSeconds and in the goal text of ponziInfo, so
    // change both together.
    if (StoryRules::wonWithin(*this, kAchievementSeconds)) provideAchievementReward();
    StoryMissionForm::dismissAchievementViewAfter(timeOfAchievement_);
}

}  // namespace qm
