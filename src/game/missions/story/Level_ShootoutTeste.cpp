/*
 * Stages a street scene in which thirty attackers converge on one victim. The constructor turns
 * two tables into characters, with the on-foot rows filling the first slots of intruder_ and the
 * parachute rows the rest, and it makes the victim first because the attackers are built with him
 * as an argument. From then on logic makes the living react once the victim is dead, and slot 0
 * alone decides wall blood, escape and achievement. The order of the slots therefore matters: the
 * first on-foot row is the man those rules watch.
 */
#include "game/missions/story/Level_ShootoutTeste.h"

#include "game/behaviors/Behavior_Death.h"
#include "game/behaviors/Behavior_Running_Desperate.h"
#include "game/behaviors/Behavior_Standing.h"
#include "game/behaviors/Behavior_Talking_Irritated.h"
#include "game/engine/GameLogic.h"
#include "game/engine/Human.h"
#include "game/engine/ImageManager.h"
#include "game/missions/story/Level_Armed.h"
#include "game/missions/story/StoryRules.h"
#include "game/records/RecordsManager.h"

namespace qm {
namespace {

// The serial-killer mission's texts and reward, with only its achievement flag:
// no played flag, so no first-play event.
StoryMissionInfo shootoutInfo() {
    // The edits below touch only this local copy, so the entry Level_Armed hands out keeps its own
    // callbacks and event word.
    StoryMissionInfo info = Level_Armed::missionInfo();
    info.key.alreadyPlayed = nullptr;
    info.key.setAlreadyPlayed = nullptr;
    info.eventWord.clear();
    return info;
}

// Stretches of x that have wall behind them, with gaps between: x = -0.3 lies in the second
// stretch, while x = 0 lies in none.
constexpr StoryRules::XInterval kWalls[] = {{0.44f, 1.27f}, {-1.18f, -0.1f}, {-2.18f, -1.43f}};
constexpr float kStreetY = -1.05f, kWalkerSize = 0.36f;

// Distance over speed staggers the arrivals: the first row covers 1.1 at 0.18, a walk of about 6,
// and the last covers 17.4 at 0.3, a walk of 58.
struct OnFoot {
    float fromX, toX, speed;
    double stand;
};
// The array size is fixed by kOnFoot, so a surplus row does not compile, but a missing one is
// silently filled with zeros and gives a man at x = 0 with no speed.
constexpr OnFoot kOnFootRows[Level_ShootoutTeste::kOnFoot] = {
    {-1.4f, -0.3f, 0.18f, 3}, {2.2f, 0.3f, 0.18f, 3},   {-3, -0.3f, 0.18f, 2},     {3.8f, 0.3f, 0.18f, 2},
    {-4.6f, -0.5f, 0.18f, 2}, {5.5f, 0.4f, 0.22f, 2},   {-6.4f, -0.3f, 0.22f, 2},  {-7.3f, -0.6f, 0.22f, 2},
    {8.2f, 0.3f, 0.22f, 2},   {-9.1f, -0.3f, 0.22f, 2}, {10, 0.6f, 0.26f, 2},      {10.9f, 0.3f, 0.26f, 2},
    {-11.8f, -0.6f, 0.26f, 2}, {12.7f, 0.5f, 0.26f, 2}, {13.6f, 0.3f, 0.26f, 2},   {-14.5f, -0.7f, 0.3f, 2},
    {-15.4f, -0.5f, 0.3f, 2}, {16.3f, 0.3f, 0.3f, 2},   {-17.2f, -0.7f, 0.3f, 2},  {18.1f, 0.7f, 0.3f, 2},
};

// All of them start at x = 1 and fall at the same speed, so startY sets the order of landing: the
// first row drops 3.05 to the street, the last 15.05.
struct ByParachute {
    float startY, landingX;
    int32_t shootDir;
    Point runTo;
};
constexpr ByParachute kParachuteRows[Level_ShootoutTeste::kByParachute] = {
    {2, 0.9f, Behavior::West, {4, -0.75f}},     {4, -0.7f, Behavior::East, {-4, -1}},
    {6, 0.4f, Behavior::East, {-4, -0.72f}},    {7, -0.9f, Behavior::East, {-4, -0.72f}},
    {8, 0.4f, Behavior::East, {-4, -0.72f}},    {9.3f, 0.9f, Behavior::West, {4, -0.75f}},
    {10, -0.7f, Behavior::East, {-4, -1}},      {12.6f, 0.4f, Behavior::East, {-4, -0.72f}},
    {13.4f, -0.9f, Behavior::East, {-4, -0.72f}}, {14, 0.4f, Behavior::East, {-4, -0.72f}},
};

}  // namespace

Level_ShootoutTeste::Level_ShootoutTeste() : form_(shootoutInfo()) {
    setWind(0);
    setDistance(0);
    victim_ = Human::standingAtDirSize({0, -1.1f}, Behavior::East, 0.4f);
    addCharacter(victim_);
    for (int i = 0; i < kOnFoot; ++i) {
        const OnFoot& row = kOnFootRows[i];
        // Facing follows from the row: -1.4 to -0.3 gives East, 2.2 to 0.3 gives West.
        const int32_t dir = row.toX > row.fromX ? Behavior::East : Behavior::West;
        auto attacker = Human::walkingFromToSpeedDirSize({row.fromX, kStreetY}, {row.toX, kStreetY}, row.speed, dir,
                                                         kWalkerSize);
        auto stand = Behavior_Standing::atDirSize(dir, kWalkerSize);
        stand->setDuration(row.stand);
        // Order matters here: the pause is queued behind the walk, and the confrontation with the
        // victim behind the pause.
        attacker->appendBehavior(std::move(stand));
        attacker->appendBehavior(Behavior_Talking_Irritated::atDirSizeVictimSkipA(dir, kWalkerSize, victim_, true));
        if (auto death = std::dynamic_pointer_cast<Behavior_Death>(attacker->deathBehavior()))
            death->setMode(Behavior_Death::kModeFallback);
        intruder_[i] = attacker;
    }
    for (int i = 0; i < kByParachute; ++i) {
        const ByParachute& row = kParachuteRows[i];
        auto attacker = Human::parashooterFromToSpeedDirSizeVictimAtDirAndRunTo(
            {1, row.startY}, {row.landingX, kStreetY}, 0.22f, Behavior::South, 0.4f, victim_, row.shootDir, row.runTo);
        // logic rewrites this flag for slot 0 only, so for the parachutists the value set here
        // stands.
        StoryRules::setWallBlood(attacker, false);
        // Offset past the walkers: parachute row 0 goes to slot 20, row 9 to slot 29.
        intruder_[kOnFoot + i] = attacker;
    }
    // Runs after both loops, when every slot is filled; the kill list is enlarged only after that,
    // so that it already holds the attackers.
    for (const auto& attacker : intruder_) addCriminal(attacker);
    for (const auto& target : killList()) target->growTarget(1.5f);
}

std::vector<std::string> Level_ShootoutTeste::texturesArray() const {
    using IM = ImageManager;
    return StoryMissionForm::textures(
        {&IM::street, StoryMissionForm::kAimTexture, &IM::blood_ground, &IM::rocket_explosion, &IM::hurt,
         &IM::windowFrame, &IM::walking, &IM::running_desperate, &IM::running_desperate_back, &IM::dying_fallback,
         &IM::dying_fallback_ak47, &IM::dying_knees, &IM::walking_ak47, &IM::running_desperate_back_ak47,
         &IM::standing, &IM::talking_irritated_B, &IM::paraquedas_dying, &IM::paraquedas_holding,
         &IM::paraquedas_pouso, &IM::shooting_ak47, &IM::dying_fallback_ak47, &IM::running_desperate_back_ak47,
         &IM::used_parashooter});
}

void Level_ShootoutTeste::drawBackGround() {
    StoryMissionForm::drawSceneQuad(&ImageManager::bind_street, bg_origin(), bg_size());
}

float Level_ShootoutTeste::zoom0() { return GameLogic::getGameMode() == 1 ? 1.3f : 1.2f; }

bool Level_ShootoutTeste::checkShouldSpillBloodWallAtPosition(Point pos) {
    return StoryRules::spillsBloodWallWithin(pos.x, kWalls);
}

void Level_ShootoutTeste::logic(double) {
    // Tested again on each call because he moves: at his start, x = -1.4, there is no wall, but
    // where he stops, x = -0.3, there is.
    StoryRules::setWallBlood(intruder_[0], checkShouldSpillBloodWallAtPosition(intruder_[0]->pos()));
    if (!victim_->isAlive()) {
        // Iterates over a copy, so a reaction that changes the level's own list cannot invalidate
        // the loop.
        const CharacterList everybody = charactersList();
        for (const auto& person : everybody)
            if (person->isAlive()) person->react();
    }
}

bool Level_ShootoutTeste::enemyEscaped() {
    // Both conditions must hold, and only the left edge counts; leaving on the right is no escape
    // here.
    return GameLogic::getGameTime() > kEscapeAfter && isOutOfBoundsLeft(intruder_[0]);
}

void Level_ShootoutTeste::checkAchievement() {
    // Dying replaces the current behavior, so what he was doing when hit is found as the previous
    // one.
    if (!intruder_[0]->isAlive() && StoryRules::previousBehaviorIs<Behavior_Running_Desperate>(intruder_[0]))
        provideAchievementReward();
    StoryMissionForm::dismissAchievementViewAfter(timeOfAchievement_);
}

}  // namespace qm
