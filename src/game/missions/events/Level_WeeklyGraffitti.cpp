/*
 * Sends one marked target east through a crowd, past a wall that ends partway along his route.
 * Each step of logic() decides whether a hit would leave blood on the wall, then moves the crowd
 * on.
 */
#include "game/missions/events/Level_WeeklyGraffitti.h"

#include "game/behaviors/Behavior_Death.h"
#include "game/engine/GameLogic.h"
#include "game/engine/Human.h"
#include "game/engine/ImageManager.h"
#include "game/missions/story/StoryCast.h"
#include "game/missions/story/StoryRules.h"

namespace qm {

// Passes its own grace time to WeeklyMission as a third argument instead of relying on the
// default.
Level_WeeklyGraffitti::Level_WeeklyGraffitti() : weekly_(1, "Use your bullets wisely!", kGraceSeconds) {
    setWind(0);
    setDistance(0);
    crowd_.createInitial(*this);
    const StoryCastMember cast[] = {
        {.make = [](const auto&) {
             // Both destinations are the same point, so a scare changes his speed from 0.3 to 1.2
             // but not his direction.
             return Human::walking_RunningDesperateFromToToSpeedRunSpeedDirRunDirSize(
                 {-2.5f, -0.6f}, {10, -0.6f}, {10, -0.6f}, 0.3f, 1.2f, Behavior::East, Behavior::East, 0.4f);
         },
         .style = weekly_.targetStyle(),
         .deathMode = Behavior_Death::kModeKnees,
         .target = true},
    };
    intruder_ = StoryCast::build(*this, cast)[0];
}

std::vector<std::string> Level_WeeklyGraffitti::texturesArray() const {
    using IM = ImageManager;
    return weekly_.textures({&IM::graffitti, StoryMissionForm::kAimTexture, &IM::blood_ground, &IM::rocket_explosion,
                             &IM::hurt, &IM::windowFrame, &IM::walking, &IM::running_desperate,
                             &IM::running_desperate_back, &IM::dying_fallback, &IM::dying_knees},
                            {"dying_knees", "dying_fallback", "walking", "running_desperate_back", "running_desperate"});
}

void Level_WeeklyGraffitti::drawBackGround() {
    StoryMissionForm::drawSceneQuad(&ImageManager::bind_graffitti, bg_origin(), bg_size());
}

float Level_WeeklyGraffitti::zoom0() { return GameLogic::getGameMode() == 1 ? 1.2f : 1.0f; }

void Level_WeeklyGraffitti::logic(double) {
    // The setting must follow him while he walks, as there is wall behind him only left of
    // kWallEndX. Once he is dead it is left alone, so the value from his last living step stands.
    if (intruder_->isAlive()) StoryRules::setWallBlood(intruder_, StoryRules::targetX(intruder_) < kWallEndX);
    crowd_.step(*this);
}

}  // namespace qm
