/*
 * Builds a stealth mission in which four guards must fall without one of them noticing. The cast
 * table records who watches whom, and that decides the order in which they can be shot. A guard
 * who reacts ends the mission through timeHasElapsed, which asks the characters and not a clock.
 * The guards are built in one order and stored in another, so the row names tie the two together.
 */
#include "game/missions/story/Level_Order.h"

#include <algorithm>

#include "game/behaviors/Behavior_Death.h"
#include "game/engine/GameLogic.h"
#include "game/engine/Human.h"
#include "game/engine/ImageManager.h"
#include "game/missions/story/StoryCast.h"
#include "game/missions/story/StoryRules.h"
#include "game/records/RecordsManager.h"

namespace qm {
namespace {

StoryMissionInfo orderInfo() {
    return {QM_STORY_RECORD_KEY(order),
            "Order",
            {"Hangar", "4 Security guards",
             "We've found out the hideout of Mr. Chumpy's weapon storage, it's heavily protected by his thugs.",
             "Let's get rid of his security. Be stealth, you can't be noticed! Lending you my silenced sniper.",
             "Neat!", "They don't have eyes on their backs...", "Eliminate the security in less than 10 seconds"},
            130,
            260};
}

// Selects the rifle look; texturesArray loads just the ak47 sheets because each guard has this
// style.
constexpr int32_t kGuardStyle = 1;

// The rows of the cast table, in the lists' order: the far guard first.
enum Row : size_t { kGuard4, kGuard3, kGuard1, kGuard2 };

// A guard with a rifle; his reaction is only the exclamation mark.
StoryCastMember guardRow(std::function<std::shared_ptr<Human>(const StoryCastMember::People&)> make,
                         std::vector<size_t> watches) {
    // watches holds indexes into the cast table. Both parameters are taken by value and moved into
    // the row, so callers can pass temporaries.
    return {.make = std::move(make),
            .style = kGuardStyle,
            .deathMode = Behavior_Death::kModeFallback,
            .exclamate = true,
            .watches = std::move(watches),
            .target = true};
}

}  // namespace

Level_Order::Level_Order() : form_(orderInfo()) {
    setWind(0);
    setDistance(0);
    // The rows must follow the Row enum, which is used as index in the watch lists, for
    // groundBlood and for guards_. Guard 4 is watched by nobody and should go first; guard 3 is
    // watched by guard 4 alone and comes next; guards 1 and 2 can then fall in either order.
    // Shooting guard 1 first would happen in view of both 3 and 4. The array is not const because
    // one row is adjusted below.
    StoryCastMember cast[] = {
        guardRow([](const auto&) { return Human::standing_TalkingRadioDirSize({1.05f, -0.35f}, Behavior::West, 0.2f); },
                 {kGuard3, kGuard1, kGuard2}),
        guardRow([](const auto&) { return Human::standing_TalkingRadioDirSize({-1.0f, -0.65f}, Behavior::East, 0.32f); },
                 {kGuard1, kGuard2}),
        // The two near guards watch nobody: they never notice a silenced shot.
        guardRow([](const auto&) { return Human::standingAtDirSize({-0.25f, -1.1f}, Behavior::West, 0.6f); }, {}),
        guardRow([](const auto&) { return Human::standingAtDirSize({1.05f, -0.8f}, Behavior::East, 0.4f); }, {}),
    };
    // The far guard spills no blood on the ground.
    cast[kGuard4].groundBlood = false;
    const auto people = StoryCast::build(*this, cast);
    // Back to the order of the guards' numbers: guards_[0] is guard 1, taken from people[2].
    guards_ = {people[kGuard1], people[kGuard2], people[kGuard3], people[kGuard4]};
}

std::vector<std::string> Level_Order::texturesArray() const {
    using IM = ImageManager;
    return StoryMissionForm::textures({&IM::hangar, StoryMissionForm::kAimTexture, &IM::blood_ground,
                                       &IM::rocket_explosion, &IM::hurt, &IM::windowFrame, &IM::dying_fallback_ak47,
                                       &IM::standing_ak47, &IM::exclamation});
}

void Level_Order::drawBackGround() {
    StoryMissionForm::drawSceneQuad(&ImageManager::bind_hangar, bg_origin(), bg_size());
}

float Level_Order::zoom0() { return GameLogic::getGameMode() == 1 ? 1.5f : 1.0f; }

Point Level_Order::posicaoCamera0() {
    // The easier levels open close to guard 4 at (1.05, -0.35), the one to shoot first.
    return StoryMissionForm::easierLevels() ? Point{1.2f, -0.5f} : Point{0, -0.7f};
}

bool Level_Order::timeHasElapsed() {
    // The cast consists of guards alone, so the whole character list can be asked. One reaction is
    // enough.
    return std::any_of(charactersList().begin(), charactersList().end(),
                       [](const auto& guard) { return guard->didReact(); });
}

void Level_Order::checkAchievement() {
    // The reward needs both the win and the time limit; a slower win still counts as a win.
    if (StoryRules::wonWithin(*this, kAchievementSeconds)) provideAchievementReward();
    StoryMissionForm::dismissAchievementViewAfter(timeOfAchievement_, 10.0);
}

}  // namespace qm
