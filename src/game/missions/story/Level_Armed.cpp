/*
 * Runs a street scene where one man among standing people and passers-by follows a fixed route and
 * finally turns on the first of the standing three. The constructor queues his whole route as
 * behaviors, so his timing comes from that queue and not from logic. Logic renews his wall-blood
 * setting, moves the crowd on through StoryCrowd and spreads the panic after the victim's death.
 * The escape and achievement checks look only at him.
 */
#include "game/missions/story/Level_Armed.h"

#include "game/behaviors/Behavior_Death.h"
#include "game/behaviors/Behavior_Running_Desperate.h"
#include "game/behaviors/Behavior_Standing.h"
#include "game/behaviors/Behavior_Talking_Irritated.h"
#include "game/behaviors/Behavior_Walking.h"
#include "game/engine/GameLogic.h"
#include "game/engine/Human.h"
#include "game/engine/ImageManager.h"
#include "game/missions/story/StoryAids.h"
#include "game/missions/story/StoryRules.h"
#include "game/records/RecordsManager.h"

namespace qm {

StoryMissionInfo Level_Armed::missionInfo() {
    return {QM_STORY_RECORD_KEY(armed),
            "Armed",
            {"Pick him out",
             "Harry Fake",
             "A wanted serial killer looks like an ordinary citizen, but is carefully going back and forth to look "
             "for his next victim. Eliminate him before he chooses one!",
             "Eliminate the guy who is choosing his target",
             "That's what I'm talking about!",
             "He is walking and choosing the next victim...",
             "Kill him only when he is running",
             {{1, "That's what I'm talking about!"},
              {8, "This will be difficult to explain..."},
              {15, "This will be difficult to explain..."}}},
            3750,
            3750};
}

namespace {

// The stretches of the street with a wall behind the pavement.
constexpr StoryRules::XInterval kWalls[] = {{0.44f, 1.27f}, {-1.18f, -0.1f}, {-2.18f, -1.43f}};

constexpr int32_t E = Behavior::East, W = Behavior::West;
constexpr float kPaceY = -1.05f, kPaceSize = 0.36f, kPaceSpeed = 0.12f;
constexpr double kPause = 2.0;

// A stop on the route, lasting kPause; the direction is the way he faces while he stands.
std::shared_ptr<Behavior> pause(int32_t dir) {
    auto stand = Behavior_Standing::atDirSize(dir, kPaceSize);
    stand->setDuration(kPause);
    return stand;
}

// One leg of the route at a constant height. The direction is passed separately from the two x
// values, so it must agree with them: E when toX is the larger, W when it is the smaller.
std::shared_ptr<Behavior> pace(int32_t dir, float fromX, float toX) {
    return Behavior_Walking::atDirSizeSpeedOriginDestination(dir, kPaceSize, kPaceSpeed, {fromX, kPaceY},
                                                             {toX, kPaceY});
}

}  // namespace

// In each row of kinds the far x of 10 or -10 lies on the side named by the last direction, 10
// with E and -10 with W. In the first two rows both directions are the same, and in the last two
// they are opposite. A new row should keep the sign and the last direction in step.
const StoryCrowd::Numbers Level_Armed::kCrowd{
    .initial = 2,
    .xFrom = -1.5f,
    .xTo = 1.5f,
    .yFrom = -1.14f,
    .yTo = -1.0f,
    .walkEnd = 1.95f,
    .initialSpeed = 0.3f,
    .initialRunSpeed = 0.9f,
    .cap = 3,
    .spawnGate = 0.5,
    .walkerSpeed = 0.3f,
    .walkerRunSpeed = 1.0f,
    .size = 0.36f,
    .kinds = {{{-1.95f, 1.95f, 10, E, E}, {1.95f, -1.95f, -10, W, W}, {-1.95f, 1.95f, -10, E, W},
               {1.95f, -1.95f, 10, W, E}}},
};

Level_Armed::Level_Armed() : form_(missionInfo()), crowd_(kCrowd) {
    setWind(-10);
    setDistance(1000);
    struct Standing {
        Point at, runTo;
        int32_t dir;
    };
    // The first entry becomes victims_.front(), the person the killer turns on and whose death
    // sets off the panic, so it must stay first. The others only have to differ in place and
    // direction.
    for (const Standing& s : {Standing{{0, -1.1f}, {100, -1.1f}, E}, Standing{{0.7f, -1.1f}, {100.7f, -1.1f}, E},
                              Standing{{-0.8f, -1.1f}, {-100.8f, -1.1f}, W}}) {
        auto person = Human::standing_RunningDesperateForthToSpeedDirRunDirSize(s.at, s.runTo, 1.0f, s.dir, s.dir,
                                                                                0.4f);
        victims_.push_back(person);
        addCharacter(person);
    }
    // He is made after the standing people because the last step of his route needs
    // victims_.front() to exist.
    intruder_ = Human::walking_RunningDesperateFromToToSpeedRunSpeedDirRunDirSize(
        {-0.35f, kPaceY}, {-0.15f, kPaceY}, {-10, kPaceY}, kPaceSpeed, 0.85f, E, W, kPaceSize);
    // Each leg starts where the one before it ended, beginning at -0.15 where his first walk
    // stops; a mismatch would make him jump. He walks 2.05 in total at 0.12, about 17 units of
    // time, and pauses five times for 2, so the victim is threatened after about 27.
    for (auto step : {pause(E), pace(E, -0.15f, 0.4f), pause(E), pace(W, 0.4f, -0.2f), pause(W),
                      pace(W, -0.2f, -0.6f), pause(W), pace(E, -0.6f, -0.3f), pause(E)})
        intruder_->appendBehavior(std::move(step));
    intruder_->appendBehavior(Behavior_Talking_Irritated::atDirSizeVictimSkipA(E, kPaceSize, victims_.front(), true));
    // The death mode can be set only on a Behavior_Death; with another kind of death behavior the
    // cast gives null and the mode is left alone.
    if (auto death = std::dynamic_pointer_cast<Behavior_Death>(intruder_->deathBehavior()))
        death->setMode(Behavior_Death::kModeFallback);
    intruder_->growTarget(1.5f);
    createRandomInitialHumans(kCrowd.initial);
    addCriminal(intruder_);
}

std::vector<std::string> Level_Armed::texturesArray() const {
    using IM = ImageManager;
    return StoryMissionForm::textures(
        {&IM::street, StoryMissionForm::kAimTexture, &IM::blood_ground, &IM::rocket_explosion, &IM::hurt,
         &IM::windowFrame, &IM::walking, &IM::running_desperate, &IM::running_desperate_back, &IM::dying_fallback,
         &IM::dying_fallback_ak47, &IM::dying_knees, &IM::walking_ak47, &IM::running_desperate_back_ak47,
         &IM::standing, &IM::talking_irritated_B});
}

void Level_Armed::drawBackGround() {
    StoryMissionForm::drawSceneQuad(&ImageManager::bind_street, bg_origin(), bg_size());
}

void Level_Armed::drawWindDistanceHelper() { StoryAids::drawAimingMarker(*this, kMarkerDelay, intruder_); }

float Level_Armed::zoom0() { return GameLogic::getGameMode() == 1 ? 1.3f : 1.2f; }

// For example, his start at -0.35 lies in the stretch from -1.18 to -0.1 and has a wall, while the
// turning point at 0.4 lies just short of the stretch that begins at 0.44.
bool Level_Armed::checkShouldSpillBloodWallAtPosition(Point pos) {
    return StoryRules::spillsBloodWallWithin(pos.x, kWalls);
}

void Level_Armed::logic(double) {
    StoryRules::setWallBlood(intruder_, checkShouldSpillBloodWallAtPosition(intruder_->pos()));
    crowd_.step(*this);
    // Once the victim is dead everybody runs; a running one is not set off again.
    if (!victims_.front()->isAlive()) {
        // The loop goes over a copy of the list, so it stays valid even if a reaction changes the
        // level's own list.
        const CharacterList everybody = charactersList();
        for (const auto& person : everybody)
            if (person->isAlive()) person->react();
    }
}

// His run is set to end at x -10, which is why the left side is the one watched.
bool Level_Armed::enemyEscaped() {
    return GameLogic::getGameTime() > kEscapeAfter && isOutOfBoundsLeft(intruder_);
}

// The behavior before his death tells how he was hit: killed while pacing or standing he leaves a
// different one behind, and no reward follows.
void Level_Armed::checkAchievement() {
    if (!intruder_->isAlive() && StoryRules::previousBehaviorIs<Behavior_Running_Desperate>(intruder_))
        provideAchievementReward();
    StoryMissionForm::dismissAchievementViewAfter(timeOfAchievement_);
}

}  // namespace qm
