/*
 * Drives the opponent's figure frame by frame, from shots reported over the network or from a bot.
 * Both sources end in the duel's handleFriendShooting(), with a firer and an optional victim. The
 * bot takes a decision whenever its timer passes the interval, first from the scripted queue and
 * then at random. Its walking runs every frame apart from that: a move sets up a speed profile,
 * and later frames add it up into a relative position between 0 and 1 that is handed to the
 * sniper.
 */
#include "game/multiplayer/MultiplayerInputController.h"

#include <algorithm>

#include "game/engine/LevelManager.h"
#include "game/records/RecordsManager.h"
#include "game/support/RandomHelper.h"
#include "game/multiplayer/HumanMultiplayerSniper.h"
#include "game/multiplayer/Level_Multiplayer.h"

namespace qm {

void MultiplayerInputControllerFriend::queueInputShotFromPlayerShooting(const std::string& firer,
                                                                        const std::optional<std::string>& victim) {
    inputs_.push_back({firer, victim});
}

void MultiplayerInputControllerFriend::updateForSniper(double, HumanMultiplayerSniper& sniper) {
    if (inputs_.empty()) return;
    // Copied, because pop_front() destroys the queued element while its names are still needed
    // below.
    const Input input = inputs_.front();
    inputs_.pop_front();
    sniper.shoot();
    // The cast gives null when the current level is not a duel; the shot is then used up without
    // being settled.
    if (auto duel = std::dynamic_pointer_cast<Level_Multiplayer>(LevelManager::sharedLevelManager().curLevel()))
        duel->handleFriendShooting(input.firer, input.victim);
}

// ---- the bot ------------------------------------------------------------------------------

namespace {

// "doNothing" matches no branch in updateForSniper() and simply uses up a turn.
const char* const kOpening[] = {"move",      "doNothing", "move",      "shoot",     "doNothing", "move",
                                "shoot",     "move",      "shoot",     "doNothing", "shoot",     "move",
                                "doNothing", "doNothing", "move",      "doNothing", "move",      "shoot",
                                "doNothing", "shoot",     "doNothing", "shoot",     "doNothing", "move",
                                "doNothing", "move",      "shoot",     "move",      "shoot",     "doNothing"};

constexpr float kHeld = 1e9f;

std::shared_ptr<Level_Multiplayer> currentDuel() {
    return std::dynamic_pointer_cast<Level_Multiplayer>(LevelManager::sharedLevelManager().curLevel());
}

std::unique_ptr<AnimationsPack> profile(float from, float to, float duration) {
    auto pack = std::make_unique<AnimationsPack>(false);
    pack->addAnimation(std::make_shared<Animation>(from, to, duration, Animation::Linear));
    // Holds the final speed practically for ever, so the pack still has a value to give once the
    // ramp is over.
    pack->addAnimation(std::make_shared<Animation>(to, to, kHeld, Animation::Linear));
    return pack;
}

}  // namespace

MultiplayerInputControllerAI::MultiplayerInputControllerAI() : inputs_(std::begin(kOpening), std::end(kOpening)) {}

MultiplayerInputControllerAI::MultiplayerInputControllerAI(int levelBot) : MultiplayerInputControllerAI() {
    levelBot_ = levelBot;
}

float MultiplayerInputControllerAI::speed() const {
    return animationsRelativeSpeedX_ && !animationsRelativeSpeedX_->isEmpty() ? animationsRelativeSpeedX_->getValue()
                                                                              : 0.0f;
}

void MultiplayerInputControllerAI::updateForSniper(double dt, HumanMultiplayerSniper& sniper) {
    triggerTime_ += dt;
    // Movement comes before the decision, so a walk decided in this frame takes its first step in
    // the next.
    updateMovementForSniper(float(dt), sniper);
    if (triggerTime_ <= kDecisionInterval) return;
    // The excess over the interval is dropped, so turns come slightly more than 2 s apart,
    // depending on the frame time.
    triggerTime_ = 0;
    if (!inputs_.empty()) {
        const std::string input = inputs_.front();
        inputs_.pop_front();
        if (input == "move") move(sniper);
        else if (input == "shoot") shoot(sniper);
        return;
    }
    const float r = RandomHelper::randomFloatBetweenAnd(0, 1);
    if (r < 0.2f) move(sniper);
    else if (r < 0.4f) shoot(sniper);
}

void MultiplayerInputControllerAI::move(HumanMultiplayerSniper& sniper) {
    ++moves_;
    startMovementToRelativeXForSniper(RandomHelper::randomFloatBetweenAnd(0, 1), sniper);
}

void MultiplayerInputControllerAI::startMovementToRelativeXForSniper(float x, HumanMultiplayerSniper& sniper) {
    // Read before the reset, which would make speed() return 0; the new ramp then starts from the
    // present speed without a jerk.
    const float u = speed();
    animationsRelativeSpeedX_.reset();
    auto duel = currentDuel();
    float top = duel ? duel->maxSpeed() : 0;
    // A level of -1 skips the factor and walks at the player's own top speed.
    if (levelBot_ >= 0) {
        if (levelBot_ == 0) top *= RandomHelper::randomFloatBetweenAnd(1.0f, 1.5f);
        else if (levelBot_ == 2) top *= RandomHelper::randomFloatBetweenAnd(3.5f, 5.0f);
        else top *= RandomHelper::randomFloatBetweenAnd(2.0f, 3.5f);
    }
    const float plane = duel ? duel->getOffsetAtFriendPlane().x : 0;
    const float width = sniper.maxX() - sniper.minX();
    // Takes the plane's offset out and maps the figure's range to 0..1: with bounds of -2 and 2, a
    // figure at 1 is at 0.75. An empty range counts as the middle.
    currentRelativeX_ = width > 0 ? (sniper.pos().x - plane - sniper.minX()) / width : 0.5f;
    if (currentRelativeX_ > x) top = -top;
    const float reach = duel ? duel->timeToPlayerReachMaxSpeed() : Level_Multiplayer::kTimeToReachMaxSpeed;
    animationsRelativeSpeedX_ = profile(u, top, reach);
    targetRelativeX_ = x;
}

void MultiplayerInputControllerAI::updateMovementForSniper(float dt, HumanMultiplayerSniper& sniper) {
    if (!animationsRelativeSpeedX_) return;
    animationsRelativeSpeedX_->run(dt);
    // The profile's value is the change per 1/60 s; a step moves it by its share of the frame time.
    const float v = animationsRelativeSpeedX_->getValue() * dt * 60.0f;
    const float target = targetRelativeX_;
    // Tests whether this step would cross the target, from either side. The crossing starts a ramp
    // down to 0, so the bot comes to rest beyond the target, within the clamp below.
    if ((currentRelativeX_ < target && currentRelativeX_ + v > target) ||
        (currentRelativeX_ > target && currentRelativeX_ + v < target)) {
        auto duel = currentDuel();
        const float reach = duel ? duel->timeToPlayerReachMaxSpeed() : Level_Multiplayer::kTimeToReachMaxSpeed;
        animationsRelativeSpeedX_ = profile(animationsRelativeSpeedX_->getValue(), 0, reach);
    }
    const float value = animationsRelativeSpeedX_->getValue();
    currentRelativeX_ = std::clamp(currentRelativeX_ + value * dt * 60.0f, 0.0f, 1.0f);
    const int32_t state = value > 0 ? 1 : (value < 0 ? 2 : 0);
    sniper.setLastPositionAndMovementState(currentRelativeX_, state);
}

float MultiplayerInputControllerAI::hitThreshold(int levelBot, int d, int n) {
    const float df = float(d);
    auto clampF = [](double v, float lo, float hi) { return std::max(std::min(float(v), hi), lo); };
    // This branch is not clamped: one kill ahead gives 0.7, and two give 1.1, a certain hit. The
    // branches below are: at level 2 a lead of one gives 0.95, cut to 0.9, and at level 1 being
    // one behind gives 0.35.
    if ((levelBot == -1 && n <= 3) || levelBot == 0) return d < 0 ? 0.3f : float(0.3 + 0.4 * double(df));
    if (levelBot == -1) return clampF(0.5 + 0.25 * (double(df) + (n > 13 ? 1 : 0)), 0.2f, 0.8f);
    if (levelBot == 2) return clampF(0.55 + 0.2 * (double(df) + 1), 0.4f, 0.9f);
    return clampF(0.55 + 0.2 * double(df), 0.35f, 0.85f);
}

void MultiplayerInputControllerAI::shoot(HumanMultiplayerSniper& sniper) {
    // A dead figure's turn is spent without a shot and without being counted.
    if (!sniper.isAlive()) return;
    ++shots_;
    sniper.shoot();
    auto duel = currentDuel();
    if (!duel) return;
    const float r = RandomHelper::randomFloatBetweenAnd(0, 1);
    RecordsManager& record = RecordsManager::sharedRecordsManager();
    const int n = record.multiplayer_wins() + record.multiplayer_draws() + record.multiplayer_defeats();
    const int d = duel->getMultiplayerPlayerKills() - duel->getMultiplayerFriendKills();
    const bool hit = r < hitThreshold(levelBot_, d, n);
    // A miss is still reported, with no victim.
    duel->handleFriendShooting(duel->getMultiplayerFriendAlias(),
                               hit ? std::optional<std::string>(duel->localPlayerID()) : std::nullopt);
}

}  // namespace qm
