/*
 * Places a target who alternates between standing and walking among five other people, each able
 * to flee when alarmed. The constructor builds them all from one cast list and keeps two: the
 * target, on whom the rules depend, and one bystander for callers. There is no clock and no
 * per-frame logic here; the mission runs out when the target leaves the scene. The achievement
 * depends on what he was doing just before he died.
 */
#include "game/missions/story/Level_Briefing.h"

#include "game/behaviors/Behavior_Death.h"
#include "game/behaviors/Behavior_Walking.h"
#include "game/engine/GameLogic.h"
#include "game/engine/Human.h"
#include "game/engine/ImageManager.h"
#include "game/missions/story/StoryCast.h"
#include "game/missions/story/StoryRules.h"
#include "game/records/RecordsManager.h"

namespace qm {
namespace {

StoryMissionInfo briefingInfo() {
    return {QM_STORY_RECORD_KEY(briefing),
            "Briefing",
            {"Toxic Substance", "Weedy",
             "Don't let that guy's looks deceive you, he's been constantly flooding our streets with drugs. That's, "
             "you know, unacceptable.",
             "He works in a hidden alley, I trust you will recognize and kill him.", "We're clean now.",
             "The Target works in a hidden alley", "Eliminate Weedy when he is moving"},
            75,
            150};
}

}  // namespace

Level_Briefing::Level_Briefing() : form_(briefingInfo()) {
    setWind(0);
    setDistance(0);
    // The first two rows are picked out by index below, so new people belong at the end of the
    // list.
    const StoryCastMember cast[] = {
        {.make = [](const auto&) {
             // He stands still until alarmed, then runs east at 1.5 towards a point far outside
             // the scene.
             return Human::standing_RunningDesperateFromToSpeedDirRunDirSize({0.3f, -0.95f}, {10, -5}, 1.5f,
                                                                            Behavior::East, Behavior::East, 0.4f);
         },
         .deathMode = Behavior_Death::kModeKnees,
         .wallBlood = true},
        {.make = [](const auto&) {
             // The target's three points share y -0.4, with x at 1.0, 1.25 and 3. He is drawn at
             // 0.28 where the others are 0.4, so he is a smaller mark on a higher row.
             return Human::standingWalkingStandingWalking_RunningDesperateFromToTo2DirSpeedRunSpeedRunDirSize(
                 {1.0f, -0.4f}, {1.25f, -0.4f}, {3, -0.4f}, Behavior::West, 0.45f, 1.5f, Behavior::East, 0.28f);
         },
         .wallBlood = true,
         .target = true},
        {.make = [](const auto&) {
             return Human::standing_RunningDesperateFromToSpeedDirRunDirSize({-1.2f, -0.85f}, {-10, -5}, 1.5f,
                                                                            Behavior::West, Behavior::West, 0.4f);
         },
         .deathMode = Behavior_Death::kModeKnees,
         .wallBlood = true},
        {.make = [](const auto&) {
             // This talker and the next face each other, he at x 0 looking west and the other at
             // -0.3 looking east. Alarmed, each runs the way he faces, so their paths cross.
             return Human::talking_RunningDesperateFromToSpeedDirRunDirSize({0, -0.9f}, {-10, -5}, 2.25f,
                                                                           Behavior::West, Behavior::West, 0.4f);
         },
         .wallBlood = true,
         .drawPhase = 1.0},
        {.make = [](const auto&) {
             return Human::talking_RunningDesperateFromToSpeedDirRunDirSize({-0.3f, -0.9f}, {10, -5}, 2.25f,
                                                                           Behavior::East, Behavior::East, 0.4f);
         },
         .wallBlood = true},
        {.make = [](const auto&) {
             // He crosses from x -1.95 to 1.95 and, alarmed, runs on the same way at ten times his
             // walking speed, 1.5 against 0.15.
             return Human::walking_RunningDesperateFromToToSpeedRunSpeedDirRunDirSize(
                 {-1.95f, -1.05f}, {1.95f, -1.05f}, {10, -1.05f}, 0.15f, 1.5f, Behavior::East, Behavior::East, 0.4f);
         }},
    };
    const auto people = StoryCast::build(*this, cast);
    bystander_ = people[0];
    humanC_ = people[1];
}

std::vector<std::string> Level_Briefing::texturesArray() const {
    using IM = ImageManager;
    return StoryMissionForm::textures({&IM::stairs, &IM::stairs_layers, StoryMissionForm::kAimTexture,
                                       &IM::blood_ground, &IM::rocket_explosion, &IM::hurt, &IM::windowFrame,
                                       &IM::dying_fallback, &IM::dying_knees, &IM::standing, &IM::walking,
                                       &IM::running_desperate, &IM::running_desperate_back, &IM::talking});
}

void Level_Briefing::drawBackGround() {
    StoryMissionForm::drawSceneQuad(&ImageManager::bind_stairs, bg_origin(), bg_size());
}

void Level_Briefing::drawMasks() {
    // Uses the same origin and size as the background, so that the two pictures line up. Change
    // both or neither.
    StoryMissionForm::drawSceneQuad(&ImageManager::bind_stairs_layers, bg_origin(), bg_size());
}

float Level_Briefing::zoom0() { return GameLogic::getGameMode() == 1 ? 1.5f : 1.0f; }

// The time limit is a place, not a number of seconds: it is reached when the target is out of
// bounds, however long that takes.
bool Level_Briefing::timeHasElapsed() { return isOutOfBounds(humanC_); }

void Level_Briefing::checkAchievement() {
    // Once he is dead his current behaviour is no longer the one he was shot in, so the test looks
    // at the one before. Killing him while he stands earns nothing.
    if (!humanC_->isAlive() && StoryRules::previousBehaviorIs<Behavior_Walking>(humanC_)) provideAchievementReward();
    StoryMissionForm::dismissAchievementViewAfter(timeOfAchievement_);
}

}  // namespace qm
