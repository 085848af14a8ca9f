/*
 * Sets up a long shot at a running target in strong wind, with on-screen help for a player who has
 * to correct for both. The constructor fixes wind and distance and builds the one target. The
 * marker, the hints and the time limit then all work from that same criminal_ pointer. The
 * mission's clock and the target's own reaction are timed separately: the first drives hints and
 * achievement, the second decides when he is gone.
 */
#include "game/missions/story/Level_FarAwayAndWindy.h"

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

StoryMissionInfo farAwayAndWindyInfo() {
    return {QM_STORY_RECORD_KEY(farAwayAndWindy),
            "FarAwayAndWindy",
            {"The bridge", "Jeff",
             "He owns the Arms Cartel, he just won't die, so we've been thinking of accelerating his life.",
             "Accelerate his life. He visits the Queen's Bridge everyday at 8am.", "Wohoo.",
             "Just shoot it´s easy!", "Kill Jeff in less than 4 seconds"},
            380,
            760};
}

// The windows meet at 6.5, so one hint follows the other without a gap. The second speaks of the
// red helper, which kMarkerDelay brings up at 5 seconds, so it is already on screen by then.
constexpr StoryHint kHints[] = {
    {1, 6.5, "Look at the bottom, now you should compensate both wind and distance."},
    {6.5, 15.5, "Align target's head with the red blinking helper.", true, false, true},
};

}  // namespace

Level_FarAwayAndWindy::Level_FarAwayAndWindy() : form_(farAwayAndWindyInfo()) {
    setWind(30);
    setDistance(1000);
    // The easier levels get a growth of 1.5 * 1.5 = 2.25 instead of 1.5. The setting is read while
    // the level is constructed, so a later change does not reach this cast.
    const StoryCastMember cast[] = {
        {.make = [](const auto&) {
             // Start and end share y 0.35, so he runs level along the bridge; a new height has to
             // go into both points.
             return Human::standing_RunningDesperateFromToSpeedDirRunDirSize({0, 0.35f}, {10, 0.35f}, 1.05f,
                                                                            Behavior::West, Behavior::East, 0.4f);
         },
         .deathMode = Behavior_Death::kModeKnees,
         .groundBlood = false,
         .growTarget = StoryMissionForm::easierLevels() ? kGrow * kGrow : kGrow,
         .target = true},
    };
    criminal_ = StoryCast::build(*this, cast)[0];
    form_.sendFirstPlayEvent(*this);
}

std::vector<std::string> Level_FarAwayAndWindy::texturesArray() const {
    using IM = ImageManager;
    return StoryMissionForm::textures(
        {&IM::bridge, &IM::bridge_layers, StoryMissionForm::kAimTexture, &IM::blood_ground, &IM::rocket_explosion,
         &IM::hurt, &IM::windowFrame, &IM::dying_fallback, &IM::dying_knees, &IM::standing, &IM::running_desperate,
         &IM::running_desperate_back});
}

void Level_FarAwayAndWindy::drawBackGround() {
    StoryMissionForm::drawSceneQuad(&ImageManager::bind_bridge, bg_origin(), bg_size());
}

void Level_FarAwayAndWindy::drawMasks() {
    StoryMissionForm::drawSceneQuad(&ImageManager::bind_bridge_layers, bg_origin(), bg_size());
}

void Level_FarAwayAndWindy::drawWindDistanceHelper() { StoryAids::drawAimingMarker(*this, kMarkerDelay, criminal_); }

float Level_FarAwayAndWindy::zoom0() { return GameLogic::getGameMode() == 1 ? 1.2f : 1.0f; }

Point Level_FarAwayAndWindy::posicaoCamera0() { return Point{0, 0.2f}; }

// This limit hangs on his reaction, not on the time since the mission began, so it is independent
// of the four seconds the achievement allows.
bool Level_FarAwayAndWindy::timeHasElapsed() { return StoryRules::reactionWindowElapsed(criminal_, kReactionWindow); }

Text Level_FarAwayAndWindy::tutorComment() { return StoryAids::timedHint(kHints, criminal_, "That's it!"); }

void Level_FarAwayAndWindy::checkAchievement() {
    if (StoryRules::wonWithin(*this, kAchievementSeconds)) provideAchievementReward();
    StoryMissionForm::dismissAchievementViewAfter(timeOfAchievement_);
}

}  // namespace qm
