/*
 * Sets two targets on a narrow stretch of the crown, one pacing and one standing, and loses the
 * mission if either leaves it alive. StoryCast builds both from a table, and the constructor keeps
 * them as intruder_ and intruder2_. That order matters later, because the achievement depends on
 * which of the two dies first.
 */
#include "game/missions/events/Level_July4Statue.h"

#include "game/behaviors/Behavior_Death.h"
#include "game/engine/GameLogic.h"
#include "game/engine/Human.h"
#include "game/engine/ImageManager.h"
#include "game/missions/story/StoryCast.h"
#include "game/records/RecordsManager.h"

namespace qm {
namespace {

using IM = ImageManager;
constexpr float kSize = 0.3f, kGrow = 1.2f;

StoryMissionInfo statueInfo() {
    return {QM_STORY_RECORD_KEY(july4Statue),
            "July4Statue",
            {"Top of the world", "2 terrorists",
             "We've just intercepted a phone call revealing that the guys on the crown of Statue of Liberty intend "
             "to take the next tourists as hostages. Kill them before the tourists arrive.",
             "Kill the criminals on the crown of Statue of Liberty.", "Fantastic!",
             "Kill both of the guys on the crown...", "Accomplish mission killing the right guy first"},
            150,
            300};
}

}  // namespace

Level_July4Statue::Level_July4Statue() : form_(statueInfo()) {
    setWind(0);
    setDistance(0);
    const StoryCastMember cast[] = {
        // Paces on the left: east to the second point, then west back.
        {.make = [](const auto&) {
             // The third point is where he runs once he panics. Both men flee west towards x =
             // -10, so the edge they cross is the one at -1.0.
             return Human::walkingWalking_RunningDesperateFromToTo2DirSpeedRunSpeedRunDirSize(
                 {-0.28f, 0.4f}, {0.05f, 0.435f}, {-10, 0.4f}, Behavior::West, 0.17f, 0.55f, Behavior::West, kSize);
         },
         .deathMode = Behavior_Death::kModeFallback,
         .groundBlood = false,
         .growTarget = kGrow,
         .target = true},
        // Stands on the right.
        {.make = [](const auto&) {
             return Human::standing_RunningDesperateFromToSpeedDirRunDirSize({0.3f, 0.41f}, {-10, 0.41f}, 0.6f,
                                                                             Behavior::West, Behavior::West, kSize);
         },
         .groundBlood = false,
         .growTarget = kGrow,
         .target = true},
    };
    const auto people = StoryCast::build(*this, cast);
    // The indexes follow the order of the cast table. Reordering its entries would swap the two
    // men and reverse the achievement's condition.
    intruder_ = people[0];
    intruder2_ = people[1];
}

std::vector<std::string> Level_July4Statue::texturesArray() const {
    return StoryMissionForm::textures({StoryMissionForm::kAimTexture, &IM::blood_ground, &IM::rocket_explosion,
                                       &IM::hurt, &IM::windowFrame, &IM::statue_bg, &IM::statue_mask, &IM::walking,
                                       &IM::standing, &IM::talking_irritated_B, &IM::running_desperate,
                                       &IM::running_desperate_back, &IM::dying_knees, &IM::dying_fallback});
}

void Level_July4Statue::drawBackGround() {
    StoryMissionForm::drawSceneQuad(&IM::bind_statue_bg, bg_origin(), bg_size());
}

void Level_July4Statue::drawMasks() {
    StoryMissionForm::drawSceneQuad(&IM::bind_statue_mask, bg_origin(), bg_size());
}

bool Level_July4Statue::isOutOfBounds(const std::shared_ptr<Character>& character) {
    const float x = character->pos().x;
    // Exactly -1.0 or 1.0 still counts as inside.
    return x < -kBoundX || x > kBoundX;
}

bool Level_July4Statue::timeHasElapsed() {
    // A reaction time of 0 means none yet; without the first test the mission would end once the
    // clock passed 2 s.
    return timeOfReaction() > 0 && GameLogic::getGameTime() - timeOfReaction() > 2.0;
}

bool Level_July4Statue::enemyEscaped() {
    if (!(GameLogic::getGameTime() > kGraceSeconds)) return false;
    for (const auto& h : {intruder_, intruder2_})
        if (h->isAlive() && isOutOfBounds(h)) return true;
    return false;
}

void Level_July4Statue::checkAchievement() {
    // This has to be called between the two kills, while the pacing man lives and the standing one
    // is dead; if both die between two calls, the flag stays false. Once set it holds, so the
    // reward can wait for the win, when both are dead and this test no longer passes.
    if (!killedRightGuyFirst_ && intruder_->isAlive() && !intruder2_->isAlive()) killedRightGuyFirst_ = true;
    if (myResult == 1 && killedRightGuyFirst_) provideAchievementReward();
    StoryMissionForm::dismissAchievementViewAfter(timeOfAchievement_);
}

}  // namespace qm
