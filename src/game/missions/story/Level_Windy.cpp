/*
 * Sets up a single standing target in a steady side wind and coaches the player through the shot.
 * The constructor fixes the wind and casts the man; the aiming marker, the timed hints and the
 * reaction window are all worked out by shared helpers from humanA_, so he must exist before any
 * of them is asked. The achievement depends on how soon the mission is won, not on where he is
 * hit.
 */
#include "game/missions/story/Level_Windy.h"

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

StoryMissionInfo windyInfo() {
    // The last text promises less than 3 seconds, so it has to be kept in step with
    // kAchievementSeconds, which checkAchievement() uses.
    return {QM_STORY_RECORD_KEY(windy),
            "Windy",
            {"Building up trust", "Jezz",
             "This guy was caught trying to bribe our agency into deleting some names from our files. We have an "
             "appointment with him at a construction site for the money.",
             "We accept his life as the payment.", "It's done.", "Use your scope marks...",
             "Kill Jezz in less than 3 seconds"},
            280,
            560};
}

// Each row holds a start and an end in seconds. One row ends where the next begins, at 6.5 and
// 12.5, so the hints follow one another without a gap or an overlap.
constexpr StoryHint kHints[] = {
    {1, 6.5, "In this level, look at the bottom, you got -20 wind."},
    {6.5, 12.5, "Align target's head with the scope mark -20 to compensate.", true},
    {12.5, 17.5, "When you're ready, shoot!", true},
};

}  // namespace

Level_Windy::Level_Windy() : form_(windyInfo()) {
    // The hints spell out -20 as plain text, so a new wind value means rewriting them too. With
    // the distance at 0, wind is the one thing they ask the player to correct for.
    setWind(-20);
    setDistance(0);
    const StoryCastMember cast[] = {
        {.make = [](const auto&) {
             // When he runs, he keeps his height and heads for x -10, well beyond the left side,
             // 8.8 units from where he stands.
             return Human::standing_RunningDesperateFromToSpeedDirRunDirSize({-1.2f, -0.15f}, {-10, -0.15f}, 1.0f,
                                                                            Behavior::West, Behavior::West, 0.4f);
         },
         .deathMode = Behavior_Death::kModeKnees,
         .wallBlood = true,
         .groundBlood = false,
         .target = true},
    };
    humanA_ = StoryCast::build(*this, cast)[0];
    form_.sendFirstPlayEvent(*this);
}

std::vector<std::string> Level_Windy::texturesArray() const {
    using IM = ImageManager;
    return StoryMissionForm::textures(
        {&IM::construction, &IM::construction_layers, StoryMissionForm::kAimTexture, &IM::blood_ground,
         &IM::rocket_explosion, &IM::hurt, &IM::windowFrame, &IM::dying_knees, &IM::standing, &IM::running_desperate});
}

void Level_Windy::drawBackGround() {
    StoryMissionForm::drawSceneQuad(&ImageManager::bind_construction, bg_origin(), bg_size());
}

void Level_Windy::drawMasks() {
    StoryMissionForm::drawSceneQuad(&ImageManager::bind_construction_layers, bg_origin(), bg_size());
}

void Level_Windy::drawWindDistanceHelper() { StoryAids::drawAimingMarker(*this, kMarkerDelay, humanA_); }

float Level_Windy::zoom0() { return GameLogic::getGameMode() == 1 ? 1.7f : 1.0f; }

Point Level_Windy::posicaoCamera0() { return Point{0, 0}; }

// The window is judged from the target himself, so the outcome depends on humanA_ and not on a
// timer kept in this class.
bool Level_Windy::timeHasElapsed() { return StoryRules::reactionWindowElapsed(humanA_, kReactionWindow); }

Text Level_Windy::tutorComment() { return StoryAids::timedHint(kHints, humanA_, "Well done, agent."); }

void Level_Windy::checkAchievement() {
    if (StoryRules::wonWithin(*this, kAchievementSeconds)) provideAchievementReward();
    StoryMissionForm::dismissAchievementViewAfter(timeOfAchievement_);
}

}  // namespace qm
