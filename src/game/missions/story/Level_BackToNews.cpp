/*
 * Puts a gunman on the heels of four people fleeing west and rewards one particular way of
 * failing. The fleeing helper makes the four unarmed rows, the gunman's row is written out in the
 * constructor, and both go through StoryCast::build. The finished people are then kept apart as
 * innocents_ and executorA_, which the achievement check reads.
 */
#include "game/missions/story/Level_BackToNews.h"

#include "game/behaviors/Behavior_Death.h"
#include "game/engine/GameLogic.h"
#include "game/engine/Human.h"
#include "game/engine/ImageManager.h"
#include "game/missions/story/StoryCast.h"
#include "game/missions/story/StoryRules.h"
#include "game/records/RecordsManager.h"

namespace qm {
namespace {

StoryMissionInfo backToNewsInfo() {
    return {QM_STORY_RECORD_KEY(backToNews),
            "BackToNews",
            {"Breaking news",
             "Mr. Gate",
             "A former senator had his illegal activities exposed by journalists. Now he is trying to eliminate "
             "them. Put Mr. Gate back on the news!",
             "Eliminate the threat.",
             "That's a cover story!",
             "You should protect him!",
             "Fail mission letting both of them die!",
             {{1, "That's a cover story!"}, {8, "He was just doing his job!"}, {11, "That's just a new scandal!"}}},
            1700,
            1700};
}

constexpr int32_t kRifleStyle = 1;

// The values are captured by copy because the lambda runs later, inside StoryCast::build, when
// these parameters no longer exist.
StoryCastMember fleeing(Point from, Point to, float speed, double phase) {
    return {.make = [=](const auto&) {
                return Human::runningDesperateForthFromToSpeedDirSize(from, to, speed, Behavior::West, 0.36f);
            },
            .deathMode = Behavior_Death::kModeKnees,
            .drawPhase = phase};
}

// The order must follow the cast table in the constructor. The journalist also has to come before
// the gunman, whose row looks him up among the people already made.
enum Row : size_t { kJournalist, kGunman, kInnocentB, kInnocentC, kInnocentD };

}  // namespace

Level_BackToNews::Level_BackToNews() : form_(backToNewsInfo()) {
    setWind(0);
    setDistance(0);
    // The gunman covers the 2.4 from 2.2 to -0.2 at 0.5 in 4.8 units of time. By then the
    // journalist, at 0.4, has run from 1 to -0.92 and is still 0.72 ahead.
    const StoryCastMember cast[] = {
        fleeing({1, -1.35f}, {-10, -1.35f}, 0.4f, 0.1),
        {.make = [](const StoryCastMember::People& above) {
             return Human::runningDesperateBackShootingAK47RunningBackToSpeedDirSizeVictimNShotsToKill(
                 {2.2f, -1.35f}, {-0.2f, -1.35f}, 0.5f, Behavior::West, 0.36f, above.at(kJournalist), 3);
         },
         .style = kRifleStyle,
         .deathMode = Behavior_Death::kModeFallback,
         .blockReaction = true,
         .target = true},
        fleeing({1.7f, -1.2f}, {-10, -1.2f}, 0.5f, 0.2),
        fleeing({1.6f, -1.55f}, {-10, -3.55f}, 0.5f, 0.3),
        fleeing({1.4f, -1.35f}, {-10, -2.35f}, 0.45f, 0.3),
    };
    const auto people = StoryCast::build(*this, cast);
    // The enlargement goes through the level's character list, so it has to come after build has
    // filled that list.
    for (const auto& person : charactersList()) person->growTarget(kGrowth);
    // The gunman's row is skipped here: rows 0, 2, 3 and 4 become innocents 0 to 3, which keeps
    // the journalist at index 0 for the achievement check.
    innocents_ = {people[kJournalist], people[kInnocentB], people[kInnocentC], people[kInnocentD]};
    executorA_ = people[kGunman];
}

std::vector<std::string> Level_BackToNews::texturesArray() const {
    using IM = ImageManager;
    return StoryMissionForm::textures({&IM::stairs, StoryMissionForm::kAimTexture, &IM::blood_ground,
                                       &IM::rocket_explosion, &IM::hurt, &IM::windowFrame, &IM::dying_fallback_ak47,
                                       &IM::running_desperate, &IM::running_desperate_back,
                                       &IM::running_desperate_back_ak47, &IM::shooting_ak47, &IM::dying_knees});
}

void Level_BackToNews::drawBackGround() {
    StoryMissionForm::drawSceneQuad(&ImageManager::bind_stairs, bg_origin(), bg_size());
}

float Level_BackToNews::zoom0() { return GameLogic::getGameMode() == 1 ? 1.0f : 1.2f; }

// Only the journalist and the gunman count; the fate of the three colleagues makes no difference.
void Level_BackToNews::checkAchievement() {
    if (StoryRules::allDead({innocents_[0], executorA_})) provideAchievementReward();
    StoryMissionForm::dismissAchievementViewAfter(timeOfAchievement_);
}

}  // namespace qm
