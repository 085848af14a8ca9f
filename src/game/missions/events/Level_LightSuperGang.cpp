/*
 * Sets up, judges and draws a light puzzle with five targets at once. The constructor builds them
 * through StoryCast, keeps them in targets_ in cast order and puts them into drawList() in another
 * order. drawCast() decides from each one's current x whether he is lit, so a runner heading east
 * goes dark on the way. The shots counted in willShootAt() feed checkAchievement(), while
 * enemyEscaped() looks through the kill list for anyone out of bounds. Background, night picture
 * and masks share one widened size so that they stay aligned.
 */
#include "game/missions/events/Level_LightSuperGang.h"

#include <algorithm>

#include "game/behaviors/Behavior.h"
#include "game/engine/Human.h"
#include "game/engine/ImageManager.h"
#include "game/missions/story/StoryCast.h"
#include "game/records/RecordsManager.h"

namespace qm {
namespace {

StoryMissionInfo gangInfo() {
    // The last text promises exactly 2 shots, so it has to change together with kAchievementShots.
    return {QM_STORY_RECORD_KEY(lightSuperGang),
            "LightSuperGang",
            {"Cyber Gang", "5 virtual criminals",
             "This gang is specialized in cyber crimes, stealing secret information from companies around the globe. "
             "Show that old-style punishment still works in this Digital Age.",
             "Take these virtual criminals out from the real world!", "Internet is a safer place now.",
             "Kill 3 of them in the first shot!", "Kill them with exactly 2 shots"},
            LightPuzzleForm::kRewardPaid,
            LightPuzzleForm::kRewardFree};
}

// Adapts a maker without arguments to the form StoryCast takes, which receives the people built so
// far. That list is ignored, so a gangster made here can't depend on another one. drawn is false
// since the constructor fills drawList() itself.
StoryCastMember gangster(std::function<std::shared_ptr<Human>()> make, float grow) {
    return {.make = [make = std::move(make)](const auto&) { return make(); },
            .growTarget = grow,
            .target = true,
            .drawn = false};
}

// Every scene quad of this mission is a little wider than the background.
constexpr float kSceneWidth = 1.02f;

}  // namespace

Level_LightSuperGang::Level_LightSuperGang() : form_(gangInfo()) {
    LightPuzzleForm::setUpLevel(*this);
    using B = Behavior;
    // Each run ends at x 10 or -10, far past the scene, which lets enemyEscaped() catch the
    // runner: the first and fourth go east, the other three west. The position in this array
    // becomes the index in targets_.
    const StoryCastMember cast[] = {
        gangster([] {
            return Human::talking_RunningDesperateFromToSpeedDirRunDirSize({-1.45f, -0.8f}, {10, -0.8f}, 1.05f, B::East,
                                                                          B::East, 0.6656f);
        }, 1.1f),
        gangster([] {
            return Human::standingWalkingStandingWalkingStandingWalking_RunningDesperateFromToTo2ToRunDirDir2SpeedRunSpeedRunDirSize(
                {-1.28f, -0.78f}, {-0.95f, -0.78f}, {-1.1f, -0.76f}, {-10, -0.76f}, B::West, B::West, 0.2f, 0.8f,
                B::West, 0.5376f);
        }, 1.2f),
        gangster([] {
            return Human::standing_RunningDesperateFromToSpeedDirRunDirSize({-0.95f, -0.8f}, {-10, -0.8f}, 0.7f, B::East,
                                                                           B::West, 0.7168f);
        }, 1.1f),
        gangster([] {
            return Human::talking_RunningDesperateFromToSpeedDirRunDirSize({-0.82f, -0.75f}, {10, -0.75f}, 0.75f,
                                                                          B::West, B::East, 0.64f);
        }, 1.1f),
        gangster([] {
            return Human::standingWalkingStandingWalking_RunningDesperateFromToTo2DirSpeedRunSpeedRunDirSize(
                {-0.5f, -0.85f}, {-1.28f, -0.8f}, {-10, -0.8f}, B::East, 0.2f, 0.75f, B::West, 0.6656f);
        }, 1.1f),
    };
    const auto people = StoryCast::build(*this, cast);
    // targets_ holds exactly five, the size of cast. A sixth member would be copied past its end
    // unless the array grows too.
    std::copy(people.begin(), people.end(), targets_);
    // Drawn back to front: D, B, A, E, C.
    for (size_t i : {3, 1, 0, 4, 2}) drawList().push_back(targets_[i]);
}

std::vector<std::string> Level_LightSuperGang::texturesArray() const {
    using IM = ImageManager;
    return StoryMissionForm::textures(
        {&IM::mansion_lightbg_green, &IM::mansion_lightbg_night, &IM::mansion_lightmask_green,
         &IM::mansion_lightmask_night, &IM::window, StoryMissionForm::kAimTexture, &IM::blood_ground,
         &IM::rocket_explosion, &IM::hurt, &IM::windowFrameNightVision, &IM::running_desperate,
         &IM::running_desperate_back, &IM::dying_fallback, &IM::dying_knees, &IM::standing, &IM::talking, &IM::walking});
}

// A target who ran out of the scene ends the mission in either game mode (in
// the aim-moves mode too, where it would otherwise never end).
bool Level_LightSuperGang::enemyEscaped() {
    // One runner out of bounds is enough; an empty kill list gives false.
    return std::any_of(killList().begin(), killList().end(), [this](const auto& c) { return isOutOfBounds(c); });
}

void Level_LightSuperGang::checkAchievement() {
    // This is an equality, not a limit: a win with three shots earns nothing. nShots_ grows with
    // each call of willShootAt(), wherever the shot lands.
    if (myResult == 1 && nShots_ == kAchievementShots) provideAchievementReward();
    StoryMissionForm::dismissAchievementViewAfter(timeOfAchievement_);
}

void Level_LightSuperGang::drawBackGround() {
    LightPuzzleForm::drawBackgroundQuad(*this, &ImageManager::bind_mansion_lightbg_green, kSceneWidth);
    LightPuzzleForm::drawNightVisionTransition(*this, &ImageManager::bind_mansion_lightbg_night, 1.0f, kSceneWidth);
    // The At variant takes the final size, so the factor is multiplied into bg_size() here, while
    // the two calls above receive kSceneWidth by itself. With different factors the mask would no
    // longer fit the picture.
    LightPuzzleForm::drawNightMaskAt(*this, &ImageManager::bind_mansion_lightmask_night, bg_origin(),
                                     kSceneWidth * bg_size());
}

void Level_LightSuperGang::drawCast() {
    // The negated test makes exactly -0.2 count as lit. The talker who starts at -0.82 is lit at
    // first and is drawn dark once his run east has taken him to, say, -0.1. Entries that are not
    // Characters are skipped.
    for (const auto& member : drawList())
        if (auto c = std::dynamic_pointer_cast<Character>(member)) LightPuzzleForm::drawPerson(c, !(c->pos().x > kLitTo));
}

void Level_LightSuperGang::drawMasks() {
    LightPuzzleForm::drawGreenMaskAt(*this, &ImageManager::bind_mansion_lightmask_green, bg_origin(),
                                     kSceneWidth * bg_size());
}

}  // namespace qm
