/*
 * Sets up five snipers from a table and rewards a win that took many shots. Each table row becomes
 * a cast member who stands for a while and then fires at the player, and all of them are targets.
 * The shots counted during play are read only when the achievement is checked.
 */
#include "game/missions/story/Level_Shootout.h"

#include "game/engine/GameLogic.h"
#include "game/engine/Human.h"
#include "game/engine/ImageManager.h"
#include "game/missions/story/StoryCast.h"
#include "game/records/RecordsManager.h"

namespace qm {
namespace {

StoryMissionInfo shootoutInfo() {
    return {QM_STORY_RECORD_KEY(shootout),
            "Shootout",
            {"All in!", "All Gangsters",
             "You've been doing a great job in the city. Now many criminals have reasons to try to eliminate you.",
             "No time to negotiate: kill or get killed!", "You rule!!", "Look carefully to find all of them.",
             "Kill them with at least 10 shots"},
            5400,
            5400};
}

constexpr int32_t kBeretStyle = 2;

// Where each waits, how long before he first fires, and how many shots he needs.
struct Sniper {
    Point at;
    double standingTime;
    int32_t shotsToKill;
    float size;
};
// Early fire does not mean the quickest kill. If shots came 1 s apart, the fourth sniper would
// fire his fifth at 2.2 + 4 = 6.2 s, while the fifth sniper, starting at 3.7 s, would fire his
// third at 5.7 s.
constexpr Sniper kSnipers[] = {
    {{1.22f, 0.74f}, 3.2, 4, 0.22f}, {{-1.5f, -1.5f}, 3.4, 4, 0.35f}, {{-0.2f, -1.25f}, 4.2, 3, 0.31f},
    {{0.5f, -0.4f}, 2.2, 5, 0.23f},  {{1.4f, -0.6f}, 3.7, 3, 0.27f},
};

}  // namespace

Level_Shootout::Level_Shootout() : form_(shootoutInfo()) {
    setWind(0);
    setDistance(0);
    std::vector<StoryCastMember> cast;
    for (const Sniper& s : kSnipers) {
        // No victim: they shoot at the player.
        cast.push_back({.make = [s](const auto&) {
                            // The row is captured by value, so the lambda kept in cast holds its
                            // own copy after the loop has moved on.
                            return Human::standingsniperShootingsniperDirStandingTimeVictimNShotsToKillSize(
                                s.at, Behavior::South, s.standingTime, nullptr, s.shotsToKill, s.size);
                        },
                        .style = kBeretStyle,
                        .target = true});
    }
    // Applies to the first row of kSnipers, the one at y 0.74; reordering the table would give the
    // exception to another sniper.
    cast.front().groundBlood = false;
    snipers_ = StoryCast::build(*this, cast);
}

std::vector<std::string> Level_Shootout::texturesArray() const {
    using IM = ImageManager;
    return StoryMissionForm::textures({&IM::corner, &IM::corner_layers, StoryMissionForm::kAimTexture,
                                       &IM::blood_ground, &IM::rocket_explosion, &IM::hurt, &IM::windowFrame,
                                       &IM::dying_fallback_sniper_beret, &IM::standing_sniper_beret,
                                       &IM::shooting_sniper_beret});
}

void Level_Shootout::drawBackGround() {
    StoryMissionForm::drawSceneQuad(&ImageManager::bind_corner, bg_origin(), bg_size());
}

void Level_Shootout::drawMasks() {
    StoryMissionForm::drawSceneQuad(&ImageManager::bind_corner_layers, bg_origin(), bg_size());
}

void Level_Shootout::checkAchievement() {
    // The count includes misses, as it rises with each call of willShootAt(). The comparison is
    // strict: a win with 9 shots earns nothing, one with 10 does.
    if (myResult == 1 && nShots_ > kAchievementShotsAbove) provideAchievementReward();
    StoryMissionForm::dismissAchievementViewAfter(timeOfAchievement_);
}

}  // namespace qm
