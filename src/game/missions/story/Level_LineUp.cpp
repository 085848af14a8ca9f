/*
 * Parades a gang in single file past a few bystanders, with one member as the target. gangRows
 * derives every member's walk and flight from a seeded generator, and the constructor places those
 * rows between the bystanders and one last walker, marks the target and splits the built people
 * back into groups. Afterwards the logic waits for the target's death and then enlarges the gang's
 * targets once. The end of the mission and the achievement are both judged over the whole gang,
 * the target included.
 */
#include "game/missions/story/Level_LineUp.h"

#include <algorithm>
#include <array>

#include "core/Random.h"
#include "game/behaviors/Behavior_Death.h"
#include "game/engine/GameLogic.h"
#include "game/engine/Human.h"
#include "game/engine/ImageManager.h"
#include "game/missions/story/StoryCast.h"
#include "game/missions/story/StoryRules.h"
#include "game/records/RecordsManager.h"

namespace qm {
namespace {

// The target's name is looked up from kTargetIndex, but the other texts spell out Delta and the
// gang's names. Another index would therefore need these sentences rewritten as well.
StoryMissionInfo lineUpInfo() {
    return {QM_STORY_RECORD_KEY(lineup),
            "LineUp",
            {"The Lineup ", std::string(Level_LineUp::codeWord(Level_LineUp::kTargetIndex)),
             "The Gang Alpha, Bravo, Charlie, Delta, Echo, Foxtrot, Golf, Hotel and India always parade around the "
             "block.",
             "Eliminate Delta from the lineup!", "Target Down!", "They parade around alphabetically...",
             "Kill at least 3 gang members"},
            530,
            1060};
}

constexpr std::array<std::string_view, 26> kCodeWords = {
    "Alpha", "Bravo",   "Charlie", "Delta",  "Echo",   "Foxtrot", "Golf",  "Hotel", "India",
    "Juliett", "Kilo",  "Lima",    "Mike",   "November", "Oscar", "Papa",  "Quebec", "Romeo",
    "Sierra", "Tango",  "Uniform", "Victor", "Whiskey", "X-ray",  "Yankee", "Zulu"};

constexpr float kSize = 0.4f, kGangY = -1.25f, kSpacing = 0.15f, kGangSpeed = 0.2f;
constexpr int32_t E = Behavior::East, W = Behavior::West;

// The gang in single file, gang[0] in front, from three draws each of the
// gang's generator in this order: which way he flees (odd: west), how fast, and
// how much lower than the one before him he runs.
std::vector<StoryCastMember> gangRows() {
    Random draws(Level_LineUp::kGangSeed);
    std::vector<StoryCastMember> rows;
    float runY = kGangY;
    for (int32_t i = 0; i < Level_LineUp::kGangCount; ++i) {
        // The draws are separate statements because their order decides who gets which value; as
        // arguments of one call they could be evaluated in any order. One draw more or less would
        // also change every later member.
        const uint32_t t = draws.next();
        const uint32_t u = draws.next();
        const uint32_t w = draws.next();
        // The drop adds up along the file. Each step is 0.0 to 1.0, so draws giving 4 and then 0
        // put the first two runners both at -1.65, and no member runs higher than the one before
        // him.
        runY -= float(w % 11) / 10.0f;
        const bool west = t % 2 == 1;
        // Gives 0.5 to 1.5 in steps of 0.1: a remainder of 7 makes 1.2.
        const float runSpeed = float(u % 11) / 10.0f + 0.5f;
        // Both ends of the walk shift by the same amount, so at equal speed the file keeps its
        // spacing. Member 3 is 0.45 behind, walking from -2.45 to 2.55.
        const float back = kSpacing * float(i);
        const Point from{-2 - back, kGangY}, to{3 - back, kGangY}, runTo{west ? -20.0f : 20.0f, runY};
        // Captured by value, because the row is used after this loop's variables are gone.
        rows.push_back({.make = [=](const auto&) {
            return Human::walking_RunningDesperateFromToToSpeedRunSpeedDirRunDirSize(from, to, runTo, kGangSpeed,
                                                                                     runSpeed, E, west ? W : E, kSize);
        }});
    }
    return rows;
}

}  // namespace

std::string_view Level_LineUp::codeWord(int32_t index) {
    return index >= 0 && size_t(index) < kCodeWords.size() ? kCodeWords[size_t(index)] : std::string_view();
}

Level_LineUp::Level_LineUp() : form_(lineUpInfo()) {
    setWind(0);
    setDistance(0);
    const int32_t knees = Behavior_Death::kModeKnees;
    std::vector<StoryCastMember> cast = {
        {.make = [](const auto&) {
             return Human::standing_RunningDesperateFromToSpeedDirRunDirSize({0.3f, -0.95f}, {10.3f, -5.95f}, 1.5f, E,
                                                                             E, kSize);
         },
         .deathMode = knees,
         .wallBlood = false},
        {.make = [](const auto&) {
             return Human::standing_RunningDesperateFromToSpeedDirRunDirSize({-0.8f, -1.005f}, {9.2f, -6.005f}, 1.5f,
                                                                             E, E, kSize);
         },
         .deathMode = knees,
         .wallBlood = false},
        {.make = [](const auto&) {
             return Human::walking_RunningDesperateFromToToSpeedRunSpeedDirRunDirSize(
                 {1.8f, -1.025f}, {-98.2f, -1.025f}, {-8.2f, -1.025f}, 0.35f, 1.5f, W, W, kSize);
         },
         .deathMode = knees,
         .wallBlood = false},
    };
    // Must equal the number of rows written above, since it cuts the bystanders out of the result;
    // firstGang is measured instead.
    constexpr size_t kBystanders = 3;
    const size_t firstGang = cast.size();
    for (auto& row : gangRows()) cast.push_back(std::move(row));
    const size_t humanCRow = cast.size();
    cast.push_back({.make = [](const auto&) {
                        return Human::standingWalkingStandingWalking_RunningDesperateFromToTo2DirSpeedRunSpeedRunDirSize(
                            {1, -0.4f}, {1.25f, -0.4f}, {3, -0.4f}, W, 0.45f, 1.5f, E, 0.28f);
                    },
                    .wallBlood = true});
    // With three bystanders in front, index 3 of the gang is row 6. The mark has to be set before
    // build reads the table.
    cast[firstGang + size_t(targetIndex_)].target = true;

    const auto people = StoryCast::build(*this, cast);
    bystanders_.assign(people.begin(), people.begin() + kBystanders);
    // The groups come back in the order they went in: rows 0 to 2 are bystanders, 3 to 11 the gang
    // and 12 humanC.
    gang_.assign(people.begin() + long(firstGang), people.begin() + long(firstGang + kGangCount));
    humanC_ = people[humanCRow];
}

std::vector<std::string> Level_LineUp::texturesArray() const {
    using IM = ImageManager;
    return StoryMissionForm::textures(
        {&IM::stairs, &IM::stairs_layers, StoryMissionForm::kAimTexture, &IM::blood_ground, &IM::rocket_explosion,
         &IM::hurt, &IM::windowFrame, &IM::dying_fallback, &IM::dying_knees, &IM::standing, &IM::walking,
         &IM::running_desperate, &IM::running_desperate_back, &IM::talking, &IM::trampulim_jump,
         &IM::trampulim_dying, &IM::trampulim_acrobacia_A, &IM::trampulim_acrobacia_B, &IM::trampulim});
}

void Level_LineUp::drawBackGround() {
    StoryMissionForm::drawSceneQuad(&ImageManager::bind_stairs, bg_origin(), bg_size());
}

void Level_LineUp::drawMasks() {
    StoryMissionForm::drawSceneQuad(&ImageManager::bind_stairs_layers, bg_origin(), bg_size());
}

float Level_LineUp::zoom0() { return GameLogic::getGameMode() == 1 ? 1.5f : 1.0f; }

void Level_LineUp::logic(double) {
    // The flag lets the growth happen only once. Without it, every call after the target's death
    // would grow the whole gang again.
    if (targetDown_ || target()->isAlive()) return;
    targetDown_ = true;
    for (const auto& member : gang_) member->growTarget(kGrowthAfterTarget);
}

bool Level_LineUp::timeHasElapsed() {
    const bool allOut =
        std::all_of(gang_.begin(), gang_.end(), [this](const auto& member) { return isOutOfBounds(member); });
    // At the start the file stands between x = -2 and -3.2, so allOut alone could already be true
    // before anyone has come in. Later, one member still inside is enough to hold the end back.
    return allOut && GameLogic::getGameTime() >= kGoneNotBefore;
}

void Level_LineUp::checkAchievement() {
    // The target counts too, so he and two others make the three needed.
    const auto dead = std::count_if(gang_.begin(), gang_.end(), [](const auto& m) { return !m->isAlive(); });
    if (dead > 2) provideAchievementReward();
}

}  // namespace qm
