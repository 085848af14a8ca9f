/*
 * Places three standing targets and three props in an alley and adds a hiding place to the usual
 * weekly escape rule. The WeeklyMission member supplies the targets' style, the grace time, the
 * texture list and the common escape test, while this class holds the positions and the extra
 * check on the first target. That check depends on where the constructor sends him to run.
 */
#include "game/missions/events/Level_WeeklyAlley.h"

#include "game/behaviors/Behavior_Death.h"
#include "game/engine/GameLogic.h"
#include "game/engine/Human.h"
#include "game/engine/ImageManager.h"
#include "game/engine/props/Car_Alley.h"
#include "game/engine/props/Garbage.h"
#include "game/engine/props/Post_Alley.h"
#include "game/missions/story/StoryCast.h"
#include "game/missions/story/StoryRules.h"

namespace qm {
namespace {

// The facing while standing and the direction of the run are separate, since a target may turn
// round: the first one faces east but flees west.
StoryCastMember standingTarget(Point at, int32_t dir, Point runTo, float runSpeed, int32_t runDir, int32_t style) {
    return {.make = [=](const auto&) {
                return Human::standing_RunningDesperateFromToSpeedDirRunDirSize(at, runTo, runSpeed, dir, runDir,
                                                                                0.4f);
            },
            .style = style,
            .deathMode = Behavior_Death::kModeKnees,
            .target = true};
}

}  // namespace

Level_WeeklyAlley::Level_WeeklyAlley() : weekly_(3, "Use your bullets wisely!") {
    setWind(0);
    setDistance(0);
    // Read once and shared, so all three targets carry the same mark.
    const int32_t style = weekly_.targetStyle();
    const StoryCastMember cast[] = {
        standingTarget({0.02f, -0.75f}, Behavior::East, {-0.65f, -0.75f}, 0.5f, Behavior::West, style),
        standingTarget({-0.11f, -0.95f}, Behavior::East, {10, -0.95f}, 0.5f, Behavior::East, style),
        standingTarget({0.15f, -0.95f}, Behavior::West, {-10, -0.95f}, 0.55f, Behavior::West, style),
    };
    // The props are drawn over the first target and under the other two.
    const StoryDrawPlace order[] = {
        StoryDrawPlace::person(0),
        StoryDrawPlace::prop(Obstacle::initWithPosSize<props::Garbage>({-0.65f, -0.75f}, 0.55f)),
        StoryDrawPlace::prop(Obstacle::initWithPosSize<props::Car_Alley>({0.25f, -0.3f}, 0.3f)),
        StoryDrawPlace::prop(Obstacle::initWithPosSize<props::Post_Alley>({0.25f, -0.34f}, 0.7f)),
        StoryDrawPlace::person(1),
        StoryDrawPlace::person(2),
    };
    const auto people = StoryCast::build(*this, cast, order);
    // The first row must stay the man who runs to the bins, as enemyEscaped() tests him alone for
    // hiding.
    tHumanA_ = people[0];
    tHumanB_ = people[1];
    tHumanC_ = people[2];
}

bool Level_WeeklyAlley::enemyEscaped() {
    // The common rule covers all three targets and comes first; the hiding test only adds to it.
    // The first target runs from x 0.02 to -0.65, where the bins stand, and passes kHidingX at
    // -0.5 after 0.52, so he counts as escaped shortly before he stops.
    if (weekly_.escaped(*this, {tHumanA_, tHumanB_, tHumanC_})) return true;
    // Behind the bins he is as good as gone, but only a living man hides.
    return GameLogic::getGameTime() > weekly_.grace() && tHumanA_->isAlive() &&
           StoryRules::targetX(tHumanA_) < kHidingX;
}

std::vector<std::string> Level_WeeklyAlley::texturesArray() const {
    using IM = ImageManager;
    return weekly_.textures({&IM::alley, &IM::alley_layers, StoryMissionForm::kAimTexture, &IM::blood_ground,
                             &IM::rocket_explosion, &IM::hurt, &IM::windowFrame},
                            {"dying_fallback", "standing", "running_desperate", "running_desperate_back",
                             "dying_knees"});
}

void Level_WeeklyAlley::drawBackGround() {
    StoryMissionForm::drawSceneQuad(&ImageManager::bind_alley, bg_origin(), bg_size());
}

float Level_WeeklyAlley::zoom0() { return GameLogic::getGameMode() == 1 ? 1.4f : 1.3f; }

}  // namespace qm
