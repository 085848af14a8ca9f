/*
 * Sets up a weekly mission with three targets of one style among a small crowd, under wind 15 and
 * distance 0. The constructor fills the crowd first, then builds the targets through StoryCast and
 * keeps the three returned people, whom enemyEscaped hands to weekly_. Per-frame logic only steps
 * the crowd, so whatever the targets do comes from the behaviors given to them here.
 */
#include "game/missions/events/Level_WeeklyMansion.h"

#include "game/behaviors/Behavior_Death.h"
#include "game/engine/GameLogic.h"
#include "game/engine/Human.h"
#include "game/engine/ImageManager.h"
#include "game/missions/story/StoryCast.h"

namespace qm {
namespace {

// Only the start and style vary, so both walkers share path, speeds and death. The lambda copies
// from, because it is stored in the returned member and outlives this call.
StoryCastMember walkingIntruder(Point from, int32_t style) {
    return {.make = [from](const auto&) {
                return Human::walking_RunningDesperateFromToToSpeedRunSpeedDirRunDirSize(
                    from, {-10, -1.04f}, {10, -1.04f}, 0.3f, 0.9f, Behavior::West, Behavior::East, 0.4f);
            },
            .style = style,
            .deathMode = Behavior_Death::kModeKnees,
            .wallBlood = false,
            .growTarget = 1.2f,
            .target = true};
}

}  // namespace

Level_WeeklyMansion::Level_WeeklyMansion() : weekly_(3, "Take the wind into consideration") {
    setWind(15);
    setDistance(0);
    crowd_.createInitial(*this);
    const int32_t style = weekly_.targetStyle();
    // The walkers start at 1.7 and 2.1 with the same speed of 0.3, so the second trails by 0.4
    // while both walk.
    const StoryCastMember cast[] = {
        walkingIntruder({1.7f, -1.04f}, style),
        walkingIntruder({2.1f, -1.04f}, style),
        {.make = [](const auto&) {
             return Human::standing_RunningDesperateFromToSpeedDirRunDirSize({-0.5f, -1.04f}, {10, -1.04f}, 0.9f,
                                                                             Behavior::East, Behavior::East, 0.4f);
         },
         .style = style,
         .deathMode = Behavior_Death::kModeKnees,
         .wallBlood = false,
         .growTarget = 1.2f,
         .target = true},
    };
    // People come back in the order of cast, so these indexes must change together with the
    // entries above.
    const auto people = StoryCast::build(*this, cast);
    intruder_ = people[0];
    intruder2_ = people[1];
    intruder3_ = people[2];
}

std::shared_ptr<Aim> Level_WeeklyMansion::aimWithRadiusPos(float radius, Point pos) {
    return WeeklyMission::windyScope(radius, pos);
}

std::vector<std::string> Level_WeeklyMansion::texturesArray() const {
    using IM = ImageManager;
    return weekly_.textures({&IM::mansion, StoryMissionForm::kAimTexture, &IM::blood_ground, &IM::rocket_explosion,
                             &IM::hurt, &IM::windowFrame, &IM::walking, &IM::standing, &IM::running_desperate,
                             &IM::running_desperate_back, &IM::dying_fallback},
                            {"standing", "dying_knees", "dying_fallback", "walking", "running_desperate_back",
                             "running_desperate"});
}

void Level_WeeklyMansion::drawBackGround() {
    StoryMissionForm::drawSceneQuad(&ImageManager::bind_mansion, bg_origin(), bg_size());
}

float Level_WeeklyMansion::zoom0() { return GameLogic::getGameMode() == 1 ? 1.3f : 1.2f; }

}  // namespace qm
