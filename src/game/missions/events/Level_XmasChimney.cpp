/*
 * Runs a mission in which Santa follows a set route into the room while a gunman comes in from the
 * left with Santa as his victim. The constructor gives both men their whole routes as behaviors.
 * From then on logic only watches: it lifts Santa's protection and the gunman's invisibility as
 * each passes a fixed x, and starts a sound once Santa stands waiting and the gunman is dead.
 */
#include "game/missions/events/Level_XmasChimney.h"

#include <typeinfo>

#include "game/behaviors/Behavior_Death.h"
#include "game/behaviors/Behavior_Standing.h"
#include "game/behaviors/Behavior_Walking.h"
#include "game/engine/Aim.h"
#include "game/engine/GameLogic.h"
#include "game/engine/Human.h"
#include "game/engine/ImageManager.h"
#include "game/missions/story/StoryCast.h"
#include "game/records/RecordsManager.h"
#include "game/support/SoundManager.h"

namespace qm {
namespace {

using IM = ImageManager;
constexpr int32_t kStyleSanta = 36;
constexpr float kSize = 0.56f, kFloorY = -0.83f;
constexpr double kSantaWaits = 20.0;

StoryMissionInfo chimneyInfo() {
    return {QM_STORY_RECORD_KEY(xmasChimney),
            "XmasChimney",
            {"Merry Christmas", "Final enemy",
             "The wait is over! Santa is right on time with the gifts, but there is still a last threat. Santa's life "
             "is in your hands...",
             "Save Santa! Save Christmas!", "You made it!! Merry Christmas!!", "There is no Christmas without Santa!",
             "Kill target as soon as he appears"},
            150,
            300};
}

}  // namespace

Level_XmasChimney::Level_XmasChimney() : form_(chimneyInfo()) {
    setWind(0);
    setDistance(0);
    const StoryCastMember cast[] = {
        {.make = [](const auto&) {
             // Down the chimney, then across the room to the tree, where he waits.
             auto santa = Human::walkingFromToSpeedDirSize({-0.3f, 1.04f}, {-0.3f, 0.75f}, 0.16f, Behavior::South,
                                                           kSize);
             // This walk names its own origin, so Santa goes from (-0.3, 0.75) at the end of the
             // climb straight to (0, -0.83); the drop between is not walked. Crossing to 0.5 at
             // speed 0.07 then takes about 7 units of time.
             santa->appendBehavior(Behavior_Walking::atDirSizeSpeedOriginDestination(Behavior::East, kSize, 0.07f,
                                                                                     {0, kFloorY}, {0.5f, kFloorY}));
             auto wait = Behavior_Standing::atDirSize(Behavior::East, kSize);
             wait->setDuration(kSantaWaits);
             santa->appendBehavior(wait);
             return santa;
         },
         .style = kStyleSanta,
         .deathMode = Behavior_Death::kModeFallback,
         .wallBlood = false,
         .groundBlood = false,
         .invulnerable = true},
        {.make = [](const StoryCastMember::People& above) {
             // The list passed in holds the people built before this one, so Santa must stay ahead
             // of the gunman in cast for above[0] to be him.
             return Human::walkingShootingStandingToSpeedDirSizeVictim({-1.5f, kFloorY}, {-0.5f, kFloorY}, 0.12f,
                                                                       Behavior::East, kSize, above[0]);
         },
         .deathMode = Behavior_Death::kModeKnees,
         .growTarget = 1.1f,
         .blockReaction = true,
         .invisible = true,
         .target = true},
    };
    const auto people = StoryCast::build(*this, cast);
    santa_ = people[0];
    criminal_ = people[1];
}

void Level_XmasChimney::modifyAim() {
    if (auto aim = GameLogic::getAim()) aim->setIsSilenced(true);
}

std::vector<std::string> Level_XmasChimney::texturesArray() const {
    return StoryMissionForm::textures(
        {&IM::xmasChimney_bg, &IM::xmasChimney_mask, &IM::xmasChimney_vidros, StoryMissionForm::kAimTexture,
         &IM::blood_ground, &IM::rocket_explosion, &IM::hurt, &IM::windowFrame, &IM::talking, &IM::standing,
         &IM::walking, &IM::walking_santaclaus, &IM::walking_santaclaus_south, &IM::running_desperate,
         &IM::running_desperate_back, &IM::dying_fallback, &IM::dying_knees, &IM::talking_irritated_B,
         &IM::dying_santaclaus});
}

float Level_XmasChimney::zoom0() { return GameLogic::getGameMode() == 1 ? 1.2f : 1.0f; }

void Level_XmasChimney::logic(double) {
    // Neither switch is ever turned back. Santa comes down at x -0.3, so he stays protected
    // through the climb and for the first 0.1 of his walk across the room.
    if (double(santa_->pos().x) > kSantaVulnerableFromX) santa_->setInvunerable(false);
    if (double(criminal_->pos().x) > kGunmanVisibleFromX) criminal_->setInvisible(false);
    const Behavior* now = santa_->curBehavior().get();
    // The null test must come first, because typeid on a dereferenced null pointer throws. The
    // comparison wants exactly Behavior_Standing, so a class derived from it would not match. The
    // flag keeps the sound from being started again on later frames.
    if (now && typeid(*now) == typeid(Behavior_Standing) && !criminal_->isAlive() && !soundStarted_) {
        SoundManager::playSoundFileFormatInLoop("santa", "wav", false);
        soundStarted_ = true;
    }
}

void Level_XmasChimney::checkAchievement() {
    // The gunman shows from x -0.9 and the limit is -0.68, which leaves a stretch of 0.22. At his
    // speed of 0.12 that is about 1.8 units of walking time in which to shoot him.
    if (myResult == 1 && double(criminal_->pos().x) < kAchievementX) provideAchievementReward();
    StoryMissionForm::dismissAchievementViewAfter(timeOfAchievement_);
}

void Level_XmasChimney::drawBackGround() {
    StoryMissionForm::drawSceneQuad(&IM::bind_xmasChimney_bg, bg_origin(), bg_size());
}

// The second layer is drawn over the mask, and both use the background's origin and size so that
// they line up with it.
void Level_XmasChimney::drawMasks() {
    StoryMissionForm::drawSceneQuad(&IM::bind_xmasChimney_mask, bg_origin(), bg_size());
    StoryMissionForm::drawSceneQuad(&IM::bind_xmasChimney_vidros, bg_origin(), bg_size());
}

}  // namespace qm
