/*
 * Builds a street scene in which a criminal walks up in stages and finally shoots Uncle Sam, with
 * five passers-by around them. The constructor describes the cast as a table, has StoryCast::build
 * make it, and picks people out of the result by index. After that logic() keeps the wall-blood
 * setting of the two main figures in step with their positions and, once Uncle Sam is dead, makes
 * the living passers-by react. The shot count kept by willShootAt() feeds checkAchievement(),
 * which remembers between calls that a first shot did not win.
 */
#include "game/missions/events/Level_July4UncleSam.h"

#include "game/behaviors/Behavior_Death.h"
#include "game/behaviors/Behavior_Standing.h"
#include "game/behaviors/Behavior_Talking_Irritated.h"
#include "game/behaviors/Behavior_Walking.h"
#include "game/engine/GameLogic.h"
#include "game/engine/Human.h"
#include "game/engine/ImageManager.h"
#include "game/missions/story/StoryCast.h"
#include "game/records/RecordsManager.h"

namespace qm {
namespace {

using IM = ImageManager;
constexpr float kStreetY = -0.68f, kCriminalSize = 0.34f, kPasserSize = 0.36f;

StoryMissionInfo uncleSamInfo() {
    return {QM_STORY_RECORD_KEY(july4UncleSam),
            "July4UncleSam",
            {"I want you", "Uncle Sam",
             "Uncle Sam may sound a good choice to express the spirit of 4th of July... but it is also the perfect "
             "target for anyone trying to turn celebrations into failure...",
             "Save Uncle Sam! Save the day!", "You're the hero in this town!",
             "Shoot the criminal as soon as possible", "Kill target with your 2nd shot!"},
            150,
            300};
}

// A passer-by pacing between two points (the back-and-forth factory).
StoryCastMember pacing(Point first, Point second, int32_t dir, float speed, Point runTo, float runSpeed,
                       int32_t runDir, bool groundBlood, std::optional<double> drawPhase = std::nullopt) {
    // The lambda copies the arguments because it is called by StoryCast::build after this function
    // has returned, when references to them would dangle. Passing true for groundBlood leaves the
    // setting unset; only false is written out.
    return {.make = [=](const auto&) {
                return Human::walkingStandingWalking_RunningDesperateFromToTo2DirSpeedRunSpeedRunDirSize(
                    first, second, runTo, dir, speed, runSpeed, runDir, kPasserSize);
            },
            .deathMode = Behavior_Death::kModeFallback,
            .groundBlood = groundBlood ? std::nullopt : std::optional<bool>(false),
            .drawPhase = drawPhase};
}

std::shared_ptr<Behavior_Walking> walk(Point from, Point to) {
    return Behavior_Walking::atDirSizeSpeedOriginDestination(Behavior::East, kCriminalSize, 0.3f, from, to);
}

// Makes a new object on each call, so the two stops in the criminal's chain don't share one
// behaviour and its running time.
std::shared_ptr<Behavior_Standing> stand() {
    auto s = Behavior_Standing::atDirSize(Behavior::East, kCriminalSize);
    s->setDuration(1.0);
    return s;
}

// Whether blood can hit a wall depends on where the person is now, so this has to be settled
// before the death plays. A death behaviour of another type is left alone.
void spillWallBlood(const std::shared_ptr<Human>& h) {
    if (auto death = std::dynamic_pointer_cast<Behavior_Death>(h->deathBehavior()))
        death->setShouldSpillBloodWall(Level_July4UncleSam::checkShouldSpillBloodWallAtPosition(h->pos()));
}

}  // namespace

Level_July4UncleSam::Level_July4UncleSam() : form_(uncleSamInfo()) {
    setWind(0);
    setDistance(0);
    const StoryCastMember cast[] = {
        // Uncle Sam (made first: the criminal's last act shoots him).
        {.make = [](const auto&) {
             return Human::walking_RunningDesperateFromToToSpeedRunSpeedDirRunDirSize(
                 {-0.9f, -0.72f}, {10, -0.72f}, {10, -0.72f}, 0.2f, 0.7f, Behavior::East, Behavior::East, 0.36f);
         },
         .style = kStyleUncleSam,
         .deathMode = Behavior_Death::kModeKnees,
         .groundBlood = true,
         .growTarget = 1.2f,
         .drawn = false},
        // The criminal: three walks with two stops, then the shot at Uncle Sam.
        {.make = [](const StoryCastMember::People& above) {
             // At 0.3 units a second the legs take 3 s (-1.5 to -0.6), 3 s (-0.6 to 0.3) and 2 s
             // (0.3 to 0.9). With two stops of 1 s that makes 10 s before he turns on Uncle Sam,
             // so any change to a point, speed or stop changes the player's time.
             auto h = Human::walking_RunningDesperateFromToToSpeedRunSpeedDirRunDirSize(
                 {-1.5f, kStreetY}, {-0.6f, kStreetY}, {10, kStreetY}, 0.3f, 1.0f, Behavior::East, Behavior::East,
                 kCriminalSize);
             h->appendBehavior(stand());
             h->appendBehavior(walk({-0.6f, kStreetY}, {0.3f, kStreetY}));
             h->appendBehavior(stand());
             h->appendBehavior(walk({0.3f, kStreetY}, {0.9f, kStreetY}));
             h->appendBehavior(
                 Behavior_Talking_Irritated::atDirSizeVictimSkipA(Behavior::East, kCriminalSize, above[0], true));
             return h;
         },
         .deathMode = Behavior_Death::kModeFallback,
         .target = true},
        pacing({-0.7f, kStreetY}, {1.9f, kStreetY}, Behavior::West, 0.26f, {10, -0.88f}, 0.8f, Behavior::East, true),
        pacing({0.4f, kStreetY}, {-1.9f, kStreetY}, Behavior::East, 0.3f, {-10, -0.88f}, 0.88f, Behavior::West, true),
        pacing({0, kStreetY}, {1.4f, kStreetY}, Behavior::West, 0.36f, {-10, -0.88f}, 0.96f, Behavior::West, true),
        {.make = [](const auto&) {
             return Human::walking_RunningDesperateFromToToSpeedRunSpeedDirRunDirSize(
                 {1.5f, kStreetY}, {-3.0f, kStreetY}, {15, kStreetY}, 0.25f, 0.92f, Behavior::West, Behavior::East,
                 kPasserSize);
         },
         .deathMode = Behavior_Death::kModeFallback,
         .groundBlood = false},
        pacing({0, kStreetY}, {-1.4f, kStreetY}, Behavior::East, 0.26f, {-15, kStreetY}, 0.82f, Behavior::West, false,
               1.0),
    };
    const auto people = StoryCast::build(*this, cast);
    // Indexes follow the table: 0 is Uncle Sam, 1 the criminal, 2 to 6 the passers-by. Reordering
    // the table breaks these lines, the lists below and the above[0] used by the criminal.
    uncleSam_ = people[0];
    intruder_ = people[1];
    for (size_t i = 0; i < passersBy_.size(); ++i) passersBy_[i] = people[2 + i];
    // The criminal acts first, Uncle Sam last (drawn over the others).
    charactersList_ = {intruder_, people[2], people[3], people[4], people[5], people[6], uncleSam_};
    // The lists are replaced as a whole, so a new cast member has to be named here too.
    drawList_ = {intruder_, people[2], people[3], people[4], people[5], people[6], uncleSam_};
    killList_ = {intruder_};
}

std::vector<std::string> Level_July4UncleSam::texturesArray() const {
    return StoryMissionForm::textures({&IM::hotel, StoryMissionForm::kAimTexture, &IM::blood_ground,
                                       &IM::rocket_explosion, &IM::hurt, &IM::windowFrame, &IM::walking_uncleSam,
                                       &IM::running_desperate_uncleSam, &IM::dying_knees_uncleSam, &IM::walking,
                                       &IM::standing, &IM::talking_irritated_B, &IM::running_desperate,
                                       &IM::running_desperate_back, &IM::dying_knees, &IM::dying_fallback});
}

float Level_July4UncleSam::zoom0() { return GameLogic::getGameMode() == 1 ? 1.6f : 1.2f; }

// Looks at x alone and tests three separate stretches: x = -1 lies in the first and gives true, x
// = 0 falls in the gap between -0.3 and 0.1 and gives false.
bool Level_July4UncleSam::checkShouldSpillBloodWallAtPosition(Point p) {
    const double x = p.x;
    return (x > -1.41 && x < -0.3) || (x > 0.1 && x < 1.19) || (x > 1.54 && x < 2.0);
}

void Level_July4UncleSam::logic(double) {
    // Done each frame, as both men walk past walls and gaps, and before the early return, so the
    // criminal's setting still follows him after Uncle Sam has died.
    spillWallBlood(uncleSam_);
    spillWallBlood(intruder_);
    if (uncleSam_->isAlive()) return;
    // Once he is dead the street flees; one already running keeps running,
    // and a passer-by lying dead stays dead.
    for (const auto& h : passersBy_)
        if (h->isAlive()) h->react();
}

void Level_July4UncleSam::drawBackGround() {
    StoryMissionForm::drawSceneQuad(&IM::bind_hotel, bg_origin(), bg_size());
}

bool Level_July4UncleSam::timeHasElapsed() {
    return timeOfReaction() > 0 && GameLogic::getGameTime() - timeOfReaction() > 2.0;
}

// The criminal starts at x = -1.5 and needs about 3 s to reach -0.6, so the 4 s of grace keep his
// entrance from being taken for an escape.
bool Level_July4UncleSam::enemyEscaped() {
    return GameLogic::getGameTime() > kGraceSeconds && isOutOfBounds(intruder_);
}

void Level_July4UncleSam::checkAchievement() {
    // Set when a call finds one shot fired and no win yet; the reward then needs a win at exactly
    // two shots. A win with the first shot never sets the flag, and a third shot rules the reward
    // out.
    if (myResult != 1 && nShots_ == 1) enableAchievement_ = true;
    if (myResult == 1 && nShots_ == 2 && enableAchievement_) provideAchievementReward();
    StoryMissionForm::dismissAchievementViewAfter(timeOfAchievement_);
}

}  // namespace qm
