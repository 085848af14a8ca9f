/*
 * Plays a night scene in two layers: the night-vision hangar is drawn every frame, and the dark
 * hangar lies over it with an opacity that falls to nothing. The constructor casts a guard and two
 * leaders as targets and keeps them for the alarm, escape and achievement checks. Game time alone
 * drives the fade, the switch sound and the tutor's lines, each against its own threshold, so a
 * change to one of these times needs the others moved with it.
 */
#include "game/missions/events/Level_NightVisionMeeting.h"

#include "game/behaviors/Behavior_Death.h"
#include "game/engine/GameLogic.h"
#include "game/engine/Human.h"
#include "game/engine/ImageManager.h"
#include "game/missions/story/StoryCast.h"
#include "game/records/RecordsManager.h"
#include "game/support/SoundManager.h"
#include "platform/Graphics.h"
#include "platform/Platform.h"

namespace qm {
namespace {

StoryMissionInfo meetingInfo() {
    return {QM_STORY_RECORD_KEY(nightVisionMeeting),
            "NightVisionMeeting",
            {"NightVision 101 ", "Mobsters", "Two mob leaders are meeting by the hangar tonight, take them out! ",
             "Use your nightvision scope to eliminate them!", "They've seen the light! ", "Take out the guard first!",
             "Kill the right guy on the verge of escaping"},
            2700,
            5400};
}

// Only a Behavior_Death has the night-vision switch, hence the cast. A person with another kind of
// death behavior, or none, is left as he is.
void nightDeath(const std::shared_ptr<Human>& person) {
    if (auto death = std::dynamic_pointer_cast<Behavior_Death>(person->deathBehavior()))
        death->setShouldBeNightVision(true);
}

void setTint(Color c) {
    if (Graphics* g = Platform::shared().graphics.get()) g->setColor(c);
}

}  // namespace

Level_NightVisionMeeting::Level_NightVisionMeeting() : form_(meetingInfo()) {
    setWind(0);
    setDistance(0);
    // The row order fixes the indexes read back below: the guard is 0 and the leaders are 1 and 2.
    const StoryCastMember cast[] = {
        {.make = [](const auto&) { return Human::standing_TalkingRadioDirSize({1.35f, -0.615f}, Behavior::West, 0.2f); },
         .style = 1,
         .deathMode = Behavior_Death::kModeFallback,
         .groundBlood = false,
         .exclamate = true,
         .target = true},
        {.make = [](const auto&) {
             return Human::talking_RunningDesperateFromToSpeedDirRunDirSize({1.0f, -0.75f}, {10, -0.75f}, 0.45f,
                                                                           Behavior::East, Behavior::East, 0.3f);
         },
         .deathMode = Behavior_Death::kModeFallback,
         .groundBlood = true,
         .target = true},
        {.make = [](const auto&) {
             // He starts to the right of the other leader and runs west while that one runs east,
             // so their paths cross. The achievement counts on this westward run.
             return Human::talking_RunningDesperateFromToSpeedDirRunDirSize({1.3f, -0.75f}, {-10, -0.75f}, 0.6f,
                                                                           Behavior::West, Behavior::West, 0.3f);
         },
         .deathMode = Behavior_Death::kModeFallback,
         .groundBlood = true,
         .target = true},
    };
    const auto people = StoryCast::build(*this, cast);
    humanA_ = people[0];
    criminalA_ = people[1];
    criminalB_ = people[2];
    for (const auto& person : people) nightDeath(person);
}

std::vector<std::string> Level_NightVisionMeeting::texturesArray() const {
    using IM = ImageManager;
    return StoryMissionForm::textures(
        {&IM::hangarNight, &IM::hangarNightVision, StoryMissionForm::kAimTexture, &IM::blood_ground_nightvision,
         &IM::blood_ground, &IM::rocket_explosion, &IM::hurt, &IM::windowFrameNightVision, &IM::dying_fallback,
         &IM::dying_knees, &IM::standing, &IM::walking, &IM::running_desperate, &IM::running_desperate_back,
         &IM::talking, &IM::standing_ak47, &IM::standing_cellphone, &IM::dying_fallback_ak47, &IM::exclamation});
}

// The fade goes by drawn frames, not by seconds. From 1.0 in steps of 0.015, the 66th frame after
// kDarkUntil still draws the dark layer at about 0.01, and the 67th falls below zero and returns
// early. From then on fade_ keeps sinking, so fadeLevel() can be negative.
void Level_NightVisionMeeting::drawBackGround() {
    StoryMissionForm::drawSceneQuad(&ImageManager::bind_hangarNightVision, bg_origin(), bg_size());
    if (GameLogic::getGameTime() <= kDarkUntil) {
        fade_ = 1.0f;
    } else {
        fade_ -= kFadeStep;
        if (fade_ <= 0) return;
    }
    setTint({0.5f, 0.5f, 0.5f, fade_});
    StoryMissionForm::drawSceneQuad(&ImageManager::bind_hangarNight, bg_origin(), bg_size());
    // Full white goes back in, or whatever is drawn next would inherit the half-grey, partly
    // transparent tint. The early return above needs no such reset, as no tint has been set by
    // then.
    setTint({1, 1, 1, 1});
}

float Level_NightVisionMeeting::zoom0() { return GameLogic::getGameMode() == 1 ? 1.5f : 1.0f; }

// The night-vision flag doubles as the latch that lets the sound play once: it is set right after
// the sound starts, and the test fails from then on.
void Level_NightVisionMeeting::logic(double) {
    if (GameLogic::getGameTime() > kSwitchSoundAt && !nightVisionON()) {
        SoundManager::playSoundFileFormatInLoop("visao_noturna_on", "wav", false);
        setNightVisionON(true);
    }
}

// Each line ends where the next begins, because the tests are strict: at exactly 4.0 the guard
// hint is already showing, and at 6.3 nothing is.
Text Level_NightVisionMeeting::tutorComment() {
    const double t = GameLogic::getGameTime();
    if (t < 1.7) return std::nullopt;
    if (t < 4.0) return std::string("Night Vision ON");
    if (t < 6.3) return std::string("Take out the guard first!");
    return std::nullopt;
}

// No clock is read here. The guard's reaction is what ends the mission, which is why the text
// paired with it speaks of alarms.
bool Level_NightVisionMeeting::timeHasElapsed() { return humanA_->didReact(); }

bool Level_NightVisionMeeting::enemyEscaped() {
    return isOutOfBounds(criminalA_) || isOutOfBounds(criminalB_) || isOutOfBounds(humanA_);
}

// The second leader starts at x 1.3, so he has to cover 3.0 to the west before a kill counts.
void Level_NightVisionMeeting::checkAchievement() {
    if (!criminalB_->isAlive() && criminalB_->pos().x < kAchievementX) provideAchievementReward();
    // A paid view is closed after its four seconds, as every mission does.
    StoryMissionForm::dismissAchievementViewAfter(timeOfAchievement_);
}

}  // namespace qm
