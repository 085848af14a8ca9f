/*
 * Runs a meeting of three targets who scatter when alarmed, and remembers whether they were killed
 * in the order the achievement asks for. The constructor doubles the three cast rows, so every
 * mobster has a twin, and draws the car over them all. While the mission runs, logic() watches the
 * originals and latches the kill order in a flag. checkAchievement() combines that flag with the
 * final result.
 */
#include "game/missions/story/Level_GangMeeting.h"

#include "game/behaviors/Behavior_Death.h"
#include "game/engine/GameLogic.h"
#include "game/engine/Human.h"
#include "game/engine/ImageManager.h"
#include "game/engine/Obstacle.h"
#include "game/engine/props/Car.h"
#include "game/missions/story/StoryCast.h"
#include "game/missions/story/StoryRules.h"
#include "game/records/RecordsManager.h"

namespace qm {
namespace {

StoryMissionInfo gangMeetingInfo() {
    return {QM_STORY_RECORD_KEY(gangMeeting),
            "GangMeeting",
            {"The Triad", "3 mobsters",
             "We've found out that the three Mobster Heads are gathering together for some chit-chatting and "
             "territory division at Pop's.",
             "Let our bullets join their heads. Leave no witnesses, all three should perish!",
             "I'm thinking of giving you a raise.", "The faster you run, the earlier you should die.",
             "Accomplish mission killing the right guy first"},
            130,
            260};
}

constexpr float kSize = 0.4f;

// The three mobsters; the easier levels run them slower and grow their targets.
std::vector<StoryCastMember> mobsterRows(float speed, float grow) {
    // Holds what the three rows have in common. The parameter is auto because each lambda passed
    // in has a type of its own.
    const auto row = [grow](auto make) {
        return StoryCastMember{
            .make = make, .deathMode = Behavior_Death::kModeKnees, .growTarget = grow, .target = true};
    };
    return {
        row([speed](const auto&) {
            // The first man runs off to the right and the second to the left, both at the speed
            // passed in, so the player cannot follow the two together.
            return Human::standing_RunningDesperateFromToSpeedDirRunDirSize({0, -0.25f}, {10, -0.25f}, speed,
                                                                           Behavior::West, Behavior::East, kSize);
        }),
        row([speed](const auto&) {
            return Human::talking_RunningDesperateFromToSpeedDirRunDirSize({-0.15f, -0.3f}, {-10, -0.3f}, speed,
                                                                          Behavior::East, Behavior::West, kSize);
        }),
        // The one who jumps for cover behind the car.
        row([](const auto&) {
            // He moves only from x 0.15 to -0.05, and his speed is fixed at 0.45. The easier
            // levels therefore help here through the larger target alone.
            return Human::talking_JumpingGroundFromToSpeedDirSize({0.15f, -0.3f}, {-0.05f, -0.3f}, 0.45f,
                                                                  Behavior::West, kSize);
        }),
    };
}

}  // namespace

Level_GangMeeting::Level_GangMeeting() : form_(gangMeetingInfo()) {
    setWind(0);
    setDistance(0);
    // Easier levels run at 0.45 instead of 0.5 and grow the targets by 1.5; a growth of 1.0 leaves
    // them as they are.
    const bool easier = StoryMissionForm::easierLevels();
    std::vector<StoryCastMember> cast = mobsterRows(easier ? 0.45f : 0.5f, easier ? 1.5f : 1.0f);
    // Each mobster again, on his own spot: one bullet kills both.
    const std::vector<StoryCastMember> copies = cast;
    // The rows come from a separate vector because inserting a vector's own range into itself is
    // not allowed: growing it may invalidate the iterators being read. Afterwards row i has its
    // twin at i + 3.
    cast.insert(cast.end(), copies.begin(), copies.end());
    std::vector<StoryDrawPlace> drawOrder;
    // People go in by row and the car is added last, so it covers whoever stands behind it.
    for (size_t row = 0; row < cast.size(); ++row) drawOrder.push_back(StoryDrawPlace::person(row));
    drawOrder.push_back(StoryDrawPlace::prop(Obstacle::initWithPosSize<props::Car>({-0.8f, -0.5f}, 0.85f)));
    const auto people = StoryCast::build(*this, cast, drawOrder);
    // Rows 0 to 2 are the originals and 3 to 5 their twins in the same order. Changing the order
    // in mobsterRows() would change who counts as the right one to kill first.
    tHumanA_ = people[0];
    tHumanB_ = people[1];
    tHumanC_ = people[2];
    tHumanAaux_ = people[3];
    tHumanBaux_ = people[4];
    tHumanCaux_ = people[5];
}

std::vector<std::string> Level_GangMeeting::texturesArray() const {
    using IM = ImageManager;
    return StoryMissionForm::textures({&IM::cafe, &IM::cafe_layers, StoryMissionForm::kAimTexture,
                                       &IM::blood_ground, &IM::rocket_explosion, &IM::hurt, &IM::windowFrame,
                                       &IM::dying_fallback, &IM::dying_knees, &IM::dying_fallback_sunglasses,
                                       &IM::running_desperate, &IM::running_desperate_back, &IM::talking,
                                       &IM::standing, &IM::jumping_ground});
}

// The copies lie on their twins' spots: one pool of blood under each pair is enough.
void Level_GangMeeting::drawBackGround() {
    StoryMissionForm::drawSceneQuad(&ImageManager::bind_cafe, bg_origin(), bg_size());
    for (const auto& copy : {tHumanAaux_, tHumanBaux_, tHumanCaux_}) StoryRules::setGroundBlood(copy, false);
}

float Level_GangMeeting::zoom0() { return GameLogic::getGameMode() == 1 ? 1.6f : 1.0f; }

void Level_GangMeeting::logic(double) {
    // Past x 0.6 his death paints the wall behind him, and it stays so.
    if (tHumanA_->pos().x > kWallStartX) StoryRules::setWallBlood(tHumanA_, true);
    // Latches only if the man who jumps for cover is dead while the other two still live. It then
    // stays set when they die, as they must for a win. If one of them falls first, or in the same
    // step as him, the condition can no longer come true.
    if (!killedRightGuyFirst_ && tHumanA_->isAlive() && tHumanB_->isAlive() && !tHumanC_->isAlive())
        killedRightGuyFirst_ = true;
}

// In both game modes: a mobster who has left the scene has got away.
bool Level_GangMeeting::enemyEscaped() { return StoryRules::anyTargetOutOfBounds(*this); }

void Level_GangMeeting::checkAchievement() {
    // The order alone does not pay: the mission must also end with result 1. There is no time
    // limit here.
    if (myResult == 1 && killedRightGuyFirst_) provideAchievementReward();
    StoryMissionForm::dismissAchievementViewAfter(timeOfAchievement_);
}

}  // namespace qm
