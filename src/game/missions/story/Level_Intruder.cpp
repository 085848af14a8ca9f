/*
 * Runs a street mission in which a StoryCrowd supplies the passers-by and one separately built
 * Human is the target. The constructor fills the crowd, then adds the intruder and keeps a pointer
 * to him, which the logic and the escape test both read. Each logic call refreshes his wall-blood
 * flag from his position and then lets the crowd take its step. The achievement test goes through
 * the kill list instead of that pointer.
 */
#include "game/missions/story/Level_Intruder.h"

#include <algorithm>

#include "game/behaviors/Behavior_Death.h"
#include "game/behaviors/Behavior_Running_Desperate.h"
#include "game/engine/GameLogic.h"
#include "game/engine/Human.h"
#include "game/engine/ImageManager.h"
#include "game/missions/story/StoryRules.h"
#include "game/records/RecordsManager.h"

namespace qm {
namespace {

StoryMissionInfo intruderInfo() {
    return {QM_STORY_RECORD_KEY(intruder),
            "Intruder",
            {"Where's Bildo?", "Bildo", "Bildo is somewhere in the crowd, always hiding from his violent past.",
             "Let's bring violence to his present.", "No Bildo can hide from us!", "His mingling is not perfect.",
             "Make him run before killing him"},
            1090,
            2180};
}

// The stretches of the street with a wall behind the pavement.
constexpr StoryRules::XInterval kWalls[] = {{0.44f, 1.27f}, {-1.18f, -0.1f}, {-2.18f, -1.43f}};

constexpr int32_t E = Behavior::East, W = Behavior::West;

}  // namespace

// The four kinds pair both walking directions with both ways of fleeing: the third, for instance,
// walks east from -1.95 to 1.95 but runs back west towards -10.
const StoryCrowd::Numbers Level_Intruder::kCrowd{
    .initial = kInitialCrowd,
    .xFrom = -1.5f,
    .xTo = 1.5f,
    .yFrom = -1.14f,
    .yTo = -1.0f,
    .walkEnd = 1.95f,
    .initialSpeed = 0.25f,
    .initialRunSpeed = 1.5f,
    .cap = kCrowdCap,
    .spawnGate = 0.5,
    .walkerSpeed = 0.25f,
    .walkerRunSpeed = 1.5f,
    .size = 0.36f,
    .kinds = {{{-1.95f, 1.95f, 10, E, E}, {1.95f, -1.95f, -10, W, W}, {-1.95f, 1.95f, -10, E, W},
               {1.95f, -1.95f, 10, W, E}}},
};

Level_Intruder::Level_Intruder() : form_(intruderInfo()), crowd_(kCrowd) {
    setWind(0);
    setDistance(0);
    createRandomInitialHumans(kCrowd.initial);
    // He shares the crowd's size and run speed but walks a little faster, 0.3 against 0.25.
    // Alarmed, he turns from west to east, so the run goal of 10 must lie on the side that E
    // names.
    intruder_ = Human::walking_RunningDesperateFromToToSpeedRunSpeedDirRunDirSize({1.95f, -1}, {-10, -1}, {10, -1}, 0.3f,
                                                                                  1.5f, W, E, 0.36f);
    intruder_->setStyle(kSunglassesStyle);
    // The cast yields null for another kind of death behavior, and both settings are then skipped.
    if (auto death = std::dynamic_pointer_cast<Behavior_Death>(intruder_->deathBehavior())) {
        death->setMode(Behavior_Death::kModeKnees);
        death->setShouldSpillBloodWall(true);
    }
    addCriminal(intruder_);
}

std::vector<std::string> Level_Intruder::texturesArray() const {
    using IM = ImageManager;
    return StoryMissionForm::textures(
        {&IM::street, StoryMissionForm::kAimTexture, &IM::blood_ground, &IM::rocket_explosion, &IM::hurt,
         &IM::windowFrame, &IM::walking, &IM::running_desperate, &IM::running_desperate_back, &IM::dying_fallback,
         &IM::dying_knees_sunglasses, &IM::dying_fallback_sunglasses, &IM::walking_sunglasses,
         &IM::running_desperate_back_sunglasses, &IM::running_desperate_sunglasses});
}

void Level_Intruder::drawBackGround() {
    StoryMissionForm::drawSceneQuad(&ImageManager::bind_street, bg_origin(), bg_size());
}

float Level_Intruder::zoom0() { return GameLogic::getGameMode() == 1 ? 1.3f : 1.2f; }

bool Level_Intruder::checkShouldSpillBloodWallAtPosition(Point pos) {
    // Only x counts. An x of 0 falls in the gap between -0.1 and 0.44, while 0.5 lies in the first
    // stretch.
    return StoryRules::spillsBloodWallWithin(pos.x, kWalls);
}

void Level_Intruder::logic(double) {
    // He passes walls and gaps as he moves, so the answer has to be worked out again on each call.
    StoryRules::setWallBlood(intruder_, checkShouldSpillBloodWallAtPosition(intruder_->pos()));
    crowd_.step(*this);
}

bool Level_Intruder::enemyEscaped() { return StoryRules::outOfBoundsAfter(*this, intruder_, kEscapeAfter); }

void Level_Intruder::checkAchievement() {
    const CharacterList& targets = killList();
    // The previous behavior is tested, together with being dead, because what matters is what he
    // was doing when he was killed; a target still running does not count.
    if (std::any_of(targets.begin(), targets.end(), [](const auto& t) {
            return !t->isAlive() && StoryRules::previousBehaviorIs<Behavior_Running_Desperate>(t);
        }))
        provideAchievementReward();
    StoryMissionForm::dismissAchievementViewAfter(timeOfAchievement_);
}

}  // namespace qm
