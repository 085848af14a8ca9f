/*
 * Stages a parade from two tables, thirty standing spectators and nine walking musicians, and ends
 * it when a trumpet player gets away. The constructor turns each row into a person, keeps him at
 * the row's index and adds him to the shared character and draw lists; the two trumpet players
 * then form the kill list. logic() swaps the band music for the panic music after the first shot,
 * using two flags that stopSound() clears. The achievement is judged from the styles of the dead.
 */
#include "game/missions/events/Level_July4Band.h"

#include <cmath>

#include "game/behaviors/Behavior_Death.h"
#include "game/engine/GameLogic.h"
#include "game/engine/Human.h"
#include "game/engine/ImageManager.h"
#include "game/missions/story/StoryCast.h"
#include "game/records/RecordsManager.h"
#include "game/support/RandomHelper.h"
#include "game/support/SoundManager.h"

namespace qm {
namespace {

using IM = ImageManager;
constexpr float kCrowdY = -0.78f, kWavingY = -0.77f, kCrowdSize = 0.28f;

struct CrowdRow {
    bool waving;
    float x;
    bool runsEast;
    float runSpeed;
};
// humanA..F, humanA2..F2, ..., humanA5..F5.
constexpr CrowdRow kCrowd[30] = {
    {false, -0.8f, true, 0.52f},   {false, -1.3f, true, 0.65f},   {false, -0.3f, true, 0.56f},
    {false, 0.16f, true, 0.61f},   {true, 0.63f, true, 0.59f},    {false, -1.77f, true, 0.61f},
    {false, -0.74f, false, 0.54f}, {false, -1.23f, false, 0.67f}, {true, -0.23f, false, 0.53f},
    {false, 0.23f, false, 0.64f},  {false, 0.76f, false, 0.58f},  {false, -1.7f, true, 0.61f},
    {false, -0.61f, true, 0.51f},  {true, -1.1f, true, 0.69f},    {false, -0.08f, true, 0.55f},
    {false, 0.36f, true, 0.59f},   {false, 0.82f, true, 0.63f},   {false, -1.57f, true, 0.61f},
    {false, -0.49f, false, 0.55f}, {false, -0.98f, false, 0.66f}, {false, 0.0f, false, 0.56f},
    {true, 0.43f, false, 0.63f},   {false, 0.95f, false, 0.61f},  {true, -1.45f, true, 0.61f},
    {false, -0.4f, true, 0.51f},   {false, -0.9f, true, 0.64f},   {false, 0.09f, true, 0.58f},
    {false, 0.55f, true, 0.6f},    {false, 1.05f, true, 0.56f},   {false, -1.37f, true, 0.61f},
};

// The first row walks 0.73 at 0.09125 and so reaches x = 0 after 8 seconds, the second 1.23 at
// 0.094615 after 13. Changing a start x means working out the speed again. runTo has its own y, so
// a fleeing musician may also drift up or down.
struct BandRow {
    int32_t style;
    Point start;
    float speed;
    Point runTo;
    int32_t runDir;
    float runSpeed, size;
    int32_t deathMode;
};
// Each passes x = 0 at its own time: the walking speed is |start x| over that time.
const BandRow kBand[9] = {
    {55, {-0.73f, -1.0f}, 0.09125f, {-10, -1.0f}, Behavior::West, 0.47f, 0.336f, Behavior_Death::kModeKnees},
    {55, {-1.23f, -1.0f}, 0.094615f, {-10, -0.5f}, Behavior::West, 0.56f, 0.336f, Behavior_Death::kModeKnees},
    {57, {-1.63f, -1.02f}, 0.095882f, {10, -1.3f}, Behavior::East, 0.52f, 0.336f, Behavior_Death::kModeFallback},
    {56, {-0.55f, -1.1f}, 0.1f, {-10, -1.1f}, Behavior::West, 0.53f, 0.352f, Behavior_Death::kModeKnees},
    {57, {-1.1f, -1.12f}, 0.1f, {10, -1.2f}, Behavior::East, 0.45f, 0.352f, Behavior_Death::kModeFallback},
    {56, {-1.5f, -1.1f}, 0.1f, {-10, -1.1f}, Behavior::West, 0.45f, 0.352f, Behavior_Death::kModeKnees},
    {55, {-0.87f, -1.2f}, 0.10875f, {-10, -1.2f}, Behavior::West, 0.62f, 0.368f, Behavior_Death::kModeKnees},
    {55, {-1.37f, -1.2f}, 0.105385f, {-10, -1.2f}, Behavior::West, 0.53f, 0.368f, Behavior_Death::kModeKnees},
    {57, {-1.77f, -1.22f}, 0.104118f, {10, -2.0f}, Behavior::East, 0.57f, 0.368f, Behavior_Death::kModeFallback},
};

StoryMissionInfo bandInfo() {
    return {QM_STORY_RECORD_KEY(july4Band),
            "July4Band",
            {"Band Parade", "Fake musicians",
             "Two spies infiltrated the marching band disguised as trumpet players to steal internal security "
             "information. Turn their volumes down.",
             "Kill the guys playing the trumpet.", "It sounds better now...", "Shoot the trumpet players.",
             "Kill 1 person playing each instrument."},
            150,
            300};
}

// An empty groundBlood leaves that flag as the person was created with; spectators use this, while
// musicians pass true. A person with another kind of death behavior is left unchanged.
void setDeathMode(const std::shared_ptr<Human>& h, int32_t mode, std::optional<bool> groundBlood) {
    if (auto death = std::dynamic_pointer_cast<Behavior_Death>(h->deathBehavior())) {
        death->setMode(mode);
        if (groundBlood) death->setShouldSpillBloodGround(*groundBlood);
    }
}

}  // namespace

// The range test comes first, so an index of 30 or more gives false instead of reading past the
// table.
bool Level_July4Band::isWaving(size_t i) { return i < 30 && kCrowd[i].waving; }

Level_July4Band::Level_July4Band() : form_(bandInfo()) {
    setWind(0);
    setDistance(0);
    // The standing spectators' y are drawn in the order of the table.
    for (size_t i = 0; i < spectators_.size(); ++i) {
        const CrowdRow& row = kCrowd[i];
        const int32_t runDir = row.runsEast ? Behavior::East : Behavior::West;
        // The run ends at the plain crowd height, whatever small offset the standing place was
        // given.
        const Point runTo{row.runsEast ? 10.0f : -10.0f, kCrowdY};
        std::shared_ptr<Human> h;
        if (row.waving) {
            h = Human::standing_WavingRunningDesperateFromToSpeedDirRunDirSize({row.x, kWavingY}, runTo, row.runSpeed,
                                                                               Behavior::West, runDir, kCrowdSize);
        } else {
            // The offset puts standing spectators between -0.79 and -0.76, which breaks up the
            // straight line. Waving ones draw no number, so changing a row's waving flag also
            // shifts the random values of the rows after it.
            const float y = kCrowdY + RandomHelper::randomFloatBetweenAnd(-0.01f, 0.02f);
            h = Human::standing_RunningDesperateFromToSpeedDirRunDirSize({row.x, y}, runTo, row.runSpeed,
                                                                         Behavior::West, runDir, kCrowdSize);
        }
        setDeathMode(h, Behavior_Death::kModeKnees, std::nullopt);
        spectators_[i] = h;
        charactersList_.push_back(h);
        drawList_.push_back(h);
    }
    for (size_t i = 0; i < musicians_.size(); ++i) {
        const BandRow& row = kBand[i];
        // The walk goes straight east at the starting height, while the panic run takes its target
        // and direction from the row and may turn back west.
        auto h = Human::walking_RunningDesperateFromToToSpeedRunSpeedDirRunDirSize(
            row.start, {10, row.start.y}, row.runTo, row.speed, row.runSpeed, Behavior::East, row.runDir, row.size);
        h->setStyle(row.style);
        h->growTarget(1.1f);
        setDeathMode(h, row.deathMode, true);
        musicians_[i] = h;
        charactersList_.push_back(h);
        // Musicians follow the spectators in drawList_, and their rows go from y = -1.0 to about
        // -1.2, so the lower and larger figures come later in the list.
        drawList_.push_back(h);
    }
    // Filled last, because the two targets exist only once the loop above has created them. They
    // stay in charactersList_ as well, which the achievement check walks through.
    killList_ = {cornetaA(), cornetaB()};
}

std::vector<std::string> Level_July4Band::texturesArray() const {
    return StoryMissionForm::textures(
        {&IM::tarvin_layer0, &IM::tarvin_layer1, StoryMissionForm::kAimTexture, &IM::blood_ground,
         &IM::rocket_explosion, &IM::hurt, &IM::windowFrame, &IM::dying_knees, &IM::running_desperate,
         &IM::running_desperate_back, &IM::standing, &IM::standing_waving_A, &IM::dying_fallback_standing_front,
         &IM::walking_prato, &IM::walking_corneta, &IM::walking_tambor, &IM::running_desperate_back_prato,
         &IM::running_desperate_back_corneta, &IM::running_desperate_tambor, &IM::dying_knees_prato,
         &IM::dying_knees_corneta, &IM::dying_fallback_tambor});
}

float Level_July4Band::zoom0() { return GameLogic::getGameMode() == 1 ? 1.6f : 1.0f; }

void Level_July4Band::logic(double) {
    // Asking for both flags keeps the band from starting again once the panic has begun.
    if (!played_cheer_ && !played_panic_) {
        SoundManager::playMusic_Band();
        played_cheer_ = true;
    }
    // This is tested after the band branch on purpose of order: if both flags were cleared after a
    // shot, the band starts and is stopped within the same call, and the panic music takes over.
    if (!played_panic_ && nShots_ >= 1) {
        SoundManager::stopMusic_Band();
        SoundManager::playMusic_Panic();
        played_panic_ = true;
    }
}

void Level_July4Band::stopSound() {
    // The next frame starts the music again: the parade, or the panic once a shot was fired.
    played_cheer_ = false;
    // Both flags have to be cleared. If this one stayed true, neither branch of logic() would run
    // and the level would remain silent.
    played_panic_ = false;
    SoundManager::stopMusic_Band();
    SoundManager::stopMusic_Panic();
}

void Level_July4Band::drawBackGround() {
    StoryMissionForm::drawSceneQuad(&IM::bind_tarvin_layer0, bg_origin(), bg_size());
    StoryMissionForm::drawSceneQuad(&IM::bind_tarvin_layer1, bg_origin(), bg_size());
}

bool Level_July4Band::enemyEscaped() {
    // One trumpet player out of bounds is enough, even if the other is already dead, but nothing
    // counts until the grace time has passed.
    return GameLogic::getGameTime() > kGraceSeconds && (isOutOfBounds(cornetaA()) || isOutOfBounds(cornetaB()));
}

void Level_July4Band::checkAchievement() {
    // One of each instrument dead, whatever the result (a late kill after the win counts too).
    bool cymbals = false, trumpet = false, drum = false;
    // Each flag stays set once found, so the number of dead per instrument does not matter: two
    // trumpet players and a cymbal player still leave the drum missing. Spectators are given no
    // instrument style by the constructor.
    for (const auto& c : charactersList_) {
        if (c->isAlive()) continue;
        cymbals = cymbals || c->style() == kStyleCymbals;
        trumpet = trumpet || c->style() == kStyleTrumpet;
        drum = drum || c->style() == kStyleDrum;
    }
    if (cymbals && trumpet && drum) provideAchievementReward();
    // Runs on every call, not just when the reward is given, so the achievement view can be taken
    // down later on.
    StoryMissionForm::dismissAchievementViewAfter(timeOfAchievement_);
}

}  // namespace qm
