/*
 * Stages three outlaws at a street corner where, unlike in the lamp missions, the light is fixed
 * and can't be shot out. logic() only tracks how night vision is switched, and checkAchievement()
 * reads that record at the end. The scene's neon sign runs on game time inside drawBackGround(),
 * which also starts its buzz, so the sound depends on the scene being drawn. The masks go over the
 * people after drawCast(), which decides for each man whether he counts as lit.
 */
#include "game/missions/events/Level_LightCorner.h"

#include <cmath>

#include "game/behaviors/Behavior.h"
#include "game/behaviors/Behavior_Death.h"
#include "game/engine/GameLogic.h"
#include "game/engine/Human.h"
#include "game/engine/ImageManager.h"
#include "game/missions/story/StoryCast.h"
#include "game/records/RecordsManager.h"
#include "game/support/SoundManager.h"

namespace qm {
namespace {

StoryMissionInfo cornerInfo() {
    return {QM_STORY_RECORD_KEY(lightCorner),
            "LightCorner",
            {"Bohemia", "3 outlaws",
             "Main reference of the bohemia life in the 90's, this neighbourhood is now full of illegal gambling houses "
             "disguised as hotels.",
             "Kill the 3 guys who are taking care of it.", "Good old days...", "Be strategic to choose the order.",
             "Kill them switching night vision button only once"},
            LightPuzzleForm::kRewardPaid,
            LightPuzzleForm::kRewardFree};
}

// The watches are optional, unlike in the lamp missions: leaving them unset differs from naming
// cast indexes. The walker and the man at the right watch each other, and neither names the
// talker, index 0.
StoryCastMember outlaw(std::function<std::shared_ptr<Human>()> make, std::optional<std::vector<size_t>> watches) {
    return {.make = [make = std::move(make)](const auto&) { return make(); },
            .deathMode = Behavior_Death::kModeFallback,
            .wallBlood = false,
            .watches = std::move(watches),
            .target = true,
            .drawn = false};
}

// The corner's light and the window frame's inner quad, narrower here.
constexpr Point kLightCentre{0, -0.5f};
// A factor on bg_size(), not a size in itself, so the light grows with the background.
constexpr float kLightSize = 1.3f;
constexpr double kInnerFrameWidth = 1.4058;
// The walker is lit east of this.
constexpr float kWalkerLitFrom = 0.2f;

}  // namespace

Level_LightCorner::Level_LightCorner() : form_(cornerInfo()) {
    LightPuzzleForm::setUpLevel(*this);
    using B = Behavior;
    const StoryCastMember cast[] = {
        // In the dark, taking in every kill.
        outlaw([] {
            return Human::talking_RunningDesperateFromToSpeedDirRunDirSize({-0.8f, -0.6f}, {-10, -0.6f}, 5.0f, B::East,
                                                                          B::West, 0.4f);
        }, std::nullopt),
        outlaw([] {
            return Human::walkingWalking_RunningDesperateFromToTo2DirSpeedRunSpeedRunDirSize(
                {0.4f, -1.35f}, {0.9f, -1.35f}, {-10, -1.35f}, B::West, 0.25f, 1.0f, B::West, 0.56f);
        }, std::vector<size_t>{2}),
        outlaw([] {
            return Human::standing_RunningDesperateFromToSpeedDirRunDirSize({1.26f, -1.35f}, {10, -1.35f}, 1.0f,
                                                                           B::West, B::East, 0.56f);
        }, std::vector<size_t>{1}),
    };
    const auto people = StoryCast::build(*this, cast);
    humanA_ = people[0];
    humanB_ = people[1];
    humanC_ = people[2];
}

std::vector<std::string> Level_LightCorner::texturesArray() const {
    using IM = ImageManager;
    return StoryMissionForm::textures(
        {&IM::corner_lightbg_green, &IM::corner_lightbg_night, &IM::corner_lightmask_green, &IM::corner_lightmask_night,
         &IM::corner_mask_green, &IM::corner_mask_night, &IM::window, StoryMissionForm::kAimTexture,
         &IM::blood_ground, &IM::rocket_explosion, &IM::hurt, &IM::windowFrameNightVision, &IM::talking, &IM::standing,
         &IM::walking, &IM::running_desperate, &IM::running_desperate_back, &IM::dying_fallback, &IM::dying_knees});
}

void Level_LightCorner::logic(double) {
    // Moves on at most one step a frame, from never switched to on to off, and stays there:
    // switching on a second time changes nothing more. It looks at the current state and not at
    // button presses, so holding night vision on counts once.
    if (nightVisionON() && nightVisionSwitch_ == kNeverSwitched) nightVisionSwitch_ = kSwitchedOn;
    else if (!nightVisionON() && nightVisionSwitch_ == kSwitchedOn) nightVisionSwitch_ = kSwitchedOff;
}

bool Level_LightCorner::timeHasElapsed() {
    // One outlaw out of bounds is enough. There is no grace period, so all three must start within
    // bounds.
    return isOutOfBounds(humanA_) || isOutOfBounds(humanB_) || isOutOfBounds(humanC_);
}

void Level_LightCorner::checkAchievement() {
    // Switching on once and winning with night vision still on earns the reward; switching it off
    // again loses it. The comparison relies on the states being numbered in the order in which
    // they are reached.
    if (myResult == 1 && nightVisionSwitch_ <= kSwitchedOn) provideAchievementReward();
    StoryMissionForm::dismissAchievementViewAfter(timeOfAchievement_);
}

void Level_LightCorner::startSound() { SoundManager::playMusic_Hotel(); }
void Level_LightCorner::stopSound() { SoundManager::stopMusic_Hotel(); }

// Drops the fraction and tests for an even second: 2.7 becomes 2 and is lit, 3.2 becomes 3 and is
// dark. The sign is thus on for one second and off for the next, starting lit at 0.
bool Level_LightCorner::neonLitAt(double t) { return int64_t(std::trunc(t)) % 2 == 0; }

void Level_LightCorner::drawBackGround() {
    LightPuzzleForm::drawBackgroundQuad(*this, &ImageManager::bind_corner_lightbg_green);
    LightPuzzleForm::drawNightVisionTransition(*this, &ImageManager::bind_corner_lightbg_night, 1.0f);
    // The neon sign blinks by whole seconds and buzzes each time it lights up again.
    if (!neonLitAt(GameLogic::getGameTime())) {
        // Clearing the flag in the dark second lets the next lit one buzz again. Without it the
        // sign would buzz only the first time.
        soundOn_ = false;
    } else {
        LightPuzzleForm::drawBackgroundQuad(
            *this, nightVisionON() ? &ImageManager::bind_corner_mask_green : &ImageManager::bind_corner_mask_night);
        // This runs on every drawn frame, so the flag limits the buzz to one start for each lit
        // second.
        if (!soundOn_) {
            SoundManager::playSoundFileFormatInLoop("neon", "wav", false);
            soundOn_ = true;
        }
    }
    LightPuzzleForm::drawNightMaskAt(*this, &ImageManager::bind_corner_lightmask_night, kLightCentre,
                                     kLightSize * bg_size());
}

void Level_LightCorner::drawCast() {
    LightPuzzleForm::drawPerson(humanA_, false);
    // He paces between 0.4 and 0.9 and so stays lit until he flees west past 0.2. The other two
    // have fixed answers wherever they run.
    LightPuzzleForm::drawPerson(humanB_, humanB_->pos().x > kWalkerLitFrom);
    LightPuzzleForm::drawPerson(humanC_, true);
}

void Level_LightCorner::drawMasks() {
    // The corner's light falls over the people too, in both views.
    LightPuzzleForm::drawAlphaBlended(&ImageManager::bind_corner_lightmask_night, kLightCentre,
                                      kLightSize * bg_size(), 0.5f);
    LightPuzzleForm::drawGreenMaskAt(*this, &ImageManager::bind_corner_lightmask_green, kLightCentre,
                                     kLightSize * bg_size());
}

void Level_LightCorner::drawWindowFrame() {
    // Only the inner width differs from the defaults in FrameSizes; the other sizes are kept.
    LightPuzzleForm::FrameSizes sizes;
    sizes.innerWidth = kInnerFrameWidth;
    LightPuzzleForm::drawWindowFrame(*this, sizes);
}

}  // namespace qm
