/*
 * Sends a boat and its sailor westward together and asks the player to destroy the boat. The
 * constructor builds both and fills the level's lists; logic then watches the boat's x and both
 * lives to make the pair untouchable, hide them and start the explosion sound. Once myResult is 1,
 * the light and the camera shake are worked out from the game time since timeOfResult(), so
 * neither keeps a timer of its own.
 */
#include "game/missions/events/Level_July4Boat.h"

#include <algorithm>
#include <cmath>

#include "game/behaviors/Behavior_Death.h"
#include "game/behaviors/Behavior_Death_Boat_Explosion.h"
#include "game/engine/Boat.h"
#include "game/engine/GameLogic.h"
#include "game/engine/Human.h"
#include "game/engine/ImageManager.h"
#include "game/missions/events/BlinkingLayer.h"
#include "game/records/RecordsManager.h"
#include "game/support/SoundManager.h"

namespace qm {
namespace {

using IM = ImageManager;
constexpr float kPulsePeriod = 0.18f, kPulseDelta = 0.2f, kPulseMin = 0.7f, kPulseMax = 1.0f;

StoryMissionInfo boatInfo() {
    return {QM_STORY_RECORD_KEY(july4Boat),
            "July4Boat",
            {"Road to the island", "Sailor",
             "A terrorist is trying to reach Liberty Island with his own boat to avoid standard security "
             "screening. Keep the area safe, without letting the media know you killed him.",
             "Eliminate the threat, but make it look like an accident!", "Nice explosion...",
             "Shoot the boat engine.", "Accomplish mission in less than 2 seconds"},
            150,
            300};
}

}  // namespace

Level_July4Boat::Level_July4Boat() : form_(boatInfo()) {
    setWind(0);
    setDistance(0);
    // He rides the boat, a little west of and above its reference point.
    intruder_ = Human::walkingFromToSpeedDirSize({2.19f, -0.88f}, {-1.2f, -0.88f}, 0.5f, Behavior::West, 0.12f);
    intruder_->growTarget(5.0f);
    if (auto death = std::dynamic_pointer_cast<Behavior_Death>(intruder_->deathBehavior()))
        death->setShouldSpillBloodGround(false);
    // Nothing here ties the sailor to the boat: they stay together because both head west at 0.5
    // from almost the same x. Change one and the other must follow.
    boat_ = Boat::sailingFromToSpeedDirSize({2.2f, -0.9f}, {-1.2f, -0.9f}, 0.5f, Behavior::West, 0.4f);
    boat_->growTarget(2.0f);
    auto explosion = std::make_shared<Behavior_Death_Boat_Explosion>();
    explosion->setDir(Behavior::West);
    explosion->setShouldSpillBloodGround(false);
    boat_->setDeathBehavior(explosion);
    // The sailor is no prop: shooting him is shooting an innocent.
    charactersList_ = {intruder_, boat_};
    drawList_ = {intruder_, boat_};
    killList_ = {boat_};
}

std::vector<std::string> Level_July4Boat::texturesArray() const {
    return StoryMissionForm::textures(
        {&IM::ny_bg, &IM::ny_mask, &IM::ny_light, &IM::ny_boat, &IM::ny_splash, &IM::ny_explosion,
         &IM::dying_splashing, StoryMissionForm::kAimTexture, &IM::blood_ground, &IM::rocket_explosion, &IM::hurt,
         &IM::windowFrame, &IM::walking, &IM::standing, &IM::talking_irritated_B, &IM::running_desperate,
         &IM::running_desperate_back, &IM::dying_knees, &IM::dying_fallback});
}

void Level_July4Boat::logic(double) {
    const float x = boat_->pos().x;
    // The boat's x decides for both characters, and these flags are set here but not cleared.
    // Heading west it passes -0.82 before -0.95, so it is already untouchable when it vanishes.
    if (x < kInvulnerableX) {
        boat_->setInvunerable(true);
        intruder_->setInvunerable(true);
    }
    if (x < kInvisibleX) {
        boat_->setInvisible(true);
        intruder_->setInvisible(true);
    }
    if (!boat_->isAlive() || !intruder_->isAlive()) intruder_->setInvisible(true);
    // The boat stays dead on later calls, so without this flag the sound would be started again
    // each time.
    if (!boat_->isAlive() && !startedExplosion_) {
        SoundManager::playSoundFileFormatInLoop("explosion_boat", "wav", false);
        startedExplosion_ = true;
    }
}

bool Level_July4Boat::timeHasElapsed() {
    // The > 0 test keeps a reaction time of 0 from counting as a reaction, which would end the
    // mission at 2 s.
    return timeOfReaction() > 0 && GameLogic::getGameTime() - timeOfReaction() > 2.0;
}

bool Level_July4Boat::enemyEscaped() {
    return GameLogic::getGameTime() > kGraceSeconds && boat_->pos().x < kInvulnerableX;
}

void Level_July4Boat::checkAchievement() {
    if (myResult == 1 && GameLogic::getGameTime() < kAchievementSeconds) provideAchievementReward();
    StoryMissionForm::dismissAchievementViewAfter(timeOfAchievement_);
}

// Besides answering, this stores the offset that cameraShakeAmplitude() returns, so it has to run
// first. On a false answer the old offset stays.
bool Level_July4Boat::shouldShakeCamera() {
    if (myResult != 1) return false;
    const float d = float(GameLogic::getGameTime() - timeOfResult());
    if (!(d < float(kShakeSeconds))) return false;
    // Full strength for 0.8 s, then a straight fall to 0 at 1.2 s, with the sign flipping every
    // 0.05 s. At d = 1.03, a is 0.425 and r is 0.03, giving +0.425; at d = 1.07 it is -0.325.
    const float a = d <= 0.8f ? 1.0f : 1.0f - 2.5f * (d - 0.8f);
    const float r = d - 0.1f * std::trunc(d / 0.1f);
    cameraShake_ = r > 0.05f ? Point{0, -a} : Point{0, a};
    return true;
}

float Level_July4Boat::pulsePhaseAt(double t, float period) {
    // With t = 1.0 and a period of 0.18, k is 5 and the phase is about 0.1. The product is rounded
    // to float before the subtraction, so fmod could give slightly different phases.
    const double k = std::trunc(t / double(period));
    return float(t - double(float(k) * period));
}

double Level_July4Boat::lightAlphaAt(double t, double d) {
    // The pulse follows the game clock t, not d, so it can begin mid-period at the win. Afterwards
    // d = 1.5 gives 0.5, and max holds the alpha at 0 from 1.6 on.
    if (d < kPulseSeconds)
        return BlinkWave{kPulsePeriod, kPulseDelta, kPulseMin, kPulseMax}.alphaAtPhase(pulsePhaseAt(t, kPulsePeriod));
    return std::max(1.0 - 5.0 * (d - kPulseSeconds), 0.0);
}

void Level_July4Boat::fadeWithPeriodoDeltaFadeMinFadeMax(float period, float delta, float fadeMin, float fadeMax) {
    const double t = GameLogic::getGameTime();
    BlinkWave::fadeTo(BlinkWave{period, delta, fadeMin, fadeMax}.alphaAtPhase(pulsePhaseAt(t, period)));
}

void Level_July4Boat::drawAndUnfade(Point p) { BlinkWave::drawAndUnfade(p, bg_size()); }

void Level_July4Boat::drawBackGround() {
    StoryMissionForm::drawSceneQuad(&IM::bind_ny_bg, bg_origin(), bg_size());
    if (myResult != 1) return;
    const double t = GameLogic::getGameTime(), d = t - timeOfResult();
    if (d < kPulseSeconds) fadeWithPeriodoDeltaFadeMinFadeMax(kPulsePeriod, kPulseDelta, kPulseMin, kPulseMax);
    else BlinkWave::fadeTo(lightAlphaAt(t, d));
    ImageManager::sharedImageManager().bind_ny_light();
    drawAndUnfade(bg_origin());
}

void Level_July4Boat::drawMasks() { StoryMissionForm::drawSceneQuad(&IM::bind_ny_mask, bg_origin(), bg_size()); }

}  // namespace qm
