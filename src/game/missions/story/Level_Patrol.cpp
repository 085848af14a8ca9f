/*
 * Sets two guards to watch each other and turns what they notice into a lost mission.
 * StoryCast::build makes both from the cast table; then logic picks the patrol's blood by his
 * position, and visionLogic refreshes his view and lets either guard react to a body.
 * timeHasElapsed reads those reactions, and checkAchievement reads their times once both guards
 * are dead.
 */
#include "game/missions/story/Level_Patrol.h"

#include <algorithm>

#include "game/behaviors/Behavior_Death.h"
#include "game/engine/GameLogic.h"
#include "game/engine/Human.h"
#include "game/engine/ImageManager.h"
#include "game/missions/story/StoryCast.h"
#include "game/missions/story/StoryRules.h"
#include "game/records/RecordsManager.h"

namespace qm {
namespace {

StoryMissionInfo patrolInfo() {
    return {QM_STORY_RECORD_KEY(patrol),
            "Patrol",
            {"Mercenaries", "Lords Mercs & Snow",
             "Those rebels once worked with us against the crime, but now it seems they betrayed our agency for some "
             "quick money. We've spotted two of them in Mr. Chumpy's mansion.",
             "Clean this mess up, don't let yourself be noticed. You'll use my silenced sniper.", "It's done chief.",
             "Be stealth!", "Kill both guards, but fail mission"},
            280,
            560};
}

constexpr int32_t kArmedStyle = 1;
// Row numbers of the cast array, used both for the watches lists and for reading the people back,
// so the rows must keep this order.
enum Row : size_t { kGuardPatrol, kHumanA };

}  // namespace

Level_Patrol::Level_Patrol() : form_(patrolInfo()) {
    setWind(0);
    setDistance(0);
    // He stands, walks west along the wall, calls on his radio there, then walks off east.
    const StoryCastMember cast[] = {
        {.make = [](const auto&) {
             // He starts at x 0.8, stops at -0.8 and then heads for 10, a goal that takes him out
             // of the scene and so ends the mission through timeHasElapsed. His row gives no
             // wallBlood because logic sets it.
             return Human::standingWalkingStandingWalkingStanding_TalkingRadioDestDest2SpeedDirStandDurTalkDurSize(
                 {0.8f, -0.85f}, {-0.8f, -0.85f}, {10, -0.85f}, 0.4f, Behavior::West, 2.0, 3.5, 0.4f);
         },
         .style = kArmedStyle,
         .deathMode = Behavior_Death::kModeFallback,
         .exclamate = true,
         .watches = std::vector<size_t>{kHumanA},
         .target = true},
        {.make = [](const auto&) { return Human::standing_TalkingRadioDirSize({-1.0f, -0.85f}, Behavior::East, 0.4f); },
         .style = kArmedStyle,
         .deathMode = Behavior_Death::kModeFallback,
         .wallBlood = true,
         .exclamate = true,
         .watches = std::vector<size_t>{kGuardPatrol},
         .target = true},
    };
    const auto people = StoryCast::build(*this, cast);
    guardPatrol_ = people[kGuardPatrol];
    humanA_ = people[kHumanA];
}

std::vector<std::string> Level_Patrol::texturesArray() const {
    using IM = ImageManager;
    return StoryMissionForm::textures({&IM::mansion, StoryMissionForm::kAimTexture, &IM::blood_ground,
                                       &IM::rocket_explosion, &IM::hurt, &IM::windowFrame, &IM::standing_ak47,
                                       &IM::exclamation, &IM::walking_ak47, &IM::dying_fallback_ak47});
}

void Level_Patrol::drawBackGround() {
    StoryMissionForm::drawSceneQuad(&ImageManager::bind_mansion, bg_origin(), bg_size());
}

float Level_Patrol::zoom0() { return GameLogic::getGameMode() == 1 ? 2.0f : 1.0f; }

// Only the wall's ends take his blood; its middle has a window.
void Level_Patrol::logic(double) {
    // He moves, so the choice is made anew on each call: at his start, 0.8, and at his stop, -0.8,
    // the wall takes blood, while at 0.2 it does not.
    const float x = guardPatrol_->pos().x;
    StoryRules::setWallBlood(guardPatrol_, x >= kWallEastX || x <= kWallWestX);
}

// The patrol looks the way he faces; a guard who sees a body raises the alarm once.
void Level_Patrol::visionLogic() {
    // The patrol's view must be brought up to date before the reactions are tested, or he would
    // react to what he saw before turning. The standing guard's list is not refreshed here.
    guardPatrol_->updateVisionListEW(charactersList());
    StoryRules::reactOnceOnSeeingTheDead(guardPatrol_);
    StoryRules::reactOnceOnSeeingTheDead(humanA_);
}

bool Level_Patrol::timeHasElapsed() {
    // One person is enough, and an empty list gives false.
    return std::any_of(charactersList().begin(), charactersList().end(),
                       [this](const auto& c) { return c->didReact() || isOutOfBounds(c); });
}

void Level_Patrol::checkAchievement() {
    const bool bothDead = StoryRules::allDead({humanA_, guardPatrol_});
    // A reaction time above zero shows that a guard noticed something. Since a reaction also makes
    // timeHasElapsed true, the reward goes with a failed mission; two unnoticed kills do not earn
    // it.
    if (bothDead && (humanA_->timeOfReaction() > 0 || guardPatrol_->timeOfReaction() > 0)) provideAchievementReward();
    StoryMissionForm::dismissAchievementViewAfter(timeOfAchievement_);
}

}  // namespace qm
