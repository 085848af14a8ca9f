/*
 * Builds a light puzzle for two men and picks the advice that goes with its result. The
 * constructor creates both through StoryCast, one watching the other, and keeps them as humanA_
 * and humanB_. logic() remembers whether Night Vision was ever on, and tipForGameResult() reads
 * that memory. timeHasElapsed() reports the end as soon as either man is out of bounds. Light and
 * dark are fixed per person in drawCast() and do not follow the position.
 */
#include "game/missions/events/Level_LightTutorial.h"

#include "game/behaviors/Behavior.h"
#include "game/behaviors/Behavior_Death.h"
#include "game/engine/Human.h"
#include "game/engine/ImageManager.h"
#include "game/missions/story/StoryCast.h"
#include "game/records/RecordsManager.h"
#include "game/missions/story/StoryRules.h"

namespace qm {
namespace {

StoryMissionInfo tutorialInfo() {
    // The tip is nullopt here because tipForGameResult() picks the text itself. The last text
    // names the same 4 seconds as kAchievementSeconds, so the two have to change together.
    return {QM_STORY_RECORD_KEY(lightTutorial),
            "LightTutorial",
            {"Shadows in the mansion", "2 curious guys",
             "You may have never heard of them, but they know a lot about you. They are specialists in spying and "
             "selling personal information.",
             "Kill them. You can turn your Night Vision ON/OFF whenever you want.",
             "They won't check your e-mail tonight.", std::nullopt, "Kill both in less than 4 seconds"},
            LightPuzzleForm::kRewardPaid,
            LightPuzzleForm::kRewardFree};
}

}  // namespace

Level_LightTutorial::Level_LightTutorial() : form_(tutorialInfo(), true) {
    LightPuzzleForm::setUpLevel(*this);
    // The numbers in watches are indices into this array: {0} makes the second man watch the
    // first. An entry placed ahead of them would shift that index and the people[] lookups below.
    const StoryCastMember cast[] = {
        // In the lamp's light, seeing nobody.
        {.make = [](const auto&) {
             return Human::standing_RunningDesperateFromToSpeedDirRunDirSize({-0.8f, -0.8f}, {-10, -0.8f}, 1.0f,
                                                                            Behavior::East, Behavior::West, 0.6f);
         },
         .deathMode = Behavior_Death::kModeFallback,
         .wallBlood = true,
         .watches = std::vector<size_t>{},
         .target = true,
         .drawn = false},
        // In the dark, watching him.
        {.make = [](const auto&) {
             // He runs east and the man above runs west, to x 10 and -10, far enough out for
             // timeHasElapsed() to catch either of them.
             return Human::standing_RunningDesperateFromToSpeedDirRunDirSize({0.7f, -0.8f}, {10, -0.8f}, 1.0f,
                                                                            Behavior::West, Behavior::East, 0.6f);
         },
         .deathMode = Behavior_Death::kModeFallback,
         .wallBlood = false,
         .watches = std::vector<size_t>{0},
         .target = true,
         .drawn = false},
    };
    const auto people = StoryCast::build(*this, cast);
    humanA_ = people[0];
    humanB_ = people[1];
}

std::vector<std::string> Level_LightTutorial::texturesArray() const {
    using IM = ImageManager;
    return StoryMissionForm::textures(
        {&IM::mansion_lightbg_green, &IM::mansion_lightbg_night, &IM::mansion_lightmask_green,
         &IM::mansion_lightmask_night, &IM::window, StoryMissionForm::kAimTexture, &IM::blood_ground,
         &IM::rocket_explosion, &IM::hurt, &IM::windowFrameNightVision, &IM::standing, &IM::running_desperate,
         &IM::running_desperate_back, &IM::dying_fallback, &IM::dying_knees});
}

void Level_LightTutorial::logic(double) {
    // The flag is set but not cleared here, so switching Night Vision off again keeps the record.
    if (nightVisionON()) turnedNightVisionOn_ = true;
}

// One man out of bounds is enough, whatever became of the other.
bool Level_LightTutorial::timeHasElapsed() { return isOutOfBounds(humanA_) || isOutOfBounds(humanB_); }

Text Level_LightTutorial::tipForGameResult(int32_t) {
    // A player who has not used Night Vision is pointed to the button first; the hint about the
    // dark is kept for those who have found it. The result passed in makes no difference.
    return std::string(turnedNightVisionOn_ ? "If you kill someone in the dark, nobody reacts."
                                            : "Click the green button to activate Night Vision.");
}

void Level_LightTutorial::checkAchievement() {
    if (StoryRules::wonWithin(*this, kAchievementSeconds)) provideAchievementReward();
    // This runs on each check, whether or not the reward was paid just above.
    StoryMissionForm::dismissAchievementViewAfter(timeOfAchievement_);
}

void Level_LightTutorial::drawBackGround() {
    // The order matters: the green picture goes down first, the transition with the night picture
    // over it, and the night mask last.
    LightPuzzleForm::drawBackgroundQuad(*this, &ImageManager::bind_mansion_lightbg_green);
    LightPuzzleForm::drawNightVisionTransition(*this, &ImageManager::bind_mansion_lightbg_night, 1.0f);
    LightPuzzleForm::drawNightMask(*this, &ImageManager::bind_mansion_lightmask_night);
}

void Level_LightTutorial::drawCast() {
    LightPuzzleForm::drawPerson(humanA_, true);
    LightPuzzleForm::drawPerson(humanB_, false);
}

void Level_LightTutorial::drawMasks() { LightPuzzleForm::drawGreenMask(*this, &ImageManager::bind_mansion_lightmask_green); }

}  // namespace qm
