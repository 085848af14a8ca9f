/*
 * Sends one marked target through a moving crowd, with wind and distance set to make the shot
 * harder. The constructor creates the crowd and then the target, logic() steps the crowd, and the
 * escape test looks at the target alone.
 */
#include "game/missions/events/Level_WeeklyBank.h"

#include "game/behaviors/Behavior_Death.h"
#include "game/engine/GameLogic.h"
#include "game/engine/Human.h"
#include "game/engine/ImageManager.h"
#include "game/missions/story/StoryCast.h"

namespace qm {

Level_WeeklyBank::Level_WeeklyBank() : weekly_(1, "Notice the wind and the distance") {
    setWind(-20);
    setDistance(1000);
    crowd_.createInitial(*this);
    const StoryCastMember cast[] = {
        {.make = [](const auto&) {
             // He walks west at 0.3 towards the first destination. Once scared he turns round and
             // runs east to the second at 1.2, four times as fast.
             return Human::walking_RunningDesperateFromToToSpeedRunSpeedDirRunDirSize(
                 {1.5f, -1.04f}, {-10, -1.04f}, {10, -1.04f}, 0.3f, 1.2f, Behavior::West, Behavior::East, 0.4f);
         },
         .style = weekly_.targetStyle(),
         .deathMode = Behavior_Death::kModeKnees,
         .wallBlood = false,
         .growTarget = 1.25f,
         .target = true},
    };
    intruder_ = StoryCast::build(*this, cast)[0];
}

// Goes with the wind and distance set in the constructor: the requested radius and position are
// passed on unchanged, and only the kind of scope differs.
std::shared_ptr<Aim> Level_WeeklyBank::aimWithRadiusPos(float radius, Point pos) {
    return WeeklyMission::windyScope(radius, pos);
}

std::vector<std::string> Level_WeeklyBank::texturesArray() const {
    using IM = ImageManager;
    return weekly_.textures({&IM::bank, StoryMissionForm::kAimTexture, &IM::blood_ground, &IM::rocket_explosion,
                             &IM::hurt, &IM::windowFrame, &IM::walking, &IM::running_desperate,
                             &IM::running_desperate_back, &IM::dying_fallback},
                            {"dying_knees", "dying_fallback", "walking", "running_desperate_back", "running_desperate"});
}

void Level_WeeklyBank::drawBackGround() {
    StoryMissionForm::drawSceneQuad(&ImageManager::bind_bank, bg_origin(), bg_size());
}

float Level_WeeklyBank::zoom0() { return GameLogic::getGameMode() == 1 ? 1.3f : 1.2f; }

}  // namespace qm
