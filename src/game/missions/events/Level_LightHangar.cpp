/*
 * Runs a mission in which four targets meet around one lamp that can be shot out. The constructor
 * builds the people and the lamp, and logic waits for the lamp to go out, then gives all four the
 * same empty vision list. The lamp's state also steers the drawing: it decides whether the light
 * effect and both masks appear and whether people are drawn as lit. checkAchievement combines the
 * win result with the shots counted by willShootAt.
 */
#include "game/missions/events/Level_LightHangar.h"

#include <algorithm>
#include <cmath>

#include "game/behaviors/Behavior.h"
#include "game/behaviors/Behavior_Death.h"
#include "game/engine/GameLogic.h"
#include "game/engine/Human.h"
#include "game/engine/ImageManager.h"
#include "game/engine/Light.h"
#include "game/missions/story/StoryCast.h"
#include "game/records/RecordsManager.h"

namespace qm {
namespace {

// The "4 shots" in the last text is written by hand and matches kAchievementShots, so change the
// two together.
StoryMissionInfo hangarInfo() {
    return {QM_STORY_RECORD_KEY(lightHangar),
            "LightHangar",
            {"Dark Side", "4 criminals",
             "This guys work for big competing companies and secretly meet here to fix prices without drawing media "
             "attention.",
             "Eliminate all of them.", "This meeting is not a secret anymore!", "Shoot the light!",
             "Achieve mission with 4 shots"},
            LightPuzzleForm::kRewardPaid,
            LightPuzzleForm::kRewardFree};
}

// Wraps a factory that needs no arguments into a cast row. No watches are named here, and logic
// relies on that: it takes a vision list on people_[0] as the sign that the dark was already
// handled. The people are marked as not drawn because drawCast draws them with the lamp's state.
StoryCastMember person(std::function<std::shared_ptr<Human>()> make) {
    return {.make = [make = std::move(make)](const auto&) { return make(); },
            .deathMode = Behavior_Death::kModeFallback,
            .wallBlood = false,
            .target = true,
            .drawn = false};
}

}  // namespace

Level_LightHangar::Level_LightHangar() : form_(hangarInfo()) {
    LightPuzzleForm::setUpLevel(*this);
    using B = Behavior;
    // Row order becomes the index in people_. The first two face each other, and each runs away
    // from his partner.
    const StoryCastMember cast[] = {
        person([] {
            return Human::talking_RunningDesperateFromToSpeedDirRunDirSize({-1.2f, -0.85f}, {-10, -0.85f}, 1.1f, B::East,
                                                                          B::West, 0.58f);
        }),
        person([] {
            return Human::talking_RunningDesperateFromToSpeedDirRunDirSize({-0.9f, -0.85f}, {10, -0.85f}, 1.1f, B::West,
                                                                          B::East, 0.58f);
        }),
        person([] {
            return Human::standing_RunningDesperateFromToSpeedDirRunDirSize({-0.45f, -0.78f}, {-10, -0.78f}, 0.9f,
                                                                           B::East, B::West, 0.552f);
        }),
        person([] {
            // He walks towards x = -10 at 0.2 from the start, so even without an alarm he ends up
            // leaving, which timeHasElapsed counts.
            return Human::walking_RunningDesperateFromToToSpeedRunSpeedDirRunDirSize(
                {-0.1f, -0.88f}, {-10, -0.88f}, {-10, -0.88f}, 0.2f, 1.0f, B::West, B::West, 0.6f);
        }),
    };
    const auto people = StoryCast::build(*this, cast);
    // The copy has no bounds check: people_ has four slots, so the cast must not grow past four
    // rows without it.
    std::copy(people.begin(), people.end(), people_);
    lightA_ = Light::placeHolderAtPosSize({-1.05f, 0.33f}, 1.0f);
    charactersList().push_back(lightA_);
    objectList().push_back(lightA_);
}

std::vector<std::string> Level_LightHangar::texturesArray() const {
    using IM = ImageManager;
    return StoryMissionForm::textures(
        {&IM::hangar_lightbg_green, &IM::hangar_lightbg_night, &IM::hangar_lightmask_green, &IM::hangar_lightmask_night,
         &IM::hangar_lighteffect, &IM::window, StoryMissionForm::kAimTexture, &IM::blood_ground, &IM::rocket_explosion,
         &IM::hurt, &IM::windowFrameNightVision, &IM::talking, &IM::walking, &IM::standing, &IM::running_desperate,
         &IM::running_desperate_back, &IM::dying_fallback, &IM::dying_knees});
}

// Once the list is set, people_[0] has one and later calls return early, so the swap happens a
// single time.
void Level_LightHangar::logic(double) {
    // The lamp out: from now on nobody sees anybody.
    if (lightA_->isAlive() || people_[0]->visionList()) return;
    const SharedVisionList darkness = Character::makeVisionList();
    for (const auto& p : people_) p->setVisionList(darkness);
}

bool Level_LightHangar::timeHasElapsed() {
    // One person out of bounds is enough, whichever of the four it is.
    return std::any_of(std::begin(people_), std::end(people_), [this](const auto& p) { return isOutOfBounds(p); });
}

void Level_LightHangar::checkAchievement() {
    // The count must match exactly: a win with 5 shots pays nothing. Shots at the lamp count as
    // well.
    if (myResult == 1 && nShots_ == kAchievementShots) provideAchievementReward();
    StoryMissionForm::dismissAchievementViewAfter(timeOfAchievement_);
}

float Level_LightHangar::lightEffectAlpha(double t) {
    // p is the time within the current 0.8 s cycle. At t = 1.0, p is 0.2 and the alpha is 2 - 7 *
    // 0.2 = 0.6; at t = 1.2, p is 0.4 and the value 2 is cut to 1. The lower clamp keeps a glow of
    // 0.2 near the cycle's ends.
    const double p = t - 0.8 * std::trunc(t / 0.8);
    return float(std::min(1.0, std::max(0.2, 2 - 7 * std::fabs(p - 0.4))));
}

void Level_LightHangar::drawBackGround() {
    LightPuzzleForm::drawBackgroundQuad(*this, &ImageManager::bind_hangar_lightbg_green);
    LightPuzzleForm::drawNightVisionTransition(*this, &ImageManager::bind_hangar_lightbg_night, 1.0f);
    // With the lamp out, only the plain background and its night vision transition remain.
    if (!lightA_->isAlive()) return;
    LightPuzzleForm::drawAlphaBlended(&ImageManager::bind_hangar_lighteffect, bg_origin(), bg_size(),
                                      lightEffectAlpha(GameLogic::getGameTime()));
    LightPuzzleForm::drawNightMask(*this, &ImageManager::bind_hangar_lightmask_night);
}

void Level_LightHangar::drawCast() {
    const bool lit = lightA_->isAlive();
    for (const auto& p : people_) LightPuzzleForm::drawPerson(p, lit);
    LightPuzzleForm::drawLamp(lightA_);
}

void Level_LightHangar::drawMasks() {
    if (lightA_->isAlive()) LightPuzzleForm::drawGreenMask(*this, &ImageManager::bind_hangar_lightmask_green);
}

}  // namespace qm
