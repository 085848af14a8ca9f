/*
 * Sends one target walking across a bridge far from the shooter, so distance matters to the aim.
 * The constructor sets the distance and builds him from a table of one row; an aiming marker tied
 * to him helps the player, and leaving the scene counts as his escape. The bridge is painted in
 * two passes, one as background and one as masks.
 */
#include "game/missions/story/Level_Precision.h"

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

StoryMissionInfo precisionInfo() {
    return {QM_STORY_RECORD_KEY(precision),
            "Precision",
            {"So fishy", "Gary",
             "That politician's possessions are obviously incompatible with his revenues. Something fishy is going "
             "on...",
             "I think you know what to do. He'll be at Queen's bridge. alone for a walk.",
             "He's not corrupt... He was.", "Remember to take distance into account..",
             "Kill Gary in less than 3 seconds"},
            280,
            560};
}

}  // namespace

Level_Precision::Level_Precision() : form_(precisionInfo()) {
    setWind(0);
    // Wind is zero, so distance is the one aiming factor set here; the mission's tip speaks of it
    // too.
    setDistance(1000);
    const StoryCastMember cast[] = {
        {.make = [](const auto&) {
             // The walk and the alarmed run share the goal at x 10, so either way he leaves to the
             // east. Scaring him raises his speed from 0.15 to 0.8, which leaves much less time
             // for another shot.
             return Human::walking_RunningDesperateFromToToSpeedRunSpeedDirRunDirSize(
                 {-1.95f, 0.3f}, {10, 0.3f}, {10, 0.3f}, 0.15f, 0.8f, Behavior::East, Behavior::East, 0.4f);
         },
         .deathMode = Behavior_Death::kModeFallback,
         .groundBlood = false,
         .target = true},
    };
    humanA_ = StoryCast::build(*this, cast)[0];
}

std::vector<std::string> Level_Precision::texturesArray() const {
    using IM = ImageManager;
    return StoryMissionForm::textures({&IM::bridge, &IM::bridge_layers, StoryMissionForm::kAimTexture,
                                       &IM::blood_ground, &IM::rocket_explosion, &IM::hurt, &IM::windowFrame,
                                       &IM::dying_fallback, &IM::walking, &IM::running_desperate});
}

void Level_Precision::drawBackGround() {
    StoryMissionForm::drawSceneQuad(&ImageManager::bind_bridge, bg_origin(), bg_size());
}

void Level_Precision::drawMasks() {
    // Uses the same origin and size as the background quad, or the two pictures of the bridge
    // would not line up.
    StoryMissionForm::drawSceneQuad(&ImageManager::bind_bridge_layers, bg_origin(), bg_size());
}

void Level_Precision::drawWindDistanceHelper() { StoryAids::drawAimingMarker(*this, kMarkerDelay, humanA_); }

float Level_Precision::zoom0() { return GameLogic::getGameMode() == 1 ? 1.2f : 1.0f; }

// Takes a time as well as a position, so being out of bounds early on does not yet count as an
// escape.
bool Level_Precision::enemyEscaped() { return StoryRules::outOfBoundsAfter(*this, humanA_, kEscapeAfter); }

void Level_Precision::checkAchievement() {
    // The goal text in precisionInfo spells out its limit of 3 seconds by hand, so it has to be
    // kept in step with kAchievementSeconds.
    if (StoryRules::wonWithin(*this, kAchievementSeconds)) provideAchievementReward();
    StoryMissionForm::dismissAchievementViewAfter(timeOfAchievement_);
}

}  // namespace qm
