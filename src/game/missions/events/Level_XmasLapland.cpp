/*
 * Sets up a one-target mission in which the target walks west with stops on the way to the door,
 * and decides when that mission is lost or earns its achievement. The constructor hands the
 * movement script to StoryCast and keeps the resulting person in humanA_, whose x position then
 * drives both tests. Drawing is split into a background and a later pass of overlays, with two
 * light layers timed by the game clock. The losing test also plays a sound, so asking it can
 * change state.
 */
#include "game/missions/events/Level_XmasLapland.h"

#include "game/behaviors/Behavior_Death.h"
#include "game/engine/GameLogic.h"
#include "game/engine/Human.h"
#include "game/engine/ImageManager.h"
#include "game/missions/story/StoryCast.h"
#include "game/records/RecordsManager.h"
#include "game/support/SoundManager.h"

namespace qm {
namespace {

using IM = ImageManager;
constexpr int32_t kStyleGrinch = 37;

StoryMissionInfo laplandInfo() {
    return {QM_STORY_RECORD_KEY(xmasLapland),
            "XmasLapland",
            {"Lapland", "Uninvited guest",
             "Santa Claus is already working on the gifts for this Christmas... Don't let anyone invade his house!",
             "Protect Santa's house!", "Santa won't be interrupted...", "Poor Santa...", "Kill him behind a snowman"},
            150,
            300};
}

}  // namespace

Level_XmasLapland::Level_XmasLapland() : form_(laplandInfo()) {
    setWind(0);
    setDistance(0);
    const StoryCastMember cast[] = {
        {.make = [](const auto&) {
             // The stops at x 0.243 and -0.418 fall inside the two bands of isBehindSnowman, so
             // moving a stop means moving its band as well. The last walking target (-4.03) and
             // the running target (-1.23) both lie beyond kDoorX (-0.9), so either route leads
             // past the door.
             return Human::
                 walkingStandingWalkingStandingWalkingStandingWalkingStandingWalking_RunningDesperateFromTo1To2To3To4To5ToRunDirRunDirDurSpeedRunSpeedSize(
                     {1.78f, -0.48f}, {1.48f, -0.48f}, {0.835f, -0.54f}, {0.243f, -0.45f}, {-0.418f, -0.45f},
                     {-4.03f, -0.35f}, {-1.23f, -0.4f}, Behavior::West, Behavior::West, 1.0, 0.3f, 0.9f, 0.34f);
         },
         .style = kStyleGrinch,
         .deathMode = Behavior_Death::kModeFallback,
         .wallBlood = false,
         .groundBlood = true,
         .growTarget = 1.1f,
         .target = true},
    };
    humanA_ = StoryCast::build(*this, cast)[0];
}

std::vector<std::string> Level_XmasLapland::texturesArray() const {
    return StoryMissionForm::textures({&IM::xmasLapland_bg, &IM::xmasLapland_mask, &IM::xmasLapland_trees,
                                       &IM::xmasLapland_snowman, &IM::xmasLapland_red, &IM::xmasLapland_yellow,
                                       StoryMissionForm::kAimTexture, &IM::blood_ground, &IM::rocket_explosion,
                                       &IM::hurt, &IM::windowFrame, &IM::walking_grinch, &IM::dying_grinch,
                                       &IM::running_grinch});
}

float Level_XmasLapland::zoom0() { return GameLogic::getGameMode() == 1 ? 1.2f : 1.0f; }

void Level_XmasLapland::drawBackGround() {
    StoryMissionForm::drawSceneQuad(&IM::bind_xmasLapland_bg, bg_origin(), bg_size());
}

void Level_XmasLapland::drawMasks() {
    StoryMissionForm::drawSceneQuad(&IM::bind_xmasLapland_mask, bg_origin(), bg_size());
    StoryMissionForm::drawSceneQuad(&IM::bind_xmasLapland_trees, bg_origin(), bg_size());
    StoryMissionForm::drawSceneQuad(&IM::bind_xmasLapland_snowman, bg_origin(), bg_size());
    const double t = GameLogic::getGameTime();
    kRedLights.draw(&IM::bind_xmasLapland_red, bg_origin(), bg_size(), t);
    kYellowLights.draw(&IM::bind_xmasLapland_yellow, bg_origin(), bg_size(), t);
}

bool Level_XmasLapland::timeHasElapsed() {
    // For the first three seconds the answer is false wherever he is, even outside the picture.
    // After that x = -0.95 counts as arrival, while -0.85 does not.
    const bool atTheDoor = GameLogic::getGameTime() > kGraceSeconds &&
                           (double(humanA_->pos().x) < kDoorX || isOutOfBounds(humanA_));
    // The condition can hold over many calls, so the flag keeps the sound to one start per level
    // object.
    if (atTheDoor && !doorSoundPlayed_) {
        doorSoundPlayed_ = true;
        SoundManager::playSoundFileFormatInLoop("grinch", "wav", false);
    }
    return atTheDoor;
}

bool Level_XmasLapland::isBehindSnowman(float x) {
    // Both bands exclude their ends. The float 0.3f widens to slightly more than 0.3 and so lies
    // outside, while the stop at 0.243 lies inside.
    return (double(x) > 0.1 && double(x) < 0.3) || (double(x) > -0.45 && x < -0.25f);
}

void Level_XmasLapland::checkAchievement() {
    if (myResult == 1 && isBehindSnowman(humanA_->pos().x)) provideAchievementReward();
    StoryMissionForm::dismissAchievementViewAfter(timeOfAchievement_);
}

}  // namespace qm
