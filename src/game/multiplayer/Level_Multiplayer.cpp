/*
 * Runs one duel between the local player and a single opponent, which is either a bot or a peer
 * reached over the network. Both kinds take the same path: a start call resets the duel's state
 * and places the local player, then the opponent's entry writes its score record and builds its
 * figure. From there logic() advances respawns, movement, sound and status updates frame by frame,
 * while packets pass from handleDataFromPlayer through the decoder into handleMessageFromPlayer.
 * Score records and figures sit in two maps under the same player ID, and nCharacters_ has to
 * change together with each figure added or removed. The opponent's gear levels must be stored
 * before its entry or spawn, because both read them.
 */
#include "game/multiplayer/Level_Multiplayer.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>

#include "core/Clock.h"
#include "core/Log.h"
#include "game/behaviors/Behavior_Death_Sniper.h"
#include "game/engine/GameLogic.h"
#include "game/engine/GameScreen.h"
#include "game/engine/Obstacle.h"
#include "game/multiplayer/Aim_Multiplayer.h"
#include "game/multiplayer/HumanMultiplayerSniper.h"
#include "game/multiplayer/MultiplayerInputController.h"
#include "game/multiplayer/SingletonGameCenter.h"
#include "game/records/RecordsManager.h"
#include "game/records/WeaponUpgradeParameters.h"
#include "game/support/RandomHelper.h"
#include "game/support/SoundManager.h"

namespace qm {
namespace {

using W = WeaponUpgradeParameters;

// Converts between a lane fraction of 0 to 1 and a lane coordinate. The conversions agree only
// while this equals kLaneMaxX minus kLaneMinX.
constexpr float kLaneWidth = 2.3f;
// The far plane's largest sideways offset: +1.33 when the player is at fraction 0, -1.33 at
// fraction 1.
constexpr float kFarPlaneSwing = 1.33f;
// A tween that holds its value for as long as a duel can last.
constexpr float kHeld = 1e9f;
// The first-duel hint's pulse of the move buttons.
constexpr double kHintPeriod = 1.2;

// A lane speed profile: from `from` to `to` over `duration` seconds, then `to` held.
std::unique_ptr<AnimationsPack> speedProfile(float from, float to, float duration) {
    auto pack = std::make_unique<AnimationsPack>(false);
    // With no duration the ramp is left out, so the final speed applies from the first frame.
    if (duration > 0) pack->addAnimation(std::make_shared<Animation>(from, to, duration, Animation::Linear));
    // The held tween keeps the pack from running out, so getValue() goes on giving `to` after the
    // ramp has ended.
    pack->addAnimation(std::make_shared<Animation>(to, to, kHeld, Animation::Linear));
    return pack;
}

double wallClockSinceReferenceDate() { return Clock::shared().sinceReferenceDate(); }

}  // namespace

Value Level_Multiplayer::PlayerRecord::toValue() const {
    return Value::Dictionary{{"alias", alias},
                             {"deaths", deaths},
                             {"kills", kills},
                             {"maxProtection", maxProtection},
                             {"currentProtection", currentProtection},
                             {"power", power}};
}

// ---- creation -----------------------------------------------------------------------------

Level_Multiplayer::Level_Multiplayer(int32_t arena) : arena_(arena) {
    // The zero position is a placeholder; updateObstacleShieldPosition sets the real one in each
    // frame step.
    obstacleShield_ = Obstacle::initWithPosSizeTargetDPosTargetWidthTargetHeight({0, 0}, 1.0f, {0, 0}, 0.71f, 0.5f);
    drawList_.push_back(obstacleShield_);
    timeMatchStarted_ = GameLogic::getGameTime();
    // A standing profile from the start, because logic() runs this pack without a null check.
    animationsPlayerRelativeSpeedX_ = speedProfile(0, 0, 0);

    RecordsManager& record = RecordsManager::sharedRecordsManager();
    int32_t speed = W::speedIndex(record.level_movingSpeed(), arena_);
    if (speed > kSpeedIndexMax) {
        logOnce("speed", "duel: the moving-speed level %d is beyond the speed table; its last entry is used",
                record.level_movingSpeed());
        speed = kSpeedIndexMax;
    }
    // The factor turns the table's figure into lane fractions per 1/60 s. A table value of 5 would
    // give 0.009, which is 0.54 of the lane per second.
    maxSpeed_ = float(W::moveSpeedAt(speed) * 0.0018);
    timeToPlayerReachMaxSpeed_ = kTimeToReachMaxSpeed;
    player_maxProtection_ = W::maxProtectionAt(clampLevel(record.level_protection(), kGearLevelMax));
    player_power_ = W::powerAt(clampLevel(record.level_power(), kGearLevelMax));
    player_currentProtection_ = player_currentProtectionDraw_ = player_maxProtection_;
}

Level_Multiplayer::~Level_Multiplayer() { currentSnipers_.clear(); }

// The flag pairs each stop with an earlier play. If the player is still changing place, the next
// logic() step starts the footsteps again.
void Level_Multiplayer::stopSound() {
    if (!isPlayerMoving_) return;
    SoundManager::stopSoundSteps();
    isPlayerMoving_ = false;
}

int32_t Level_Multiplayer::clampLevel(int32_t level, int32_t max) { return std::clamp(level, 0, max); }

// Writes one warning per key until logged_ is cleared at the next duel or rematch, so that a fault
// repeated in each packet cannot flood the log. Call sites that share a key, such as "peer.x",
// also share that single warning.
void Level_Multiplayer::logOnce(const std::string& key, const char* format, ...) {
    if (!logged_.insert(key).second) return;
    // vsnprintf cuts a longer text to 511 characters and still terminates it.
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    // The finished text goes through "%s", because it may hold names from the peer, and a percent
    // sign in them must not be read as a format.
    QM_LOG_WARN("%s", text);
}

// ---- who is who ---------------------------------------------------------------------------

std::string Level_Multiplayer::localPlayerID() const {
    // A missing or empty ID falls back to a fixed key, so the local player's record can be stored
    // and found without a Game Center login.
    if (auto id = SingletonGameCenter::getInstance().getPlayerID(); id && !id->empty()) return *id;
    return "local";
}

// The result serves as a key into playersData_ and currentSnipers_. For a bot the alias is also
// its ID; for a peer this gives the ID, not the display name.
std::string Level_Multiplayer::getMultiplayerFriendAlias() const {
    if (isPlayingWithBot_) return botAlias_.value_or("");
    for (const auto& [id, record] : playersData_)
        if (id != localPlayerID()) return id;
    // Reached before the opponent has a record. The result is empty when no friend ID is known
    // either.
    return SingletonGameCenter::getInstance().getFriendID().value_or("");
}

// Gives null for a player who has not entered yet, so the result needs a check before use.
Level_Multiplayer::PlayerRecord* Level_Multiplayer::playerRecord(const std::string& playerID) {
    auto found = playersData_.find(playerID);
    return found == playersData_.end() ? nullptr : &found->second;
}

std::shared_ptr<HumanMultiplayerSniper> Level_Multiplayer::sniperFor(const std::string& playerID) const {
    auto found = currentSnipers_.find(playerID);
    return found == currentSnipers_.end() ? nullptr : found->second;
}

void Level_Multiplayer::updateScoreLabel(const std::string& playerID) {
    if (const PlayerRecord* record = playerRecord(playerID))
        GameLogic::gameScreen().updateMultiplayerLabelsWithPlayerDataForPlayer(record->toValue(), playerID);
}

// Replaces the whole record, gear and score alike, from the levels read in the constructor.
void Level_Multiplayer::writeLocalPlayerRecord() {
    const std::string id = localPlayerID();
    PlayerRecord record;
    record.alias = "You";
    record.maxProtection = record.currentProtection = player_maxProtection_;
    record.power = player_power_;
    playersData_[id] = record;
    updateScoreLabel(id);
}

// ---- starting a duel ----------------------------------------------------------------------

int32_t Level_Multiplayer::botGearLevel(float u, int32_t own, int32_t levelBot, int32_t duelsPlayed) {
    // Picks a level near the player's own from a draw u between 0 and 1. levelBot chooses the
    // spread: negative for a find-match bot, 0 for a weaker one, 2 for a stronger one, and other
    // values for an even spread around the player.
    int32_t level = own;
    if (levelBot < 0) {
        if (duelsPlayed <= 3) return 0;
        // Up to the 13th duel the bot stays within one level of the player; later the spread
        // widens to two. With own level 5 and u = 0.9 that gives 6 at first and 7 later.
        if (duelsPlayed <= 13)
            level = u < 0.3f ? own - 1 : (u < 0.7f ? own : own + 1);
        else
            level = u < 0.15f ? own - 2 : u < 0.35f ? own - 1 : u < 0.65f ? own : u < 0.85f ? own + 1 : own + 2;
        return std::clamp(level, 0, 31);
    }
    // One to five levels below the player, and at most 6. With own level 10, u = 0.5 gives 7,
    // which the cap lowers to 6; with own level 3, u = 0.9 gives -2, which becomes 0.
    if (levelBot == 0) {
        level = u < 0.2f ? own - 1 : u < 0.4f ? own - 2 : u < 0.6f ? own - 3 : u < 0.8f ? own - 4 : own - 5;
        level = std::clamp(level, 0, 31);
        return std::min(level, 6);
    }
    // Two to six levels above the player, and at least 4. With own level 0, u = 0.1 gives 2,
    // raised to 4; with own level 30, u = 0.9 gives 36, cut to 31.
    if (levelBot == 2) {
        level = u < 0.2f ? own + 2 : u < 0.4f ? own + 3 : u < 0.6f ? own + 4 : u < 0.8f ? own + 5 : own + 6;
        level = std::clamp(level, 0, 31);
        return std::max(level, 4);
    }
    // Up to three levels either way, then held within 2 to 8 whatever the player's level. With own
    // level 12, u = 0.5 gives 12, which becomes 8.
    level = u < 0.1f    ? own - 3
            : u < 0.25f ? own - 2
            : u < 0.4f  ? own - 1
            : u < 0.6f  ? own
            : u < 0.75f ? own + 1
            : u < 0.9f  ? own + 2
                        : own + 3;
    level = std::clamp(level, 0, 31);
    return std::clamp(level, 2, 8);
}

// Without an alias this starts a duel against the network opponent instead of a bot.
void Level_Multiplayer::handleStartMultiplayerWithBot(const std::optional<std::string>& alias) {
    startWithBot(alias, false);
}

void Level_Multiplayer::handleStartMultiplayerWithReccomendedBotWithLevelAndTrophies(
    const std::optional<std::string>& alias, int botLevel, int botTrophies) {
    // The bot's level has to be stored before startWithBot, which reads it for the gear draws and
    // the input controller.
    botTrophies_ = botTrophies;
    levelBot_ = botLevel;
    startWithBot(alias, true);
}

// Common start for all duels; the presence of an alias decides between bot and peer. The per-duel
// state is cleared before anything is sent or spawned, so that nothing from an earlier duel leaks
// into the new one.
void Level_Multiplayer::startWithBot(const std::optional<std::string>& alias, bool reccomended) {
    logged_.clear();
    resetPendingMatchResult();
    ended_ = false;
    energySpent_ = false;
    duelStartWallClock_ = Clock::shared().now();
    lastFrameAt_ = Clock::shared().monotonic();
    decoder_.startDuel();
    enteredThisPhase_.clear();
    // Must be set before doSpawnPlayer, because send() uses this flag to decide whether the entry
    // message goes out.
    isPlayingWithBot_ = alias.has_value();
    isPlayingWithReccomendedBot_ = isPlayingWithBot_ && reccomended;
    botAlias_ = alias;
    writeLocalPlayerRecord();
    doSpawnPlayer("enter");
    // A peer's figure is not made here. It appears when that peer's entry message or its
    // acknowledgement arrives.
    if (!alias) {
        QM_LOG_INFO("duel: against the opponent in %s", className().c_str());
        return;
    }
    // The bot's draws, in this order: where it enters, then its power and protection.
    RecordsManager& record = RecordsManager::sharedRecordsManager();
    const float x = RandomHelper::randomFloatBetweenAnd(kLaneMinX, kLaneMaxX);
    const int32_t played = record.multiplayer_wins() + record.multiplayer_draws() + record.multiplayer_defeats();
    // A find-match bot passes -1, which makes its gear depend on the number of duels played.
    const int32_t kind = isPlayingWithReccomendedBot_ ? levelBot_ : -1;
    // In a find-match duel with at most 3 duels behind the player, both gear levels are 0 and no
    // random draws are spent on them.
    if (kind >= 0 || played > 3) {
        const float u = RandomHelper::randomFloatBetweenAnd(0, 1);
        const float v = RandomHelper::randomFloatBetweenAnd(0, 1);
        // Power and protection use separate draws, so a bot can be strong in one and weak in the
        // other.
        levelPowerAdversario_ = botGearLevel(u, clampLevel(record.level_power(), kGearLevelMax), kind, played);
        levelProtectionAdversario_ =
            botGearLevel(v, clampLevel(record.level_protection(), kGearLevelMax), kind, played);
    } else {
        levelPowerAdversario_ = levelProtectionAdversario_ = 0;
    }
    // With no vest, the size of a bot's target area depends on the player's own upgrade alone.
    levelRoupaAdversario_ = 0;
    QM_LOG_INFO("duel: against the bot %s (%s) in %s at x %.3f, power %d, protection %d", alias->c_str(),
                isPlayingWithReccomendedBot_ ? ("lobby level " + std::to_string(levelBot_)).c_str() : "find-match",
                className().c_str(), double(x), levelPowerAdversario_, levelProtectionAdversario_);
    handleFriendEnteredGameWithAliasAndIDAtPositionX(*alias, *alias, x);
}

// ---- spawns -------------------------------------------------------------------------------

void Level_Multiplayer::handleFriendEnteredGameWithAliasAndIDAtPositionX(const std::string& alias,
                                                                         const std::string& playerID, float x) {
    // Match time counts from the opponent's entry, so waiting for a peer does not use it up.
    timeMatchStarted_ = GameLogic::getGameTime();
    matchStarted_ = true;
    // Marks the entry as handled, so that a second entry message in the same duel does not reset
    // the score and the clock.
    enteredThisPhase_.insert(playerID);
    PlayerRecord record;
    record.alias = alias;
    record.maxProtection = record.currentProtection = W::maxProtectionAt(levelProtectionAdversario_);
    record.power = W::powerAt(levelPowerAdversario_);
    playersData_[playerID] = record;
    updateScoreLabel(playerID);
    QM_LOG_INFO("duel: %s entered at x %.3f", excerpt(alias).c_str(), double(x));
    spawnSniperAtPositionXForPlayer(x, playerID);
    // The start position becomes a lane fraction, 0 at kLaneMinX, the form in which later status
    // updates arrive. State 0 means standing.
    if (auto sniper = sniperFor(playerID)) sniper->setLastPositionAndMovementState((x - kLaneMinX) / kLaneWidth, 0);
}

// Looks up the opponent's target size by comparing the player's target-area level with the
// opponent's vest. Equal levels give kTargetIndexEqual; area 3 against vest 5 gives the entry two
// below it.
int32_t Level_Multiplayer::targetIndex() {
    // In 64 bits: a damaged record may hold any level.
    const int64_t k = int64_t(RecordsManager::sharedRecordsManager().level_targetArea()) - levelRoupaAdversario_ +
                      kTargetIndexEqual;
    if (k < 0 || k > kTargetIndexMax) {
        logOnce("target", "duel: target-area level %d against vest level %d is beyond the target table; clamped",
                RecordsManager::sharedRecordsManager().level_targetArea(), levelRoupaAdversario_);
        return int32_t(std::clamp<int64_t>(k, 0, kTargetIndexMax));
    }
    return int32_t(k);
}

// Makes a new, living figure with full protection for a first entry, a respawn or a changed vest.
// An existing figure under the same ID is replaced.
void Level_Multiplayer::spawnSniperAtPositionXForPlayer(float x, const std::string& playerID) {
    std::shared_ptr<MultiplayerInputController> controller;
    if (isPlayingWithBot_)
        controller = isPlayingWithReccomendedBot_ ? std::make_shared<MultiplayerInputControllerAI>(levelBot_)
                                                  : std::make_shared<MultiplayerInputControllerAI>();
    else
        controller = std::make_shared<MultiplayerInputControllerFriend>();

    const int32_t k = targetIndex();
    friend_maxProtection_ = W::maxProtectionAt(levelProtectionAdversario_);
    friend_power_ = W::powerAt(levelPowerAdversario_);
    friend_currentProtection_ = friend_currentProtectionDraw_ = friend_maxProtection_;

    const float height = float(W::targetHeightAt(k));
    // Below kTargetIndexEqual the centre moves with the height so that one edge stays put: yt plus
    // half the height is kSniperY + 0.038 + half the height of entry 0, whatever the index.
    const float yt = k >= kTargetIndexEqual
                         ? 0.15f
                         : kSniperY - (0.5f * height - 0.038f - 0.5f * float(W::targetHeightAt(0)));
    auto sniper = HumanMultiplayerSniper::withPosDirSizeTargetWidthTargetHeightTargetPosMaxXMinXWithInputController(
        {x, kSniperY}, Behavior::South, kSniperSize, float(W::targetWidthAt(k)), height, {x - 0.04f, yt}, kLaneMaxX,
        kLaneMinX, std::move(controller));
    if (auto death = std::dynamic_pointer_cast<Behavior_Death>(sniper->deathBehavior())) {
        death->setTimeToDisappear(3.0);
        death->setShouldSpillBloodWall(false);
    }
    // The old figure has to leave the scene before its map entry is overwritten. Otherwise it
    // would stay in the scene with no ID leading to it, and nCharacters_ would count it as well.
    if (auto old = sniperFor(playerID)) {
        removeCriminal(old);
        --nCharacters_;
    }
    currentSnipers_[playerID] = sniper;
    addCriminal(sniper);
    ++nCharacters_;
    sniper->beImmortalForSeconds(kImmortalAfterSpawn);
    // The shield stays drawn in front of the figure, so that it stops the shots it covers.
    auto shield = std::find(drawList_.begin(), drawList_.end(), std::static_pointer_cast<SceneObject>(obstacleShield_));
    // Taken out first and then appended, so the draw list holds the shield once, behind no later
    // figure.
    if (shield != drawList_.end()) drawList_.erase(shield);
    drawList_.push_back(obstacleShield_);
}

float Level_Multiplayer::localLaneX() const { return (1 - playerRelativePositionX_) * kLaneWidth - kLaneMaxX; }

// Places the local player at random and tells the peer. "enter" also sends the gear levels the
// peer needs for its tables; any other kind sends the position alone and relies on levels the peer
// already has.
void Level_Multiplayer::doSpawnPlayer(const std::string& kind) {
    playerRelativePositionX_ = RandomHelper::randomFloatBetweenAnd(0, 1);
    const float x = localLaneX();
    QM_LOG_INFO("duel: you %s at lane fraction %.3f", kind == "enter" ? "enter" : "spawn again",
                double(playerRelativePositionX_));
    RecordsManager& record = RecordsManager::sharedRecordsManager();
    if (kind == "enter")
        send(MultiplayerMessage::spawnEntering(false, {x, record.level_roupa(), record.level_protection(),
                                                       record.level_power()}),
             true);
    else
        send(MultiplayerMessage::spawn(x), true);
    // Replaces the old speed profile, so that a speed still held at death does not carry the
    // player away from the new place.
    standStill();
    animatePlayerShield();
    player_currentProtection_ = player_currentProtectionDraw_ = player_maxProtection_;
}

// Removes the figure only; the player's score record stays.
void Level_Multiplayer::removeSniper(const std::string& playerID) {
    auto found = currentSnipers_.find(playerID);
    if (found == currentSnipers_.end()) return;
    removeCriminal(found->second);
    --nCharacters_;
    currentSnipers_.erase(found);
}

// ---- the frame step -----------------------------------------------------------------------

void Level_Multiplayer::logic(double dt) {
    lastFrameAt_ = Clock::shared().monotonic();
    const double now = GameLogic::getGameTime();
    // 1. The local player respawns 1.5 s after dying, standing.
    if (myResult == kResultPlayerDead && now - timeOfResult_ > kRespawnDelay) {
        // Cleared before the spawn, otherwise the condition would hold again in the next frame and
        // move the player once more.
        myResult = 0;
        timeOfResult_ = -1;
        doSpawnPlayer("spawn");
    }
    // 2. So does the bot.
    if (isPlayingWithBot_) {
        const std::string alias = getMultiplayerFriendAlias();
        if (auto bot = sniperFor(alias); bot && !bot->isAlive() && now - timeSinceBotWasKilled_ > kRespawnDelay) {
            timeSinceBotWasKilled_ = -1;
            // The new figure is alive, which ends the respawn condition. It replaces the dead one,
            // so step 5 does not meet that one again.
            spawnSniperAtPositionXForPlayer(RandomHelper::randomFloatBetweenAnd(kLaneMinX, kLaneMaxX), alias);
        }
    }
    // 3, 4. The pending result and the clock.
    processPendingMatch();
    handleLevelTimeToFinish();
    // 5. Figures dead for over 3 s leave the scene.
    std::vector<std::shared_ptr<Character>> gone;
    // The figures are collected first and removed afterwards, so that removeCriminal cannot
    // disturb the list being walked.
    for (const auto& character : charactersList_) {
        const auto& current = character->curBehavior();
        if (!character->isAlive() && current && now - current->startTime() > kRemoveDeadAfter)
            gone.push_back(character);
    }
    for (const auto& character : gone) {
        // typeid asks for the exact class, so a death behavior derived from it does not count.
        const bool sniperDeath = character->curBehavior() &&
                                 typeid(*character->curBehavior()) == typeid(Behavior_Death_Sniper);
        removeCriminal(character);
        --nCharacters_;
        if (!sniperDeath) continue;
        for (auto it = currentSnipers_.begin(); it != currentSnipers_.end();) {
            if (it->second == character) it = currentSnipers_.erase(it);
            else ++it;
        }
    }
    // 6. Along the lane: the profile's value is the change per 1/60 s, scaled by the frame's time.
    const float before = playerRelativePositionX_;
    // The profile advances before its value is read, so the move uses the speed at the end of the
    // frame.
    animationsPlayerRelativeSpeedX_->run(float(dt));
    playerRelativePositionX_ =
        std::clamp(float(playerRelativePositionX_ + animationsPlayerRelativeSpeedX_->getValue() * dt * 60.0), 0.0f, 1.0f);
    // 7. Footsteps while the player changes place.
    const bool moved = std::fabs(playerRelativePositionX_ - before) >= 0.0001f;
    if (!moved && isPlayerMoving_) {
        SoundManager::stopSoundSteps();
        isPlayerMoving_ = false;
    } else if (moved && !isPlayerMoving_) {
        SoundManager::playSoundSteps();
        isPlayerMoving_ = true;
    }
    // 8, 9. The shield, and the flashes.
    updateObstacleShieldPosition();
    // A null pack means that no flash is running; a finished one is dropped to return to that
    // state.
    for (auto* flash : {&animationsPlayerShield_, &animationsPlayerWasShot_}) {
        if (!*flash) continue;
        (*flash)->run(float(dt));
        if ((*flash)->isFinished()) flash->reset();
    }
    // 10. The opponent's figure follows the far plane.
    const Point plane = getOffsetAtFriendPlane();
    // Walks a copy of the map, so the loop stays valid and each figure stays alive even if a call
    // changes currentSnipers_.
    for (const auto& [id, sniper] : std::map(currentSnipers_)) sniper->updatePlaneOffset(float(dt), plane);
    // 11. Where the player is, 20 times a second.
    gameUpdatesTimeAccum_ += dt;
    if (gameUpdatesTimeAccum_ > kUpdateInterval) {
        sendUpdate();
        // Takes off whole intervals and keeps the remainder. After a slow frame with 0.13 s
        // gathered at an interval of 0.05 s, one update goes out and 0.03 s is left, so missed
        // updates are not sent in a burst.
        gameUpdatesTimeAccum_ -= std::trunc(gameUpdatesTimeAccum_ / kUpdateInterval) * kUpdateInterval;
    }
    // 12. The first duel's hint: the move buttons pulse.
    RecordsManager& record = RecordsManager::sharedRecordsManager();
    if (record.multiplayer_wins() + record.multiplayer_draws() + record.multiplayer_defeats() == 0) {
        const double h = now - kHintPeriod * std::trunc(now / kHintPeriod);
        // The opacity peaks in the middle of the period. Phase 0.6 gives 1.1, cut to 1; phase 0.3
        // gives 0.75; phase 0 gives 0.4, raised to 0.5.
        const float alpha = std::clamp(float(1.1 - 0.7 * std::fabs(h - 0.6) / 0.6), 0.5f, 1.0f);
        GameLogic::gameScreen().setAlpha(HudOutlet::buttonMoveLeft, alpha);
        GameLogic::gameScreen().setAlpha(HudOutlet::buttonMoveRight, alpha);
    }
    // 13. The life bars.
    updateLifeBars();
}

// The far plane shifts against the player's place: fraction 0.25 gives 0.5 * 1.33 = 0.665, and the
// middle of the lane gives 0.
Point Level_Multiplayer::getOffsetAtFriendPlane() const {
    return {(1 - 2 * playerRelativePositionX_) * kFarPlaneSwing, 0};
}

// Needs the frame's final lane fraction, hence its place after the movement step. Between
// fractions 0 and 1 the shield shifts by 2.66 from the far plane plus 2.3 from the lane, 4.96 in
// all, relative to the background origin.
void Level_Multiplayer::updateObstacleShieldPosition() {
    const Point o = bg_origin();
    const Point f = getOffsetAtFriendPlane();
    obstacleShield_->setPos({o.x + f.x + 1.163f - kLaneWidth * playerRelativePositionX_ - 0.05f, o.y + f.y + 0.2f});
}

// Starts a two-second flash, 0.4 s up and 1.6 s down, and replaces one still running. logic()
// advances it and drops it at the end.
void Level_Multiplayer::animatePlayerShield() {
    animationsPlayerShield_ = std::make_unique<AnimationsPack>(false);
    animationsPlayerShield_->addAnimation(std::make_shared<Animation>(0.0f, 1.0f, 0.4f, Animation::EaseInOut));
    animationsPlayerShield_->addAnimation(std::make_shared<Animation>(1.0f, 0.0f, 1.6f, Animation::EaseInOut));
}

// ---- movement -----------------------------------------------------------------------------

float Level_Multiplayer::currentSpeed() const {
    return animationsPlayerRelativeSpeedX_ && !animationsPlayerRelativeSpeedX_->isEmpty()
               ? animationsPlayerRelativeSpeedX_->getValue()
               : 0.0f;
}

// The ramp starts from the present speed, so reversing glides from one full speed to the other
// instead of jumping. The old pack is read before the assignment destroys it.
void Level_Multiplayer::setSpeedTowards(float speed) {
    animationsPlayerRelativeSpeedX_ = speedProfile(currentSpeed(), speed, timeToPlayerReachMaxSpeed_);
}

void Level_Multiplayer::standStill() { animationsPlayerRelativeSpeedX_ = speedProfile(0, 0, 0); }

void Level_Multiplayer::movePlayerLeft() {
    if (playerWasKilled()) return;
    hasPlayerMoved_ = true;
    // 1 is left, 2 is right and 0 is standing. Status updates carry this number, and the receiving
    // side drops values outside that range.
    stateMovement_ = 1;
    setSpeedTowards(-maxSpeed_);
}

void Level_Multiplayer::movePlayerRight() {
    if (playerWasKilled()) return;
    hasPlayerMoved_ = true;
    stateMovement_ = 2;
    setSpeedTowards(maxSpeed_);
}

void Level_Multiplayer::stopPlayerMoveLeft() {
    // A release counts only if its own direction is still active. Press left, press right, release
    // left: the player keeps moving right.
    if (stateMovement_ != 1) return;
    stateMovement_ = 0;
    setSpeedTowards(0);
}

void Level_Multiplayer::stopPlayerMoveRight() {
    if (stateMovement_ != 2) return;
    stateMovement_ = 0;
    setSpeedTowards(0);
}

// ---- messages out -------------------------------------------------------------------------

void Level_Multiplayer::send(const MultiplayerMessage& message, bool reliable) {
    if (isPlayingWithBot_) return;  // the bot hears nothing
    const std::vector<uint8_t> packet = encodeMultiplayerMessage(message);
    SingletonGameCenter& gc = SingletonGameCenter::getInstance();
    // Events such as shots and spawns must arrive. A lost position update is soon replaced by the
    // next, so those take the unreliable channel.
    if (reliable)
        gc.sendRawData(packet);
    else
        gc.sendRawUnreliableData(packet);
}

// A miss travels as an empty victim ID, which the receiving side turns back into no victim.
void Level_Multiplayer::sendShootMessageWithKilledPlayer(const std::optional<std::string>& victim) {
    send(MultiplayerMessage::shoot(victim.value_or("")), true);
}

void Level_Multiplayer::sendSimpleMessageWithType(int32_t type) { send(MultiplayerMessage{type, {}}, true); }

void Level_Multiplayer::sendUpdate() {
    GameStatusUpdate update;
    // The rising number lets the receiver discard updates that arrive late or twice.
    update.updateId = lastSentUpdateId_++;
    // Mirrored for the opposite view, so the receiver can use it directly: a player at 0.2 is sent
    // as 0.8.
    update.mirroredFraction = 1 - playerRelativePositionX_;
    update.movementState = stateMovement_;
    send(MultiplayerMessage::gameStatusUpdate(update), false);
}

void Level_Multiplayer::sendVestChangedMessage() {
    send(MultiplayerMessage::vestChanged(RecordsManager::sharedRecordsManager().level_roupa()), true);
}

// ---- messages in --------------------------------------------------------------------------

void Level_Multiplayer::handleDataFromPlayer(const Value& data, const std::string& playerID) {
    if (!data.isData()) {
        logOnce("notdata", "duel: a message that is no packet is dropped");
        return;
    }
    // A packet that yields no message is dropped without further effect.
    std::optional<MultiplayerMessage> message = decoder_.decode(data.asData());
    if (!message) return;
    handleMessageFromPlayer(*message, playerID);
}

void Level_Multiplayer::storeOpponentLevels(const SpawnEnteringMessage& m) {
    // The bounds for the vest come from solving area - vest + kTargetIndexEqual for an index
    // between 0 and kTargetIndexMax. If those constants were 5 and 10, area 2 would allow vests
    // from -3 to 7. The arithmetic is in 64 bits so that an extreme stored level cannot overflow.
    const int64_t area = RecordsManager::sharedRecordsManager().level_targetArea();
    // The vest may only move the target index within its table.
    const int32_t vest = int32_t(std::clamp<int64_t>(m.vest, area + kTargetIndexEqual - kTargetIndexMax,
                                                     std::min<int64_t>(area + kTargetIndexEqual, INT32_MAX)));
    if (vest != m.vest) logOnce("peer.vest", "duel: the opponent's vest level %d is beyond the tables; clamped", m.vest);
    levelRoupaAdversario_ = vest;
    levelProtectionAdversario_ = clampLevel(m.protection, kGearLevelMax);
    levelPowerAdversario_ = clampLevel(m.power, kGearLevelMax);
    if (levelProtectionAdversario_ != m.protection || levelPowerAdversario_ != m.power)
        logOnce("peer.gear", "duel: the opponent's protection %d or power %d is beyond the tables; clamped",
                m.protection, m.power);
}

// Handles both an entry and its acknowledgement. `reply` is false for the acknowledgement,
// otherwise the two devices would go on answering each other.
void Level_Multiplayer::enterFromMessage(const SpawnEnteringMessage& m, const std::string& playerID, bool reply) {
    float x = m.x;
    if (x < kLaneMinX || x > kLaneMaxX) {
        logOnce("peer.x", "duel: the opponent's lane position %.3f is beyond the lane; clamped", double(x));
        x = std::clamp(x, kLaneMinX, kLaneMaxX);
    }
    const bool repeated = enteredThisPhase_.count(playerID) > 0;
    if (!repeated) {
        // Has to come before the entry below, which computes protection, power and target size
        // from the stored levels.
        storeOpponentLevels(m);
        const auto& players = SingletonGameCenter::getInstance().playersDict();
        std::string alias;
        if (players)
            if (auto found = players->find(playerID); found != players->end()) alias = found->second.alias;
        // The name comes from the match's player list, then from the friend alias, and at last
        // from the raw ID, so the label has some text to show.
        if (alias.empty()) alias = SingletonGameCenter::getInstance().getFriendAlias().value_or(playerID);
        handleFriendEnteredGameWithAliasAndIDAtPositionX(alias, playerID, x);
    } else {
        logOnce("peer.reenter", "duel: the opponent entered again; its score and the clock stay");
        // A repeated entry rebuilds the figure only when there is none; a living one keeps its
        // place and protection.
        if (!sniperFor(playerID)) spawnSniperAtPositionXForPlayer(x, playerID);
    }
    if (reply) {
        RecordsManager& record = RecordsManager::sharedRecordsManager();
        // Sent for a repeated entry too. It carries the local player's present lane position and
        // gear, so the peer can build this player's figure even if it began listening after the
        // first entry message.
        send(MultiplayerMessage::spawnEntering(true, {localLaneX(), record.level_roupa(), record.level_protection(),
                                                      record.level_power()}),
             true);
    }
}

void Level_Multiplayer::handleMessageFromPlayer(const MultiplayerMessage& message, const std::string& playerID) {
    using T = MultiplayerMessageType;
    // Made on this device: the match is gone.
    if (playerID.empty()) {
        if (message.knownType() == T::MessageTypeFriendDisconnected) handleFriendDisconnected();
        return;
    }
    if (isPlayingWithBot_) {
        logOnce("peer.bot", "duel: a packet from %s during a bot duel is dropped", excerpt(playerID).c_str());
        return;
    }
    // The sender is compared once a friend ID is known; a packet from anyone else must not move or
    // shoot for the opponent.
    const std::optional<std::string> opponent = SingletonGameCenter::getInstance().getFriendID();
    if (opponent && *opponent != playerID) {
        logOnce("peer.sender", "duel: a packet from %s, who is not the opponent, is dropped",
                excerpt(playerID).c_str());
        return;
    }
    switch (message.knownType()) {
        case T::MessageTypeEnteredBackground: handleFriendEnteredBackground(); return;
        case T::MessageTypeEnteredForeground: handleFriendEnteredForeground(); return;
        case T::MessageTypeSpawnEntering:
            enterFromMessage(std::get<SpawnEnteringMessage>(message.body), playerID, true);
            return;
        case T::MessageTypeEnterAck: {
            const auto& m = std::get<SpawnEnteringMessage>(message.body);
            // If the opponent's own entry came first, its record exists already and the
            // acknowledgement brings nothing new.
            if (playersData_.count(playerID)) return;
            enterFromMessage(m, playerID, false);
            return;
        }
        case T::MessageTypeResign: handleFriendResigned(); return;
        case T::MessageTypeShoot: {
            auto sniper = sniperFor(playerID);
            if (!sniper) {
                logOnce("peer.shot", "duel: a shot from %s, who has no figure, is dropped", excerpt(playerID).c_str());
                return;
            }
            if (!sniper->isAlive()) {
                logOnce("peer.deadshot", "duel: a shot from %s, whose figure is dead, is dropped",
                        excerpt(playerID).c_str());
                return;
            }
            const std::string& victim = std::get<ShootMessage>(message.body).victimID;
            // The shot is queued on the shooter's figure, whose controller takes it as input,
            // rather than applied here at once.
            if (const auto& controller = sniper->inputController())
                controller->queueInputShotFromPlayerShooting(playerID, victim.empty() ? std::nullopt
                                                                                      : std::optional(victim));
            return;
        }
        case T::MessageTypeSpawn: {
            // A plain spawn carries no gear levels, so it is accepted only after an entry has
            // supplied them.
            if (!playersData_.count(playerID)) {
                logOnce("peer.spawn", "duel: a spawn from %s before it entered is dropped", excerpt(playerID).c_str());
                return;
            }
            float x = std::get<SpawnMessage>(message.body).x;
            if (x < kLaneMinX || x > kLaneMaxX) {
                logOnce("peer.x", "duel: the opponent's lane position %.3f is beyond the lane; clamped", double(x));
                x = std::clamp(x, kLaneMinX, kLaneMaxX);
            }
            spawnSniperAtPositionXForPlayer(x, playerID);
            return;
        }
        case T::MessageTypeGameStatusUpdate: {
            const auto& update = std::get<GameStatusUpdate>(message.body);
            // Checked before the update number is stored, so a dropped status does not make a
            // later one look old.
            if (update.movementState < 0 || update.movementState > 2) {
                logOnce("peer.state", "duel: a status with the movement state %d is dropped", update.movementState);
                return;
            }
            // Once number 12 has been handled, a late 11 or a second 12 is ignored, and the figure
            // does not jump back.
            if (update.updateId <= lastReceivedUpdateId_) return;
            lastReceivedUpdateId_ = update.updateId;
            float fraction = update.mirroredFraction;
            if (fraction < 0 || fraction > 1) {
                logOnce("peer.fraction", "duel: the opponent's lane fraction %.3f is beyond the lane; clamped",
                        double(fraction));
                fraction = std::clamp(fraction, 0.0f, 1.0f);
            }
            if (auto sniper = sniperFor(playerID)) sniper->setLastPositionAndMovementState(fraction, update.movementState);
            return;
        }
        case T::MessageTypeVestChanged: {
            // Only the vest changes; the other two levels are passed back in as they are. The
            // position 0 is not read by storeOpponentLevels.
            storeOpponentLevels({0, std::get<GearLevelMessage>(message.body).level, levelProtectionAdversario_,
                                 levelPowerAdversario_});
            // The target size is fixed when a figure is built, so the figure is made anew at its
            // present place. That also restores its protection and its immortality after a spawn.
            // The loop walks a copy because each spawn writes to currentSnipers_.
            for (const auto& [id, sniper] : std::map(currentSnipers_)) spawnSniperAtPositionXForPlayer(sniper->pos().x, id);
            return;
        }
        default: return;
    }
}

// ---- background and foreground ------------------------------------------------------------

void Level_Multiplayer::handleApplicationDidEnterBackground() {
    sendSimpleMessageWithType(int32_t(MultiplayerMessageType::MessageTypeEnteredBackground));
    timeWhenPlayerEnteredBackground_ = wallClockSinceReferenceDate();
}

void Level_Multiplayer::handleApplicationWillEnterForeground() {
    sendSimpleMessageWithType(int32_t(MultiplayerMessageType::MessageTypeEnteredForeground));
    // The away time is judged from the stored moment, so that moment may be cleared only
    // afterwards.
    checkPlayerAwayTime();
    timeWhenPlayerEnteredBackground_ = -1;
}

// ---- results and rematches ----------------------------------------------------------------

void Level_Multiplayer::resetForRematch() {
    // Shared by both kinds of rematch. Player records and gear levels survive with their scores
    // set to zero, while figures, timers, update numbers and the pending result start afresh. The
    // caller then spawns the players.
    myResult = 0;
    timeOfResult_ = -1;
    if (isPlayerMoving_) SoundManager::stopSoundSteps();
    isPlayerMoving_ = false;
    stateMovement_ = 0;
    // Both counters restart together, on the expectation that the peer does the same. If only the
    // sender restarted, its updates would be ignored until they passed the old number.
    lastReceivedUpdateId_ = lastSentUpdateId_ = 0;
    gameUpdatesTimeAccum_ = 0;
    hasPlayerMoved_ = false;
    timeSinceBotWasKilled_ = -1;
    timeWhenFriendEnteredBackground_ = timeWhenPlayerEnteredBackground_ = -1;
    logged_.clear();
    decoder_.startDuel();
    // The cast gives null when the current aim is of another kind, and the reset is then skipped.
    if (auto scope = std::dynamic_pointer_cast<Aim_Multiplayer>(GameLogic::getAim())) scope->setupForRematch();
    enteredThisPhase_.clear();
    resetPendingMatchResult();
    ended_ = false;
    energySpent_ = false;
    multiplayerRewardInBucks_ = 0;
    duelStartWallClock_ = Clock::shared().now();

    GameLogic::startGame();
    lastFrameAt_ = Clock::shared().monotonic();
    timeMatchStarted_ = GameLogic::getGameTime();
    GameLogic::gameScreen().setHidden(HudOutlet::lb_score, true);

    // Figures leave the scene and the count before the map is cleared, since the map is what leads
    // to them here.
    for (const auto& [id, sniper] : currentSnipers_) {
        removeCriminal(sniper);
        --nCharacters_;
    }
    currentSnipers_.clear();

    for (auto& [id, record] : playersData_) {
        record.deaths = record.kills = 0;
        record.currentProtection = record.maxProtection;
    }
    player_currentProtection_ = player_maxProtection_;
    friend_currentProtection_ = friend_maxProtection_;
    for (const auto& [id, record] : playersData_) updateScoreLabel(id);
}

// A plain spawn is enough, because both sides keep the records and gear levels from the first
// duel.
void Level_Multiplayer::rematch() {
    resetForRematch();
    // The opponent makes this player's figure anew from the spawn, and sends its own.
    doSpawnPlayer("spawn");
}

// The bot keeps the gear levels of the duel before; only its position is drawn anew.
void Level_Multiplayer::rematchWithBot() {
    resetForRematch();
    writeLocalPlayerRecord();
    isPlayingWithBot_ = true;
    isPlayingWithReccomendedBot_ = true;  // from here on driven as a lobby bot of its level
    doSpawnPlayer("enter");
    const std::string alias = botAlias_.value_or("Bot");
    // Stored back so that getMultiplayerFriendAlias, and with it the respawn in logic(), finds the
    // bot under the key used here.
    botAlias_ = alias;
    handleFriendEnteredGameWithAliasAndIDAtPositionX(alias, alias,
                                                     RandomHelper::randomFloatBetweenAnd(kLaneMinX, kLaneMaxX));
}

}  // namespace qm
