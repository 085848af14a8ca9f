/*
 * Runs a puzzle in which shooting bells turns a guard round, so that he is watching the gifts when
 * the thief crosses them. Each frame logic first handles newly shot bells, which may replace the
 * guard, and then tests the thief's crossing against the guard's place and facing. An unwatched
 * crossing gives result 14, and a thief who gets out of bounds with no result set gives result 1.
 * Drawing reads the same state: living bells glow, and shot ones flash from the time logic stored.
 */
#include "game/missions/events/Level_XmasBells.h"

#include <cmath>

#include "game/behaviors/Behavior_Death.h"
#include "game/behaviors/Behavior_Running_Desperate.h"
#include "game/behaviors/Behavior_Standing.h"
#include "game/engine/Aim.h"
#include "game/engine/GameLogic.h"
#include "game/engine/Human.h"
#include "game/engine/ImageManager.h"
#include "game/engine/Light.h"
#include "game/missions/story/StoryRules.h"
#include "game/records/RecordsManager.h"

namespace qm {
namespace {

using IM = ImageManager;
constexpr int32_t kStyleGuard = 39, kStyleRobber = 38, kStyleBell = 40;
constexpr double kGuardStands = 30.0;
constexpr float kGuardSpeed = 0.15f;
// The gifts are at x -0.1, so each post is 0.5 away from them, well outside kWatchingRadius. At a
// post only the guard's facing decides whether he watches.
constexpr Point kWestPost{-0.6f, Level_XmasBells::kGuardY}, kEastPost{0.4f, Level_XmasBells::kGuardY};
// Where each bell and its lit frame are drawn, left to right.
constexpr Point kBellPictures[] = {{-1.0f, -0.7f}, {0, -0.7f}, {1.0f, -0.7f}};
constexpr Point kGiftStands[] = {{-1.01f, 0.15f}, {-0.01f, 0.15f}, {0.99f, 0.15f}};

StoryMissionInfo bellsInfo() {
    return {QM_STORY_RECORD_KEY(xmasBells),
            "XmasBells",
            {"Ringing Bells", "Gift stealer",
             "Gifts are ready! Now they can't be left unattended. Make sure the guard will look after the gifts, but "
             "don't kill any suspect!",
             "Make sure the gifts are supervised. Don't kill anyone!", "Ring-a-ding-ding...", std::nullopt,
             "Fail mission killing the target with the gifts"},
            150,
            300};
}

// Does nothing when the death behavior is null or of another class, since the cast then gives
// null.
void setDeath(const std::shared_ptr<Human>& person, int32_t mode) {
    if (auto death = std::dynamic_pointer_cast<Behavior_Death>(person->deathBehavior())) {
        death->setMode(mode);
        death->setShouldSpillBloodWall(false);
        death->setShouldSpillBloodGround(true);
    }
}

// Each replacement guard is a new Human without these settings, so this has to run for him as well
// as for the first one.
void dressGuard(const std::shared_ptr<Human>& guard) {
    guard->setStyle(kStyleGuard);
    setDeath(guard, Behavior_Death::kModeFallback);
    guard->growTarget(1.5f);
}

// A person without a current behavior gives None, which matches neither East nor West. Such a
// guard cannot watch by facing, and no bell counts as behind him.
int32_t facing(const std::shared_ptr<Human>& person) {
    const auto& now = person->curBehavior();
    return now ? now->dir() : Behavior::None;
}

}  // namespace

Level_XmasBells::Level_XmasBells() : form_(bellsInfo()) {
    setWind(0);
    setDistance(0);
    // He starts at -0.6 facing west with the gifts to his east, so he is not watching until a bell
    // turns him.
    guard_ = Human::standingAtDirSize(kWestPost, Behavior::West, kSize);
    dressGuard(guard_);

    const bool easier = StoryMissionForm::easierLevels();
    // The easier groups' thief passes once, straight through.
    const Point firstWalk = easier ? Point{-10, kGuardY} : Point{-1.3f, kGuardY};
    // In the harder case the thief crosses the gifts up to three times: 1.3 to -1.3, back to 1.3,
    // then out towards -10. In the easier case the first walk already leads to -10.
    const double stands = easier ? double(0.1f) : 3.0;
    criminal_ = Human::standingWalkingStandingWalkingStandingWalkingStandingTo1To2To3Dir1Dir2Dir3DurSpeedSize(
        {1.3f, kGuardY}, firstWalk, {1.3f, kGuardY}, {-10, kGuardY}, Behavior::West, Behavior::East, Behavior::West,
        stands, 0.3f, kSize);
    criminal_->setStyle(kStyleRobber);
    setDeath(criminal_, Behavior_Death::kModeFallback);

    for (size_t i = 0; i < bells_.size(); ++i) {
        // The bells are put among the characters below, and a hit shows as isAlive turning false,
        // which logic and drawBackGround look for.
        bells_[i] = Light::placeHolderAtPosSize(kBellPositions[i], 5.0f);
        bells_[i]->setStyle(kStyleBell);
        bells_[i]->growTarget(2.0f);
    }
    // Nobody is to be killed: the kill list holds a placeholder that never dies.
    dummy_ = Human::placeHolder();

    charactersList_ = {guard_, criminal_, bells_[0], bells_[1], bells_[2]};
    killList_ = {dummy_};
    objectList_ = {bells_[0], bells_[1], bells_[2]};
    drawList_ = {criminal_, guard_, bells_[0], bells_[1], bells_[2]};
}

void Level_XmasBells::modifyAim() {
    if (auto aim = GameLogic::getAim()) aim->setIsSilenced(true);
}

std::vector<std::string> Level_XmasBells::texturesArray() const {
    return StoryMissionForm::textures({&IM::xmasBells_bg, &IM::xmasBells_mask, &IM::xmasBells_sinoCenter,
                                       &IM::xmasBells_glowCenter, &IM::glow, &IM::xmasBells_giftCenter,
                                       StoryMissionForm::kAimTexture, &IM::blood_ground, &IM::rocket_explosion,
                                       &IM::hurt, &IM::windowFrame, &IM::standing, &IM::walking,
                                       &IM::standing_giftGuard, &IM::walking_giftGuard, &IM::dying_fallback,
                                       &IM::dying_fallback_giftGuard, &IM::running_giftRobber, &IM::dying_giftRobber,
                                       &IM::gift});
}

Text Level_XmasBells::tipForGameResult(int32_t) {
    return std::string(StoryMissionForm::easierLevels() ? "Shoot the bell to alert the guard."
                                                        : "Shoot the bells in the right order to alert him.");
}

void Level_XmasBells::logic(double) {
    const double t = GameLogic::getGameTime();
    for (size_t i = 0; i < bells_.size(); ++i) {
        // The stored times start at -1, so a value of 0 or more marks a ring as handled and each
        // bell acts once.
        if (bells_[i]->isAlive() || justShot_[i] >= 0) continue;
        justShot_[i] = float(t);
        // This may replace guard_. When two bells fall in the same frame, the one further right is
        // tested against the guard already turned by the other.
        checkIfShouldSendGuardToTheOtherSide(bells_[i]->pos().x);
    }
    // Asked every frame: it keeps track of the thief's side of the gifts.
    if (justReachedGift() && !guardIsWatching() && myResult == 0) {
        const float y = criminal_->pos().y;
        const bool east = facing(criminal_) == Behavior::East;
        // He runs on the way he was already facing, at his own height, and any facing other than
        // East counts as west.
        criminal_->append_Behavior(Behavior_Running_Desperate::atDirSizeSpeedDestination(
            east ? Behavior::East : Behavior::West, kSize, 1.0f, {east ? 10.0f : -10.0f, y}));
        if (auto death = std::dynamic_pointer_cast<Behavior_Death>(criminal_->deathBehavior()))
            death->setMode(Behavior_Death::kModeKnees);
        criminal_->react();
        // Result 14 also takes the gifts out of drawBackGround and is what checkAchievement looks
        // for.
        setGameResult(14);
    }
    // The result is tested again so that one already set, such as the theft just above, is not
    // replaced by 1.
    if (myResult == 0 && isOutOfBounds(criminal_)) setGameResult(1);
}

// Compares the thief's x with the side remembered from the last call and updates it, so a second
// call in the same frame would miss the crossing. Going from -0.08 to -0.12 returns true, and the
// next call at -0.15 returns false. Exactly -0.1 counts as the right side. The flag starts true to
// match his start at 1.3.
bool Level_XmasBells::justReachedGift() {
    const float x = criminal_->pos().x;
    if (criminalIsOnTheRightOfTheGift_) {
        if (x < kGiftPositionX) {
            criminalIsOnTheRightOfTheGift_ = false;
            return true;
        }
    } else if (x >= kGiftPositionX) {
        criminalIsOnTheRightOfTheGift_ = true;
        return true;
    }
    return false;
}

// True when the gifts lie on the side he faces, or less than 0.15 away. From -0.6 he watches
// facing east but not west; at 0.0 the distance is 0.1, so facing does not matter.
bool Level_XmasBells::guardIsWatching() const {
    const float x = guard_->pos().x;
    const int32_t dir = facing(guard_);
    return (kGiftPositionX < x && dir == Behavior::West) || (kGiftPositionX > x && dir == Behavior::East) ||
           std::fabs(double(kGiftPositionX) - double(x)) < kWatchingRadius;
}

void Level_XmasBells::checkIfShouldSendGuardToTheOtherSide(float bellX) {
    // A shot guard stays where he fell.
    if (!guard_->isAlive()) return;
    const float x = guard_->pos().x;
    const int32_t dir = facing(guard_);
    // With the guard at -0.6 facing west, the bell at -0.1 is behind him and sends him east to
    // 0.4. On that walk he watches until about 0.05, then has his back to the gifts. A bell at
    // exactly his x is not behind him.
    const bool behind = (bellX < x && dir == Behavior::East) || (bellX > x && dir == Behavior::West);
    if (!behind) return;
    const bool turnWest = dir == Behavior::East;
    const int32_t newDir = turnWest ? Behavior::West : Behavior::East;
    // The old guard has to be removed before guard_ is overwritten, as this is the pointer that
    // identifies him. A copy of the pointer taken earlier still refers to the removed guard.
    removeCharacter(guard_);
    guard_ = Human::walkingFromToSpeedDirSize({x, kGuardY}, turnWest ? kWestPost : kEastPost, kGuardSpeed, newDir,
                                              kSize);
    // The stand keeps the walk's direction, so facing gives the same answer after he arrives.
    auto stand = Behavior_Standing::atDirSize(newDir, kSize);
    stand->setDuration(kGuardStands);
    guard_->appendBehavior(stand);
    dressGuard(guard_);
    addCharacter(guard_);
}

void Level_XmasBells::checkAchievement() {
    // Both parts are needed: a thief killed before he has stolen the gifts earns nothing.
    if (myResult == 14 && !criminal_->isAlive()) provideAchievementReward();
    StoryMissionForm::dismissAchievementViewAfter(timeOfAchievement_);
}

void Level_XmasBells::drawBackGround() {
    const float size = bg_size();
    StoryMissionForm::drawSceneQuad(&IM::bind_xmasBells_bg, bg_origin(), size);
    for (Point p : kGiftStands) StoryMissionForm::drawSceneQuad(&IM::bind_xmasBells_giftCenter, p, 0.82f * size);
    // The gifts are gone once stolen.
    if (myResult != 14) StoryMissionForm::drawSceneQuad(&IM::bind_gift, {-0.05f, -0.7f}, 0.45f * size);
    const double t = GameLogic::getGameTime();
    for (size_t i = 0; i < bells_.size(); ++i) {
        if (bells_[i]->isAlive()) {
            StoryMissionForm::drawSceneQuad(&IM::bind_xmasBells_sinoCenter, kBellPictures[i], size);
            kBellGlow.draw(&IM::bind_xmasBells_glowCenter, kBellPictures[i], size, t);
        } else if (justShot_[i] >= 0) {
            // A shot bell that logic has not yet stamped shows neither glow nor flash; otherwise
            // the flash would be timed from -1.
            GlowFlash::draw(bells_[i]->pos(), t - double(justShot_[i]), size);
        }
    }
}

void Level_XmasBells::drawMasks() { StoryMissionForm::drawSceneQuad(&IM::bind_xmasBells_mask, bg_origin(), bg_size()); }

}  // namespace qm
