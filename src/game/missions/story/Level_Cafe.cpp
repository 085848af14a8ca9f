/*
 * Puts two targets face to face in a cafe and asks for both to die together. The constructor
 * builds the pair from one shared description and keeps both pointers, which raisedAlarms uses to
 * count the dead.
 */
#include "game/missions/story/Level_Cafe.h"

#include "game/behaviors/Behavior_Death.h"
#include "game/engine/GameLogic.h"
#include "game/engine/Human.h"
#include "game/engine/ImageManager.h"
#include "game/missions/story/StoryCast.h"
#include "game/missions/story/StoryRules.h"

namespace qm {
namespace {

StoryMissionInfo cafeInfo() {
    return {{},
            "",
            {"CAFE", " Jack and John",
             "The corrupt mayor and the governor visit this cafe quite often. How lucky we are aren´t we?",
             "Eliminate them without raising any alarms.", "Take the change!", "2 in 1!", ""},
            0,
            0};
}

// Both men differ only in place and facing. Each is a target, so killing one does not finish the
// job.
StoryCastMember talker(Point at, int32_t dir) {
    return {.make = [at, dir](const auto&) { return Human::standing_TalkingRadioDirSize(at, dir, 0.9f); },
            .deathMode = Behavior_Death::kModeKnees,
            .exclamate = true,
            .target = true};
}

}  // namespace

Level_Cafe::Level_Cafe() : form_(cafeInfo()) {
    setWind(0);
    setDistance(0);
    // They stand 0.45 apart, the left one looking east and the right one west.
    const StoryCastMember cast[] = {talker({-0.225f, -0.6f}, Behavior::East), talker({0.225f, -0.6f}, Behavior::West)};
    const auto people = StoryCast::build(*this, cast);
    jack_ = people[0];
    john_ = people[1];
}

std::vector<std::string> Level_Cafe::texturesArray() const {
    using IM = ImageManager;
    return StoryMissionForm::textures({&IM::cafe, &IM::cafe_layers, StoryMissionForm::kAimTexture,
                                       &IM::windowFrame, &IM::blood_ground, &IM::rocket_explosion, &IM::hurt,
                                       &IM::talking, &IM::exclamation, &IM::standing, &IM::dying_knees});
}

void Level_Cafe::drawBackGround() {
    StoryMissionForm::drawSceneQuad(&ImageManager::bind_cafe, kSceneCentre, kSceneSide);
}

// One dead gives 1 != 2, so the survivor raises the alarm. It also holds while both live, so the
// answer means something only after a shot.
bool Level_Cafe::raisedAlarms() { return StoryRules::deadCount({jack_, john_}) != 2; }

}  // namespace qm
