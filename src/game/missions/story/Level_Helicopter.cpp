/*
 * Plays a race against a slow walker who must be hit before he reaches his way out, at a range and
 * wind that call for a suitable scope. The constructor gives him a walk to the left and a run back
 * to the right. Each step, logic() compares his position with a limit at either end and sets the
 * losing result. The weapon check works from the scope stored in the player's records, and the
 * aiming marker and the hint help with the shot.
 */
#include "game/missions/story/Level_Helicopter.h"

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

StoryMissionInfo helicopterInfo() {
    return {QM_STORY_RECORD_KEY(helicopter),
            "Helicopter",
            {"The suitcase", "Boris", "This guy's suitcase contains lots of greenies from blackmailing errands.",
             "Annihilate him before he flees with the money.", std::nullopt, "Take wind and distance into account!",
             "Kill Boris in less than 7 seconds"},
            380,
            760};
}

// The marker comes up after 2 seconds, so it is already visible when this hint appears at 4.
constexpr StoryHint kHints[] = {
    {4, 10, "Align target's head with the red blinking helper.", false, false, true},
};

// On the easier levels the two are multiplied: 2.2 * 1.2 = 2.64.
constexpr float kGrow = 2.2f, kEasierGrow = 1.2f;

}  // namespace

Level_Helicopter::Level_Helicopter() : form_(helicopterInfo()) {
    setWind(-30);
    setDistance(1500);
    const StoryCastMember cast[] = {
        {.make = [](const auto&) {
             // Both routes end past the limits logic() tests: the walk at x -1.2, beyond kPadX
             // -1.18, and the run at x 0, beyond kStartX -0.1. Shorten either route and he may
             // never count as escaped. He runs ten times as fast as he walks, 0.5 against 0.05.
             return Human::standingWalkingWalkingStanding_RunningDesperateFromToTo2RunDestDirRunDirSpeedRunSpeedSize(
                 {-0.1f, 0.615f}, {-1.2f, 0.62f}, {-1.2f, 0.67f}, {0, 0.62f}, Behavior::West, Behavior::East, 0.05f,
                 0.5f, 0.2f);
         },
         .style = kSuitcaseStyle,
         .deathMode = Behavior_Death::kModeFallback,
         .groundBlood = false,
         .growTarget = StoryMissionForm::easierLevels() ? kGrow * kEasierGrow : kGrow,
         .target = true},
    };
    businessman_ = StoryCast::build(*this, cast)[0];
    form_.sendFirstPlayEvent(*this);
}

std::vector<std::string> Level_Helicopter::texturesArray() const {
    using IM = ImageManager;
    return StoryMissionForm::textures({&IM::heliport, &IM::heliport_layers, StoryMissionForm::kAimTexture,
                                       &IM::blood_ground, &IM::rocket_explosion, &IM::hurt, &IM::windowFrame,
                                       &IM::dying_fallback_suitcase, &IM::walking_suitcase,
                                       &IM::running_desperate_back_suitcase});
}

void Level_Helicopter::drawBackGround() {
    StoryMissionForm::drawSceneQuad(&ImageManager::bind_heliport, bg_origin(), bg_size());
}

void Level_Helicopter::drawMasks() {
    StoryMissionForm::drawSceneQuad(&ImageManager::bind_heliport_layers, bg_origin(), bg_size());
}

void Level_Helicopter::drawWindDistanceHelper() { StoryAids::drawAimingMarker(*this, kMarkerDelay, businessman_); }

bool Level_Helicopter::hasEquippedRequiredWeapon() {
    // The test itself is static and takes a number, so it can be asked about a scope without a
    // level or a record.
    return hasEquippedRequiredWeaponByWeapoinType(RecordsManager::sharedRecordsManager().aim());
}

// Wind and distance, magic, psycho, gauss, carbine, chapter 8 and rocket; any
// other number, whatever a record holds, is none of them.
bool Level_Helicopter::hasEquippedRequiredWeaponByWeapoinType(int32_t type) {
    switch (type) {
        case 2: case 4: case 5: case 6: case 7: case 8: case 10: return true;
        default: return false;
    }
}

void Level_Helicopter::logic(double) {
    const float x = StoryRules::targetX(businessman_);
    // He starts at about x -0.1, which already meets the second condition. Without the delay the
    // mission would be lost as it begins; after it, only a man who has come back should be found
    // there.
    if (GameLogic::getGameTime() > kBackAfter && x >= kStartX) setGameResult(15);
    if (x < kPadX) {
        // Set together with the loss, so that a shot does not set off a new reaction once he has
        // reached the helicopter.
        businessman_->setBlockReaction(true);
        setGameResult(15);
    }
}

Text Level_Helicopter::commentForGameResult(int32_t code) {
    // Every code but 1 gets the same warning, including the 15 that logic() sets for both ways of
    // escaping.
    if (code == 1) return winComment();
    return "Don't let him escape!";
}

Text Level_Helicopter::tutorComment() { return StoryAids::timedHint(kHints); }

void Level_Helicopter::checkAchievement() {
    if (StoryRules::wonWithin(*this, kAchievementSeconds)) provideAchievementReward();
    StoryMissionForm::dismissAchievementViewAfter(timeOfAchievement_);
}

}  // namespace qm
