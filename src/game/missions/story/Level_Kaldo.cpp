/*
 * Stages a park show from small tables of performers, bystanders and strollers. Helper functions
 * turn each entry into a cast row, StoryCast::build makes the people, and the constructor picks
 * singer, dancers and their copies out of the result by fixed indices. The escape and achievement
 * tests look at the first copies only. Beside this the level draws the radio over the park, starts
 * and stops its song, and counts shots.
 */
#include "game/missions/story/Level_Kaldo.h"

#include "game/behaviors/Behavior_Death.h"
#include "game/engine/GameLogic.h"
#include "game/engine/Human.h"
#include "game/engine/ImageManager.h"
#include "game/missions/story/StoryCast.h"
#include "game/missions/story/StoryRules.h"
#include "game/records/RecordsManager.h"
#include "game/support/SoundManager.h"

namespace qm {
namespace {

// The impostor's dance hit is a song of our own.
StoryMissionInfo kaldoInfo() {
    return {QM_STORY_RECORD_KEY(kaldo),
            "Kaldo",
            {"Shimmy Supreme", "Fake Kaldo",
             "An untalented and unscrupulous singer is trying to make easy money by pretending to be world-famous "
             "Kaldo.",
             "Kill the poser who is dancing Shimmy Supreme.", "Shimmy shimmy, supreme tonight!",
             "Don't pretend you don't know him...", "Eliminate 3 of the Sexy Ladies"},
            100,
            200};
}

constexpr int32_t kSingerStyle = 18;
constexpr int32_t kDancerStyle = 19;

// Singer and dancers face the audience and, scared, run on off to the right.
struct Performer {
    // The speed below is that of the run, since a performer has no walk; grow is handed to the row
    // as growTarget.
    Point pos, runTo;
    float speed, size;
    int32_t style;
    float grow;
};
constexpr Performer kSinger{{0.5f, -0.42f}, {10, -0.42f}, 0.69f, 0.504f, kSingerStyle, 1.3f};
// Two dancers stand on each side of the singer at x = 0.5. The inner pair, at 0.7 and 0.3, is
// smaller than the outer pair at 0.9 and 0.1. Their run speeds all differ, so the row breaks up as
// they flee: the one from 0.1 is the fastest at 0.75 and can overtake the others.
constexpr Performer kDancers[4] = {
    {{0.9f, -0.42f}, {10, -0.4f}, 0.55f, 0.4572f, kDancerStyle, 1.4f},
    {{0.7f, -0.42f}, {10, -0.38f}, 0.64f, 0.4104f, kDancerStyle, 1.4f},
    {{0.3f, -0.42f}, {10, -0.38f}, 0.6f, 0.4104f, kDancerStyle, 1.4f},
    {{0.1f, -0.42f}, {10, -0.4f}, 0.75f, 0.4572f, kDancerStyle, 1.4f},
};

// A copy spills no ground blood: its twin's pool lies on the same spot.
StoryCastMember performerRow(const Performer& p, bool target, bool copy) {
    StoryCastMember row{.make = [p](const auto&) {
                            return Human::standing_RunningDesperateForthToSpeedDirRunDirSize(
                                p.pos, p.runTo, p.speed, Behavior::South, Behavior::East, p.size);
                        },
                        .style = p.style,
                        .deathMode = Behavior_Death::kModeFallback,
                        .wallBlood = false,
                        .growTarget = p.grow,
                        .target = target};
    // Only the ground blood differs between a performer and the copy. Position, run goal, speed
    // and size come from the same Performer, so the twins coincide at the start, and wall blood is
    // off for both.
    if (copy) row.groundBlood = false;
    return row;
}

struct Bystander {
    Point pos, runTo;
    float runSpeed;
    // Serves as both the facing and the run direction, so runTo must lie on that side: the
    // bystander facing west at 1.15 runs to -10.
    int32_t dir;
    float size;
};
StoryCastMember bystanderRow(const Bystander& b) {
    // The lambda holds its own copy of b. The constructor passes temporaries that are gone by the
    // time StoryCast::build gets the table, so a captured reference would dangle.
    return {.make = [b](const auto&) {
                return Human::standing_RunningDesperateFromToSpeedDirRunDirSize(b.pos, b.runTo, b.runSpeed, b.dir,
                                                                               b.dir, b.size);
            },
            .deathMode = Behavior_Death::kModeFallback};
}

struct Stroller {
    Point from, turn, runTo;
    int32_t dir;
    float speed, runSpeed;
    // Kept apart from dir, since a stroller may flee against the direction he was given: the first
    // has West for dir, but East here to match his run goal at 10.
    int32_t runDir;
};
StoryCastMember strollerRow(const Stroller& s) {
    return {.make = [s](const auto&) {
                return Human::walkingStandingWalking_RunningDesperateFromToTo2DirSpeedRunSpeedRunDirSize(
                    s.from, s.turn, s.runTo, s.dir, s.speed, s.runSpeed, s.runDir, 0.2808f);
            },
            .deathMode = Behavior_Death::kModeFallback};
}

}  // namespace

Level_Kaldo::Level_Kaldo() : form_(kaldoInfo()) {
    setWind(0);
    setDistance(0);
    // The order matters, because the people are fetched by index below: the singer is row 2, the
    // dancers 3 to 6, the singer's copy 10 and the dancers' copies 11 to 14. A row put in before
    // any of these shifts them. The singer's copy is marked as a target just like the first.
    const StoryCastMember cast[] = {
        strollerRow({{-0.7f, -0.34f}, {1.85f, -0.34f}, {10, -0.54f}, Behavior::West, 0.3f, 0.71f, Behavior::East}),
        strollerRow({{1.45f, -0.34f}, {-0.9f, -0.34f}, {-10, -0.54f}, Behavior::East, 0.24f, 0.66f, Behavior::West}),
        performerRow(kSinger, true, false),
        performerRow(kDancers[0], false, false),
        performerRow(kDancers[1], false, false),
        performerRow(kDancers[2], false, false),
        performerRow(kDancers[3], false, false),
        bystanderRow({{-0.55f, -0.5f}, {10, -0.5f}, 0.76f, Behavior::East, 0.378f}),
        bystanderRow({{1.15f, -0.6f}, {-10, -0.6f}, 0.8f, Behavior::West, 0.414f}),
        bystanderRow({{-0.25f, -0.63f}, {10, -0.63f}, 0.72f, Behavior::East, 0.414f}),
        performerRow(kSinger, true, true),
        performerRow(kDancers[0], false, true),
        performerRow(kDancers[1], false, true),
        performerRow(kDancers[2], false, true),
        performerRow(kDancers[3], false, true),
    };
    const auto people = StoryCast::build(*this, cast);
    criminal_ = people[2];
    criminalaux_ = people[10];
    // For i = 0 this pairs people[3] with people[11], and for i = 3 people[6] with people[14], so
    // equal indices in the two arrays are always twins.
    for (size_t i = 0; i < 4; ++i) {
        dancarinas_[i] = people[3 + i];
        dancarinasAux_[i] = people[11 + i];
    }
}

std::vector<std::string> Level_Kaldo::texturesArray() const {
    using IM = ImageManager;
    return StoryMissionForm::textures(
        {&IM::park, &IM::park_layers, StoryMissionForm::kAimTexture, &IM::blood_ground, &IM::rocket_explosion,
         &IM::hurt, &IM::windowFrame, &IM::dying_fallback, &IM::standing, &IM::walking, &IM::running_desperate,
         &IM::running_desperate_back, &IM::dancingA_kaldo, &IM::dancingB_kaldo, &IM::dying_fallback_kaldo,
         &IM::running_desperate_kaldo, &IM::dancingA_kaldo_woman, &IM::dancingB_kaldo_woman,
         &IM::dying_fallback_kaldo_woman, &IM::running_desperate_kaldo_woman, &IM::kaldo_radio});
}

void Level_Kaldo::drawBackGround() {
    StoryMissionForm::drawSceneQuad(&ImageManager::bind_park, bg_origin(), bg_size());
    // Drawn after the park, which would otherwise cover it.
    StoryMissionForm::drawSceneQuad(&ImageManager::bind_kaldo_radio, {0.43f, -0.55f}, 0.15f);
}

void Level_Kaldo::drawMasks() {
    StoryMissionForm::drawSceneQuad(&ImageManager::bind_park_layers, bg_origin(), bg_size());
}

float Level_Kaldo::zoom0() { return GameLogic::getGameMode() == 1 ? 1.4f : 1.0f; }

void Level_Kaldo::startSound() { SoundManager::playMusic_Kaldo(); }
void Level_Kaldo::stopSound() { SoundManager::stopMusic_Kaldo(); }

void Level_Kaldo::willShootAt(Point) { ++nShots_; }

// No delay is applied here, as the singer stands in the scene at x = 0.5 from the start instead of
// walking in.
bool Level_Kaldo::enemyEscaped() { return isOutOfBounds(criminal_); }

void Level_Kaldo::checkAchievement() {
    // The copies are left out so that each dancer counts once. With them, two dancers dead along
    // with their twins would make four and pass the threshold of three.
    const int32_t dead = StoryRules::deadCount({dancarinas_[0], dancarinas_[1], dancarinas_[2], dancarinas_[3]});
    if (dead >= kAchievementDancers) provideAchievementReward();
    StoryMissionForm::dismissAchievementViewAfter(timeOfAchievement_);
}

}  // namespace qm
