/*
 * Puts a single target at long range and talks the player through the shot with timed hints. The
 * constructor builds him as the only member of the cast and keeps him in humanA_, on which the
 * marker, the time limit and the hints all depend. The achievement depends instead on how quickly
 * the level is won.
 */
#include "game/missions/story/Level_Distance.h"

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

StoryMissionInfo distanceInfo() {
    return {QM_STORY_RECORD_KEY(distance),
            "Distance",
            {"Good Luck, Bad Luck", "Lucky",
             "This guy has been deviating funds from his own charity organization, and says he got rich with the "
             "lottery.",
             "Show him his luck has vanished. He hangs around the Honest Men Street.", "So much luck in a grave...",
             "It's far, make good use of scope marks.", "Kill Lucky in less than 3 seconds"},
            280,
            560};
}

// Each row ends where the next begins, at 6.5 and 12.5, so there is no gap between hints; when
// retiming one, move both numbers.
constexpr StoryHint kHints[] = {
    {1, 6.5, "Look at the bottom of the screen, the target is far at 1000m distance."},
    {6.5, 12.5, "Align target's head with the scope mark 1000m to compensate.", true},
    {12.5, 17.5, "When you're ready, shoot!", true},
};

}  // namespace

Level_Distance::Level_Distance() : form_(distanceInfo()) {
    setWind(0);
    // The hints and the mission tip speak of a 1000m scope mark, so this value and those texts go
    // together.
    setDistance(1000);
    const StoryCastMember cast[] = {
        {.make = [](const auto&) {
             // He stands facing West but flees East, and upwards, from y = -1.15 to -0.2.
             return Human::standing_RunningDesperateFromToSpeedDirRunDirSize({0.55f, -1.15f}, {30, -0.2f}, 1.0f,
                                                                            Behavior::West, Behavior::East, 0.4f);
         },
         .deathMode = Behavior_Death::kModeKnees,
         .target = true},
    };
    humanA_ = StoryCast::build(*this, cast)[0];
    // Comes last so that the level handed over already has its wind, distance and cast.
    form_.sendFirstPlayEvent(*this);
}

std::vector<std::string> Level_Distance::texturesArray() const {
    using IM = ImageManager;
    return StoryMissionForm::textures(
        {&IM::corner, &IM::corner_layers, StoryMissionForm::kAimTexture, &IM::blood_ground, &IM::rocket_explosion,
         &IM::hurt, &IM::windowFrame, &IM::dying_knees, &IM::standing, &IM::running_desperate_back});
}

void Level_Distance::drawBackGround() {
    StoryMissionForm::drawSceneQuad(&ImageManager::bind_corner, bg_origin(), bg_size());
}

void Level_Distance::drawWindDistanceHelper() { StoryAids::drawAimingMarker(*this, kMarkerDelay, humanA_); }

float Level_Distance::zoom0() { return GameLogic::getGameMode() == 1 ? 1.5f : 1.0f; }

// Mode 1 also zooms in to 1.5, which narrows the view, so the camera starts nearer the target at x
// = 0.55: 0.3 away sideways instead of 0.55.
Point Level_Distance::posicaoCamera0() { return GameLogic::getGameMode() == 1 ? Point{0.25f, -0.6f} : Point{0, -0.6f}; }

bool Level_Distance::timeHasElapsed() { return StoryRules::reactionWindowElapsed(humanA_, kReactionWindow); }

Text Level_Distance::tutorComment() { return StoryAids::timedHint(kHints, humanA_, "Great, we'll be early for supper tonight."); }

void Level_Distance::checkAchievement() {
    // The tip promises the reward for less than 3 seconds; keep kAchievementSeconds in step with
    // it.
    if (StoryRules::wonWithin(*this, kAchievementSeconds)) provideAchievementReward();
    StoryMissionForm::dismissAchievementViewAfter(timeOfAchievement_);
}

}  // namespace qm
