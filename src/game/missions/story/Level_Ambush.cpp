/*
 * Stages up to three chases on a stair, pairing an unarmed runner with a gunman who follows him.
 * The pair table supplies positions, agentRow and executorRow turn it into cast rows, and the
 * constructor builds them and sorts the people into two arrays by row number. Whether the third
 * pair plays is settled by flags on its rows, not by leaving the rows out, so the row numbers stay
 * the same at either difficulty. The achievement check then reads the kill list.
 */
#include "game/missions/story/Level_Ambush.h"

#include <algorithm>

#include "game/behaviors/Behavior_Death.h"
#include "game/behaviors/Behavior_Shooting_AK47.h"
#include "game/engine/GameLogic.h"
#include "game/engine/Human.h"
#include "game/engine/ImageManager.h"
#include "game/missions/story/StoryCast.h"
#include "game/missions/story/StoryRules.h"
#include "game/records/RecordsManager.h"

namespace qm {
namespace {

// Starts from the texts for three pairs and replaces just the target name, the briefing and the
// objective when two pairs play; the remaining texts, the record key and the rewards are shared.
StoryMissionInfo ambushInfo(bool twoPairs) {
    StoryTexts texts{"Saviour",
                     "3 executors",
                     "Agents Delta, Epsilon and Zeta have been captured by Mr. Chumpy, and now his thugs are gonna "
                     "execute them! Time to honor your comrades!",
                     "Save Delta, Epsilon and Zeta!",
                     "Friends forever!",
                     "We know you can save them!",
                     "Kill an executor while he is shooting!"};
    if (twoPairs) {
        texts.targetName = "2 executors";
        texts.intel =
            "Agents Delta and Epsilon have been captured by Mr. Chumpy, and now his thugs are gonna execute them! "
            "Time to honor your comrades!";
        texts.objective = "Save Delta and Epsilon!";
    }
    return {QM_STORY_RECORD_KEY(ambush), "Ambush", texts, 700, 1410};
}

constexpr int32_t kArmedStyle = 1;
constexpr float kSize = 0.36f;

// One agent and the executor after him, on one step of the stair.
struct Pair {
    float y, agentFrom, executorFrom, executorTo;
    double drawPhase;
};
// The numbers leave the agent ahead when his executor arrives. In the first pair the executor
// covers the 3.7 from -3.2 to 0.5 at 0.4 in 9.25 units of time, while the agent, at 0.36, gets
// from -2.4 to 0.93.
constexpr Pair kPairs[3] = {
    {-1.2f, -2.4f, -3.2f, 0.5f, 0.1},
    {-1.4f, -1.95f, -2.7f, 1.1f, 0.2},
    {-1.55f, -2.0f, -3.0f, 1.0f, 0.3},
};

// An agent who does not play still takes up his row, with acts and drawn off. The lambda holds its
// own copy of the pair because it is called later, from StoryCast::build.
StoryCastMember agentRow(const Pair& p, bool plays) {
    return {.make = [p](const auto&) {
                return Human::runningDesperateForthFromToSpeedDirSize({p.agentFrom, p.y}, {10, p.y}, 0.36f,
                                                                      Behavior::East, kSize);
            },
            .deathMode = Behavior_Death::kModeKnees,
            .drawPhase = p.drawPhase,
            .acts = plays,
            .drawn = plays};
}

// The executor needs his victim as a finished person, so victimRow must name a row that stands
// earlier in the cast table. With plays off he is no target either, and his hit area gets the
// neutral factor 1.0.
StoryCastMember executorRow(const Pair& p, size_t victimRow, bool plays) {
    return {.make = [p, victimRow](const StoryCastMember::People& above) {
                return Human::runningDesperateBackShootingAK47RunningBackToSpeedDirSizeVictimNShotsToKill(
                    {p.executorFrom, p.y}, {p.executorTo, p.y}, 0.4f, Behavior::East, kSize, above.at(victimRow), 2);
            },
            .style = kArmedStyle,
            .deathMode = Behavior_Death::kModeFallback,
            .growTarget = plays ? Level_Ambush::kTargetGrowth : 1.0f,
            .blockReaction = true,
            .target = plays,
            .acts = plays,
            .drawn = plays};
}

}  // namespace

// The texts and the cast both ask easierLevels(), here and again in the body; the two answers must
// agree, or the briefing would name a different number of agents than the scene shows.
Level_Ambush::Level_Ambush() : form_(ambushInfo(StoryMissionForm::easierLevels())) {
    setWind(0);
    setDistance(0);
    // All three pairs are made; the easier levels leave the third out of every list.
    const bool third = !StoryMissionForm::easierLevels();
    const StoryCastMember cast[] = {
        agentRow(kPairs[0], true), executorRow(kPairs[0], 0, true),
        agentRow(kPairs[1], true), executorRow(kPairs[1], 2, true),
        agentRow(kPairs[2], third), executorRow(kPairs[2], 4, third),
    };
    const auto people = StoryCast::build(*this, cast);
    // Agents sit in the even rows and executors in the odd ones: i = 2 takes rows 4 and 5. The
    // victim rows 0, 2 and 4 given above rest on the same layout.
    for (size_t i = 0; i < 3; ++i) {
        innocents_[i] = people[2 * i];
        executors_[i] = people[2 * i + 1];
    }
}

std::vector<std::string> Level_Ambush::texturesArray() const {
    using IM = ImageManager;
    return StoryMissionForm::textures({&IM::stairs, StoryMissionForm::kAimTexture, &IM::blood_ground,
                                       &IM::rocket_explosion, &IM::hurt, &IM::windowFrame, &IM::dying_fallback_ak47,
                                       &IM::running_desperate, &IM::running_desperate_back,
                                       &IM::running_desperate_back_ak47, &IM::shooting_ak47, &IM::dying_knees});
}

void Level_Ambush::drawBackGround() {
    StoryMissionForm::drawSceneQuad(&ImageManager::bind_stairs, bg_origin(), bg_size());
}

float Level_Ambush::zoom0() { return GameLogic::getGameMode() == 1 ? 1.0f : 1.2f; }

void Level_Ambush::checkAchievement() {
    const auto& targets = killList();
    // A dead executor is no longer in his shooting behavior, so the one before it is examined. One
    // such kill is enough, and an empty list gives false.
    const bool shotWhileShooting = std::any_of(targets.begin(), targets.end(), [](const auto& executor) {
        return !executor->isAlive() && StoryRules::previousBehaviorIs<Behavior_Shooting_AK47>(executor);
    });
    if (shotWhileShooting) provideAchievementReward();
    StoryMissionForm::dismissAchievementViewAfter(timeOfAchievement_);
}

}  // namespace qm
