/*
 * Drops three terrorists by parachute, each paired with a civilian as his victim, and checks where
 * they die. The constructor describes each drop as a Jumper, which a lambda turns into a cast row;
 * the victims come from rows built earlier, except for one civilian made beforehand. The landing
 * points are members because two places need the same values: the constructor aims the drops at
 * them and checkAchievement() measures the bodies against them.
 */
#include "game/missions/story/Level_Eagle.h"

#include <cmath>

#include "game/behaviors/Behavior_Death.h"
#include "game/behaviors/Behavior_Death_Parashooter.h"
#include "game/engine/GameLogic.h"
#include "game/engine/Human.h"
#include "game/engine/ImageManager.h"
#include "game/missions/story/StoryCast.h"
#include "game/records/RecordsManager.h"

namespace qm {
namespace {

StoryMissionInfo eagleInfo() {
    return {QM_STORY_RECORD_KEY(eagle),
            "Eagle",
            {"Save the day", "Terrorists", "Terrorists are falling from the sky. Let's defend our ground.",
             "Clean up the skies.", "Excellent job!", "Be fast and have focus!",
             "Geneva Conventions: wait until they land"},
            400,
            800};
}

// The parachutes come down slower in the easier levels.
constexpr float kEasierFall = 0.85f;

// One drop: the flight from `from` to `landing`, then the shot at the person in victimRow, fired
// towards shootDir, and the run to runTo. speed is the value before the easier levels slow it.
struct Jumper {
    Point from, landing;
    float speed, size;
    size_t victimRow;
    int32_t shootDir;
    Point runTo;
};

// Must match the order of the cast table. Civilians 2 to 4 come before the terrorists, who look
// them up while being built.
enum Row : size_t { kCivilian2, kCivilian3, kCivilian4, kBalthazar, kCaspar, kMelchior, kCivilian1 };

}  // namespace

Level_Eagle::Level_Eagle() : form_(eagleInfo()) {
    setWind(0);
    setDistance(0);
    const bool easier = StoryMissionForm::easierLevels();
    // In the easier levels Balthazar's 0.25 becomes 0.2125, and the same drop takes about 18%
    // longer.
    const float fall = easier ? kEasierFall : 1.0f;
    constexpr int32_t E = Behavior::East, W = Behavior::West;
    // Balthazar's civilian stands last in the lists, so he is made before the table.
    auto civilian1 = Human::walking_RunningDesperateFromToToSpeedRunSpeedDirRunDirSize(
        {3.0f, -1.0f}, {-0.8f, -1.0f}, {-10, -1.0f}, 0.15f, 1.5f, W, W, 0.32f);
    // The inner lambda copies j, fall and civilian1, since it is called after the temporary Jumper
    // is gone.
    const auto jumper = [fall, easier, &civilian1](const Jumper& j) {
        return StoryCastMember{
            .make = [j, fall, civilian1](const StoryCastMember::People& above) {
                // kCivilian1 is row 6, below all the jumpers, so he is not yet among the people
                // above and the pointer made earlier is used. The others, rows 0 to 2, are found
                // there.
                const auto& victim = j.victimRow == kCivilian1 ? civilian1 : above.at(j.victimRow);
                return Human::parashooterFromToSpeedDirSizeVictimAtDirAndRunTo(j.from, j.landing, j.speed * fall,
                                                                              Behavior::South, j.size, victim,
                                                                              j.shootDir, j.runTo);
            },
            .wallBlood = false,
            .growTarget = easier ? 2.0f : 1.0f,
            .target = true};
    };
    const StoryCastMember cast[] = {
        {.make = [](const auto&) {
             return Human::walking_RunningDesperateFromToToSpeedRunSpeedDirRunDirSize(
                 {-1.3f, -1.3f}, {2.6f, -1.3f}, {10, -1.3f}, 0.15f, 1.5f, E, E, 0.46f);
         },
         .blockReaction = true},
        {.make = [](const auto&) {
             return Human::standing_RunningDesperateFromToSpeedDirRunDirSize({-0.8f, -0.85f}, {-10, -0.85f}, 1.0f, W,
                                                                            W, 0.288f);
         },
         .deathMode = Behavior_Death::kModeKnees,
         .blockReaction = true},
        {.make = [](const auto&) {
             return Human::walking_RunningDesperateFromToToSpeedRunSpeedDirRunDirSize(
                 {-0.2f, -1.0f}, {-10, -1.0f}, {-10, -1.0f}, 0.2f, 1.2f, W, W, 0.32f);
         },
         .blockReaction = true},
        jumper({{1.0f, 2.8f}, balthazarLanding_, 0.25f, 0.3f, kCivilian1, W, {4.0f, -0.75f}}),
        jumper({{0.2f, 2.5f}, casparLanding_, 0.28f, 0.46f, kCivilian2, E, {-4.0f, -1.0f}}),
        jumper({{-1.0f, 3.1f}, melchiorLanding_, 0.23f, 0.28f, kCivilian3, E, {-4.0f, -0.72f}}),
        {.make = [civilian1](const auto&) { return civilian1; }, .blockReaction = true},
    };
    const auto people = StoryCast::build(*this, cast);
    // Fetched by row name, so these lines survive a reordering as long as the enum follows the
    // table.
    balthazar_ = people[kBalthazar];
    caspar_ = people[kCaspar];
    melchior_ = people[kMelchior];
    // Stored by civilian number, not by row: civilian(1) is the last row and civilian(2) the
    // first.
    civilians_ = {people[kCivilian1], people[kCivilian2], people[kCivilian3], people[kCivilian4]};
}

std::vector<std::string> Level_Eagle::texturesArray() const {
    using IM = ImageManager;
    return StoryMissionForm::textures(
        {&IM::hangar, StoryMissionForm::kAimTexture, &IM::blood_ground, &IM::rocket_explosion, &IM::hurt,
         &IM::windowFrame, &IM::dying_fallback, &IM::dying_knees, &IM::standing, &IM::walking, &IM::paraquedas_dying,
         &IM::paraquedas_holding, &IM::paraquedas_pouso, &IM::shooting_ak47, &IM::dying_fallback_ak47,
         &IM::running_desperate_back_ak47, &IM::used_parashooter, &IM::running_desperate,
         &IM::running_desperate_back, &IM::talking});
}

void Level_Eagle::drawBackGround() {
    StoryMissionForm::drawSceneQuad(&ImageManager::bind_hangar, bg_origin(), bg_size());
}

float Level_Eagle::zoom0() { return GameLogic::getGameMode() == 1 ? 1.5f : 1.0f; }

// The easier levels start the view 0.7 higher, nearer to the parachutes, which set out from y =
// 2.5 to 3.1.
Point Level_Eagle::posicaoCamera0() {
    return StoryMissionForm::easierLevels() ? Point{-0.6f, -0.2f} : Point{-0.6f, -0.9f};
}

// A terrorist shot in the air drifts down through his landing point too: only
// one who had touched down counts.
bool Level_Eagle::shotWhereHeLanded(const std::shared_ptr<Human>& terrorist, Point landing) {
    // A missing or living terrorist does not count.
    if (!terrorist || terrorist->isAlive()) return false;
    // As long as his death behaviour is the parachute one, he was shot before touching down.
    if (std::dynamic_pointer_cast<Behavior_Death_Parashooter>(terrorist->deathBehavior())) return false;
    const Point p = terrorist->pos();
    // The distance must be under 0.1. Caspar's point is (0.2, -1.0): lying at (0.23, -1.04) he is
    // 0.05 away and counts, at (0.4, -1.0) he is 0.2 away and does not. One who has already run
    // off is therefore too late.
    return std::hypot(p.x - landing.x, p.y - landing.y) < kLandingReach;
}

void Level_Eagle::checkAchievement() {
    // All three must pass; a single one shot in the air or on the run forfeits the reward.
    if (shotWhereHeLanded(balthazar_, balthazarLanding_) && shotWhereHeLanded(caspar_, casparLanding_) &&
        shotWhereHeLanded(melchior_, melchiorLanding_))
        provideAchievementReward();
    // Runs on every call, whether or not the reward was earned in it.
    StoryMissionForm::dismissAchievementViewAfter(timeOfAchievement_);
}

}  // namespace qm
