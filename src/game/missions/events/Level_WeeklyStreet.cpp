/*
 * Runs a weekly mission with one target walking west through a crowd, without wind or distance.
 * Each frame logic decides again, from his current place and kWalls, whether his death may mark a
 * wall, and then steps the crowd.
 */
#include "game/missions/events/Level_WeeklyStreet.h"

#include "game/behaviors/Behavior_Death.h"
#include "game/engine/GameLogic.h"
#include "game/engine/Human.h"
#include "game/engine/ImageManager.h"
#include "game/missions/story/StoryCast.h"
#include "game/missions/story/StoryRules.h"

namespace qm {

Level_WeeklyStreet::Level_WeeklyStreet() : weekly_(1, "Use your bullets wisely!") {
    setWind(0);
    setDistance(0);
    crowd_.createInitial(*this);
    const StoryCastMember cast[] = {
        {.make = [](const auto&) {
             // The walk heads west at 0.3 and the run goes back east at 1.2, four times as fast.
             // Wall blood is not set here because logic keeps it up to date.
             return Human::walking_RunningDesperateFromToToSpeedRunSpeedDirRunDirSize(
                 {1.95f, -1.04f}, {-10, -1.04f}, {10, -1.04f}, 0.3f, 1.2f, Behavior::West, Behavior::East, 0.36f);
         },
         .style = weekly_.targetStyle(),
         .deathMode = Behavior_Death::kModeKnees,
         .target = true},
    };
    intruder_ = StoryCast::build(*this, cast)[0];
}

std::vector<std::string> Level_WeeklyStreet::texturesArray() const {
    using IM = ImageManager;
    return weekly_.textures({&IM::street, StoryMissionForm::kAimTexture, &IM::blood_ground, &IM::rocket_explosion,
                             &IM::hurt, &IM::windowFrame, &IM::walking, &IM::running_desperate,
                             &IM::running_desperate_back, &IM::dying_fallback},
                            {"dying_knees", "dying_fallback", "walking", "running_desperate_back", "running_desperate"});
}

void Level_WeeklyStreet::drawBackGround() {
    StoryMissionForm::drawSceneQuad(&ImageManager::bind_street, bg_origin(), bg_size());
}

float Level_WeeklyStreet::zoom0() { return GameLogic::getGameMode() == 1 ? 1.3f : 1.2f; }

void Level_WeeklyStreet::logic(double) {
    // After his death the flag keeps its last value from when he lived. A target x of 1.0 lies in
    // the interval 0.44 to 1.27, while 0.2 falls in the gap between -0.1 and 0.44.
    if (intruder_->isAlive())
        StoryRules::setWallBlood(intruder_, WeeklyMission::wallBloodAt(StoryRules::targetX(intruder_), kWalls));
    crowd_.step(*this);
}

}  // namespace qm
