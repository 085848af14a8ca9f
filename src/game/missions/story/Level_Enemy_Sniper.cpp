/*
 * Stages a duel with a lone marksman and times the achievement by the shot that kills him, not by
 * the end of the mission. The constructor builds him and keeps him in sniper_, which the death
 * check then watches. That check leaves a game time in killedAt_, and checkAchievement() later
 * reads it. The remaining methods supply textures and draw the scene around him.
 */
#include "game/missions/story/Level_Enemy_Sniper.h"

#include "game/engine/GameLogic.h"
#include "game/engine/Human.h"
#include "game/engine/ImageManager.h"
#include "game/missions/story/StoryCast.h"
#include "game/records/RecordsManager.h"

namespace qm {
namespace {

StoryMissionInfo enemySniperInfo() {
    return {QM_STORY_RECORD_KEY(enemySniper),
            "EnemySniper",
            {"Hidden Menace", "Agent Gamma",
             "Agent Gamma has gone nuts, we have no choice but eliminate the threat he represents. Beware, he's armed "
             "and knows our methods.",
             "Annihilate Agent Gamma before he eliminates you.", "Da masta snipa",
             "Look carefully as he may be hiding well.", "Kill Gamma in less than 3 seconds"},
            530,
            1060};
}

constexpr int32_t kBeretStyle = 2;

}  // namespace

Level_Enemy_Sniper::Level_Enemy_Sniper() : form_(enemySniperInfo()) {
    setWind(0);
    setDistance(0);
    // No victim: his shots are at the player.
    const StoryCastMember cast[] = {
        {.make = [](const auto&) {
             return Human::standingsniperShootingsniperDirStandingTimeVictimNShotsToKillSize(
                 {-0.725f, 0.82f}, Behavior::South, kStandingTime, nullptr, kShotsToKill, 0.2f);
         },
         .style = kBeretStyle,
         .wallBlood = true,
         .target = true},
    };
    sniper_ = StoryCast::build(*this, cast)[0];
}

std::vector<std::string> Level_Enemy_Sniper::texturesArray() const {
    using IM = ImageManager;
    return StoryMissionForm::textures({&IM::corner, &IM::corner_layers, StoryMissionForm::kAimTexture,
                                       &IM::blood_ground, &IM::rocket_explosion, &IM::hurt, &IM::windowFrame,
                                       &IM::dying_fallback_sniper_beret, &IM::standing_sniper_beret,
                                       &IM::shooting_sniper_beret});
}

void Level_Enemy_Sniper::drawBackGround() {
    StoryMissionForm::drawSceneQuad(&ImageManager::bind_corner, bg_origin(), bg_size());
}

// The ledge in front of him.
void Level_Enemy_Sniper::drawMasks() {
    // Only one named region of the layers sheet is drawn. Its place, x -0.75, y 0.885, matches the
    // sniper's -0.725, 0.82 in the cast, so moving him means moving the ledge too.
    StoryMissionForm::drawSceneRegion(&ImageManager::bind_corner_layers, "tc_corner_layers_01", {-0.75f, 0.885f},
                                      0.67f);
}

void Level_Enemy_Sniper::checkForDeath(Point p) {
    // Read before the base class handles the shot, because that call may kill him. Afterwards this
    // shot could not be told from an earlier one.
    const bool wasAlive = sniper_->isAlive();
    Level::checkForDeath(p);
    // Runs on the change from alive to dead, so later shots leave the time alone: killed at 2.8,
    // it stays 2.8 when another shot lands at 5.
    if (wasAlive && !sniper_->isAlive()) killedAt_ = GameLogic::getGameTime();
}

void Level_Enemy_Sniper::checkAchievement() {
    // The lower bound keeps out the starting value -1, which would otherwise pass as an early
    // kill. A time of 3.0 still pays, 3.1 does not.
    if (killedAt_ >= 0 && killedAt_ <= kAchievementBy) provideAchievementReward();
    StoryMissionForm::dismissAchievementViewAfter(timeOfAchievement_);
}

}  // namespace qm
