/*
 * Sends six walkers through a scanner strip, one of them with the egg, and judges what the player
 * does to them. The constructor turns a cast table into people and keeps them by index, which is
 * how thief() finds its man. Each logic() call first sets style and vulnerability from a person's
 * x, then settles panic for the whole group. The escape check and the achievement read the same
 * people.
 */
#include "game/missions/events/Level_EasterXray.h"

#include "game/behaviors/Behavior_Death.h"
#include "game/engine/GameLogic.h"
#include "game/engine/Human.h"
#include "game/engine/ImageManager.h"
#include "game/missions/story/StoryCast.h"
#include "game/missions/story/StoryRules.h"
#include "game/records/RecordsManager.h"
#include "platform/Graphics.h"
#include "platform/Platform.h"

namespace qm {
namespace {

using IM = ImageManager;
constexpr float kY = -0.3f;

StoryMissionInfo xrayInfo() {
    return {QM_STORY_RECORD_KEY(easterXray),
            "EasterXray",
            {"X-ray", "Holiday criminal",
             "I'm pretty sure my Easter egg has just been stolen by one of these guys entering the building. This "
             "security X-ray machine will tell us the truth.",
             "Kill the guy with the stolen egg. Notice the X-ray machine is bullet-proof.", "That's my Easter egg!!",
             "Use the X-ray to find the guy with the egg", "Fail mission killing 2 innocents"},
            150,
            300};
}

StoryCastMember traveller(float startX, float speed, float runSpeed, bool thief) {
    return {.make = [=](const auto&) {
                return Human::walking_RunningDesperateFromToToSpeedRunSpeedDirRunDirSize(
                    {startX, kY}, {10, kY}, {-10, kY}, speed, runSpeed, Behavior::East, Behavior::West, 0.36f);
            },
            .style = Level_EasterXray::kStyleSuitcase,
            .deathMode = Behavior_Death::kModeFallback,
            .wallBlood = false,
            .groundBlood = true,
            .growTarget = 1.15f,
            .target = thief};
}

void setColor(Color c) {
    if (Graphics* g = Platform::shared().graphics.get()) g->setColor(c);
}

}  // namespace

Level_EasterXray::Level_EasterXray() : form_(xrayInfo()) {
    setWind(0);
    setDistance(0);
    // The row marked true has to stay third, because thief() returns travellers_[2] while logic()
    // recognises the egg carrier through killList_.
    const StoryCastMember cast[] = {
        traveller(-1.8f, 0.265f, 0.95f, false),  traveller(-1.92f, 0.255f, 0.85f, false),
        traveller(-2.18f, 0.26f, 0.9f, true),    traveller(-2.47f, 0.265f, 0.95f, false),
        traveller(-2.56f, 0.255f, 0.85f, false), traveller(-2.75f, 0.26f, 0.9f, false),
    };
    const auto people = StoryCast::build(*this, cast);
    for (size_t i = 0; i < travellers_.size(); ++i) travellers_[i] = people[i];
}

std::vector<std::string> Level_EasterXray::texturesArray() const {
    return StoryMissionForm::textures(
        {&IM::walking_suitcase, &IM::walking_suitcase_egg, &IM::walking_suitcase_xray,
         &IM::running_desperate_back_suitcase, &IM::running_desperate_back_suitcase_egg,
         &IM::running_desperate_back_suitcase_xray, &IM::dying_fallback_suitcase, &IM::xray_bg, &IM::xray_mask,
         &IM::xray_mask2, StoryMissionForm::kAimTexture, &IM::blood_ground, &IM::rocket_explosion, &IM::hurt,
         &IM::windowFrame});
}

float Level_EasterXray::zoom0() { return GameLogic::getGameMode() == 1 ? 1.2f : 1.0f; }

void Level_EasterXray::logic(double) {
    bool someoneDead = false;
    for (const auto& person : charactersList_) {
        if (insideScanner(person->pos().x)) {
            // The scanner shows what the suitcase holds, and stops every bullet.
            person->setStyle(contains(killList_, person) ? kStyleEgg : kStyleXray);
            person->setInvunerable(true);
        } else {
            // Both settings are written again outside the strip; without this a person who has
            // left the scanner would keep the x-ray look and stay bullet-proof.
            person->setStyle(kStyleSuitcase);
            person->setInvunerable(false);
        }
        someoneDead = someoneDead || !person->isAlive();
    }
    // A second pass is needed because someoneDead is final only after everyone was looked at; in
    // one loop, people listed before the victim would miss the death.
    for (const auto& person : charactersList_) {
        if (!someoneDead)
            person->setBlockReaction(true);
        else if (person->isAlive())
            person->react();
    }
}

bool Level_EasterXray::timeHasElapsed() {
    // The grace time keeps a thief who starts far left, at x = -2.18, from counting as gone in the
    // opening seconds.
    return GameLogic::getGameTime() > kGraceSeconds && isOutOfBounds(thief());
}

void Level_EasterXray::checkAchievement() {
    int32_t dead = 0;
    for (const auto& person : charactersList_) dead += person->isAlive() ? 0 : 1;
    // There is one thief, so three dead include at least two innocents whatever became of him. Two
    // dead count only while he lives: thief plus one innocent is not enough.
    if ((dead == 2 && thief()->isAlive()) || dead >= 3) provideAchievementReward();
    StoryMissionForm::dismissAchievementViewAfter(timeOfAchievement_);
}

void Level_EasterXray::drawBackGround() {
    StoryMissionForm::drawSceneQuad(&IM::bind_xray_bg, bg_origin(), bg_size());
}

void Level_EasterXray::drawMasks() {
    StoryMissionForm::drawSceneQuad(&IM::bind_xray_mask, bg_origin(), bg_size());
    // Half opacity is meant for the second mask alone, so full white is restored before anything
    // else is drawn.
    setColor({1, 1, 1, 0.5f});
    StoryMissionForm::drawSceneQuad(&IM::bind_xray_mask2, bg_origin(), bg_size());
    setColor({1, 1, 1, 1});
}

}  // namespace qm
