/*
 * Sets two men talking to each other, the first of them the target, and follows them through two
 * stored pointers. The logic keeps the second man's wall-blood flag in step with where he is,
 * because his way out leads past a window. The mission's time is up when the first man is out of
 * bounds, and the achievement asks for both deaths.
 */
#include "game/missions/story/Level_Meeting.h"

#include "game/behaviors/Behavior_Death.h"
#include "game/engine/GameLogic.h"
#include "game/engine/Human.h"
#include "game/engine/ImageManager.h"
#include "game/missions/story/StoryCast.h"
#include "game/missions/story/StoryRules.h"
#include "game/records/RecordsManager.h"

namespace qm {
namespace {

StoryMissionInfo meetingInfo() {
    return {QM_STORY_RECORD_KEY(meeting),
            "Meeting",
            {"The Meeting", "Mr. G.",
             "We found out this guy is responsible for a pizzeria massacre last year. We've decided to make sure he "
             "won't ever repeat that again.",
             "Eliminate him. He loves wearing blue.", "Someone should clean that wall.",
             "He loves blue, agent, I told you.", "Kill both Mr. G. and his friend!"},
            95,
            190};
}

// The window's glass: a death in front of it leaves no blood on the wall.
constexpr StoryRules::XInterval kWindow[] = {{0.58f, 1.01f}};

}  // namespace

Level_Meeting::Level_Meeting() : form_(meetingInfo()) {
    setWind(0);
    setDistance(0);
    // The men stand at -0.8 and -0.5 facing each other, and each flees behind his own back, to -10
    // and to 10. The row order fixes who is humanA_ and who is humanB_ below.
    const StoryCastMember cast[] = {
        {.make = [](const auto&) {
             return Human::talking_RunningDesperateFromToSpeedDirRunDirSize({-0.8f, -0.6f}, {-10, -0.6f}, 1.0f,
                                                                           Behavior::East, Behavior::West, 0.4f);
         },
         .style = 4,
         .deathMode = Behavior_Death::kModeFallback,
         .wallBlood = true,
         .target = true},
        {.make = [](const auto&) {
             return Human::talking_RunningDesperateFromToSpeedDirRunDirSize({-0.5f, -0.6f}, {10, -0.6f}, 1.0f,
                                                                           Behavior::West, Behavior::East, 0.4f);
         },
         .deathMode = Behavior_Death::kModeFallback,
         .wallBlood = true},
    };
    const auto people = StoryCast::build(*this, cast);
    humanA_ = people[0];
    humanB_ = people[1];
}

std::vector<std::string> Level_Meeting::texturesArray() const {
    using IM = ImageManager;
    return StoryMissionForm::textures({&IM::window, StoryMissionForm::kAimTexture, &IM::blood_ground,
                                       &IM::rocket_explosion, &IM::hurt, &IM::windowFrame, &IM::talking,
                                       &IM::talking_bluecap, &IM::running_desperate, &IM::running_desperate_back,
                                       &IM::running_desperate_back_bluecap, &IM::dying_fallback, &IM::dying_knees,
                                       &IM::dying_fallback_bluecap});
}

void Level_Meeting::drawBackGround() {
    StoryMissionForm::drawSceneQuad(&ImageManager::bind_window, bg_origin(), bg_size());
}

float Level_Meeting::zoom0() { return GameLogic::getGameMode() == 1 ? 1.2f : 1.0f; }

bool Level_Meeting::checkShouldSpillBloodWallAtPosition(Point pos) {
    // The interval here names the stretch without blood, the reverse of a list of walls: x = 0.8
    // is in front of the glass and gives false, while 0.2 gives true.
    return StoryRules::spillsBloodWallAt(pos.x, kWindow);
}

void Level_Meeting::logic(double) {
    // Only humanB_ needs this. He runs east from -0.5 and crosses the window between 0.58 and
    // 1.01, whereas humanA_ runs west from -0.8 and never comes near it, so the value from his row
    // can stand.
    StoryRules::setWallBlood(humanB_, checkShouldSpillBloodWallAtPosition(humanB_->pos()));
}

// humanA_ is the target, and he starts inside the scene, so no minimum time is needed before the
// test. The other man may leave without ending anything.
bool Level_Meeting::timeHasElapsed() { return isOutOfBounds(humanA_); }

void Level_Meeting::checkAchievement() {
    // Only the first man is marked as a target, yet his friend must be dead as well for the
    // reward.
    if (StoryRules::allDead({humanA_, humanB_})) provideAchievementReward();
    StoryMissionForm::dismissAchievementViewAfter(timeOfAchievement_);
}

}  // namespace qm
