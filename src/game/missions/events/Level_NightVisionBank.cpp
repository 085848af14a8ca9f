/*
 * Runs a timed robbery as a small state machine in logic(). kHiding lasts until the peeking robber
 * ducks away or is shot; then kWaiting and kRunnerComesOut alternate, one runner per round, while
 * escapees_ counts down. An invulnerable dummy on the kill list keeps the mission open until the
 * count reaches zero, and kLastRunnerOut then waits until everyone left on that list is dead or
 * off screen. In kOver, timeHasElapsed() decides between loss and win. The draws behind the
 * runners come from a random stream restarted on the first logic() call.
 */
#include "game/missions/events/Level_NightVisionBank.h"

#include <algorithm>
#include <cmath>

#include "core/Random.h"
#include "game/behaviors/Behavior_Death.h"
#include "game/engine/GameLogic.h"
#include "game/engine/Human.h"
#include "game/engine/ImageManager.h"
#include "game/missions/story/StoryCast.h"
#include "game/records/RecordsManager.h"

namespace qm {
namespace {

StoryMissionInfo bankInfo() {
    // The two numbers at the end stand where the light puzzles pass kRewardPaid and kRewardFree.
    return {QM_STORY_RECORD_KEY(nightVisionBank),
            "NightVisionBank",
            {"Time is money ", "3 Bank robbers ",
             "The bank silent alarm has gone off in the middle of the night, there's a robbery in progress! Stop them!",
             "Kill all of them!", "Dollar for dollar... ", "Don't let them get away",
             "Kill one of them as he's peeking out!"},
            2700,
            5400};
}

constexpr float kRobberSize = 0.4f;
constexpr float kRunnerSize = 0.48f, kRunnerSpeed = 0.65f;
constexpr double kFirstRunnerAfter = 1.0, kRunnerGap = 2.0;

// The draws of the runners come from a stream restarted from the run's seed
// when play begins: scripts made only to read their achievement never move it.
uint64_t bankSalt() {
    uint64_t salt = 0xcbf29ce484222325ull;  // FNV-1a of the class name
    // Reading the bytes as unsigned char keeps values above 127 from being sign-extended into the
    // upper bits, and the multiplication wraps modulo 2^64. Another string here would change the
    // salt and with it the runners' draws.
    for (unsigned char c : std::string("Level_NightVisionBank")) salt = (salt ^ c) * 0x100000001b3ull;
    return salt;
}

}  // namespace

float Level_NightVisionBank::peekCycle() {
    // Hidden 55/24 s, rising in eight short frames, peeking 11/24 s, sinking in ten.
    const float hidden = 55.0f / 24.0f, step = 11.0f / 240.0f, peek = 11.0f / 24.0f;
    float sum = hidden;
    // The frames are added one at a time because rounding in float can make a product come out
    // slightly different. The whole cycle is about 2.292 + 0.367 + 0.458 + 0.458 = 3.575 s.
    for (int i = 0; i < 8; ++i) sum += step;
    sum += peek;
    for (int i = 0; i < 10; ++i) sum += step;
    return sum;
}

Level_NightVisionBank::Level_NightVisionBank() : form_(bankInfo()) {
    setWind(0);
    setDistance(0);
    const StoryCastMember cast[] = {
        // Holds the kill list open until the last runner is out.
        {.make = [](const auto&) { return Human::robber_hidingDirSize({1.0f, 1.0f}, Behavior::North, kRobberSize); },
         .invisible = true,
         .invulnerable = true,
         .target = true,
         .acts = false,
         .drawn = false},
        {.make = [](const auto&) { return Human::robber_hidingDirSize({0.1f, -0.6f}, Behavior::North, kRobberSize); },
         .deathMode = Behavior_Death::kModeFallback,
         .groundBlood = false,
         .target = true},
    };
    const auto people = StoryCast::build(*this, cast);
    dummy_ = people[0];
    hidingRobber_ = people[1];
    if (const auto& death = hidingRobber_->deathBehavior()) death->setDir(Behavior::West);
}

std::vector<std::string> Level_NightVisionBank::texturesArray() const {
    using IM = ImageManager;
    return StoryMissionForm::textures({StoryMissionForm::kAimTexture, &IM::blood_ground_nightvision,
                                       &IM::rocket_explosion, &IM::hurt, &IM::windowFrameNightVision,
                                       &IM::dying_fallback, &IM::standing_robber_hide,
                                       &IM::dying_fallback_robber_hidding, &IM::dying_fallback_robber_running,
                                       &IM::running_robber, &IM::exclamation, &IM::bankNightVision,
                                       &IM::bankNightVision_layers});
}

void Level_NightVisionBank::drawBackGround() {
    StoryMissionForm::drawSceneQuad(&ImageManager::bind_bankNightVision, bg_origin(), bg_size());
}

void Level_NightVisionBank::drawMasks() {
    StoryMissionForm::drawSceneQuad(&ImageManager::bind_bankNightVision_layers, bg_origin(), bg_size());
}

float Level_NightVisionBank::zoom0() { return GameLogic::getGameMode() == 1 ? 1.5f : 1.0f; }

// He ducks away in the hidden part of his cycle: alive, he is gone for good and
// three runners follow; shot, the achievement stands and two follow.
void Level_NightVisionBank::hide(double t) {
    const bool alive = hidingRobber_->isAlive();
    // A living robber stays through the first 12 s. A shot one skips this wait but still has to
    // pass the phase test below.
    if (t <= kHideUntil && alive) return;
    const auto& behavior = hidingRobber_->curBehavior();
    const double c = behavior ? behavior->drawTimer() : 0;
    const double cycle = double(peekCycle());
    // This is the timer's remainder within its cycle. A timer at 12.5 leaves 12.5 - 3 * 3.575 =
    // 1.775, which is under 2, so he goes; at 13 it leaves 2.275 and he stays for now. Without a
    // current behavior the phase is 0 and the test passes at once.
    if (c - cycle * std::floor(c / cycle) >= kHiddenPart) return;
    if (alive) {
        hidingRobber_->setInvisible(true);
        hidingRobber_->setInvunerable(true);
        // He leaves the criminals so that his escape does not count as a survivor in
        // timeHasElapsed().
        removeCriminal(hidingRobber_);
    } else {
        // This replaces the 4 that logic() set just before calling hide(), which costs the gang
        // one runner.
        escapees_ = 3;
        provideAchievement_ = true;
    }
    state_ = kWaiting;
}

void Level_NightVisionBank::sendRunner(double t) {
    // k runs from 0 to 9 and lowers the third point by up to 0.09; k = 4 gives y = -0.855. This
    // draw comes before the one for the gap, and swapping them would change the runs a seed
    // produces.
    const uint32_t k = Random::shared().next() % 10;
    const Point path[] = {
        {0.09f, -0.575f}, {-0.25f, -0.665f}, {-0.5f, -0.815f - float(k) / 100.0f}, {-2.9f, -0.815f}};
    escapingRobber_ = Human::robberRunningPathPathVertsSpeedDirSize(path, kRunnerSpeed, Behavior::West, kRunnerSize);
    if (auto death = std::dynamic_pointer_cast<Behavior_Death>(escapingRobber_->deathBehavior()))
        death->setShouldBeNightVision(true);
    addCriminal(escapingRobber_);
    runners_.push_back(escapingRobber_);
    const uint32_t r = Random::shared().next() % 100;
    // r adds 0 to 1.98 s to the two-second gap: with r = 50 the next runner is due after t + 3.
    nextTime_ = float(t + kRunnerGap + double(r) / 50.0);
    state_ = kWaiting;
}

void Level_NightVisionBank::logic(double) {
    // The restart happens once, ahead of the first draw. Restarting before each runner would give
    // them all the same path and gap.
    if (!drawsStarted_) {
        drawsStarted_ = true;
        Random::restartShared(bankSalt());
    }
    const double t = GameLogic::getGameTime();
    switch (state_) {
        case kHiding:
            // Both values are renewed on each call while he hides, so the first runner comes more
            // than one second after hide() changes the state. They have to be set before hide(),
            // which may lower the count.
            escapees_ = 4;
            nextTime_ = float(t + kFirstRunnerAfter);
            hide(t);
            break;
        case kWaiting:
            // The count drops before the check below, so the last step sends nobody. Starting from
            // 4, the rounds leaving 3, 2 and 1 each send a runner, and the step to 0 replaces
            // kRunnerComesOut with kLastRunnerOut. Starting from 3, two runners come.
            if (t > double(nextTime_) && escapees_ >= 1) {
                --escapees_;
                state_ = kRunnerComesOut;
            }
            // The count reaching nothing sends nobody: the spawning is over.
            if (escapees_ <= 0) {
                state_ = kLastRunnerOut;
                removeFromLists(dummy_, true);
            }
            break;
        case kRunnerComesOut:
            sendRunner(t);
            break;
        case kLastRunnerOut:
            // A runner off screen counts as finished even when alive; timeHasElapsed() judges what
            // that means. An empty list ends the wait too.
            if (std::all_of(killList().begin(), killList().end(),
                            [](const auto& c) { return !c->isAlive() || c->isOutOfScreen(); }))
                state_ = kOver;
            break;
        default:
            break;
    }
}

bool Level_NightVisionBank::timeHasElapsed() {
    if (state_ != kOver) return false;
    // A criminal still alive at this point means the mission is lost. Otherwise the win is set
    // directly and the answer stays false, since nobody got away.
    if (std::any_of(killList().begin(), killList().end(), [](const auto& c) { return c->isAlive(); })) return true;
    setGameResult(1);
    return false;
}

void Level_NightVisionBank::checkAchievement() {
    if (provideAchievement_) provideAchievementReward();
    // A paid view is closed after its four seconds, as every mission does.
    StoryMissionForm::dismissAchievementViewAfter(timeOfAchievement_);
}

}  // namespace qm
