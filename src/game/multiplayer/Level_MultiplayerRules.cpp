// The duel's rule book: shots of both sides and their damage, the clock, the results, the
// energy a duel costs and the bucks it pays, and the provisional result kept for the rating.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/Clock.h"
#include "core/Log.h"
#include "game/engine/GameLogic.h"
#include "game/engine/GameScreen.h"
#include "game/multiplayer/Aim_Multiplayer.h"
#include "game/multiplayer/DuelEnergy.h"
#include "game/multiplayer/HumanMultiplayerSniper.h"
#include "game/multiplayer/Level_Multiplayer.h"
#include "game/multiplayer/SingletonRankingManager.h"
#include "game/records/RecordsManager.h"
#include "game/records/WeaponUpgradeParameters.h"
#include "game/support/SoundManager.h"
#include "libs/analytics/GameAnalytics.h"

namespace qm {
namespace {

using W = WeaponUpgradeParameters;

// Game time in seconds that must pass before the duel counts: until then no provisional result is
// written, and a vanished opponent ends it as disconnected instead of on the score.
constexpr double kValidAfter = 30;
constexpr double kEnterWithin = 10;
constexpr double kAwayLimit = 3;

// A function-local static, created on first use and shared by every duel of the process. It
// outlives the level object, so a value stays until resetPendingMatchResult clears it.
std::optional<std::string>& pendingResult() {
    static std::optional<std::string> value;
    return value;
}

}  // namespace

const std::optional<std::string>& Level_Multiplayer::pendingMatchResult() { return pendingResult(); }
void Level_Multiplayer::resetPendingMatchResult() { pendingResult().reset(); }

// The damage has a floor of 18% and a ceiling of 90% of the maximum. With maximum and current at
// 100, power 10 takes 18 and leaves 82, power 50 leaves 50, and power 500 takes 90 and leaves 10.
// Truncation turns a remainder such as 0.5 into 0, which the callers treat as a kill.
int32_t Level_Multiplayer::protectionAfterHit(int32_t power, int32_t maxProtection, int32_t currentProtection) {
    const double m = maxProtection;
    const double damage = std::min(std::max(double(power), 0.18 * m), 0.9 * m);
    return int32_t(std::trunc(double(currentProtection) - damage));
}

// Restamping timeOfResult_ restarts the wait that goFimDaFaseAfterResult measures, so calling this
// every frame would hold back the end of the duel.
void Level_Multiplayer::setResultNow(int32_t code) {
    myResult = code;
    timeOfResult_ = GameLogic::getGameTime();
}

// The deaths used here are the opponent's kills, since getMultiplayerPlayerDeaths forwards to
// them; the deaths counters in the records play no part. Three kills against one give 1, equal
// counts give 0.
int32_t Level_Multiplayer::lead() {
    const int32_t d = getMultiplayerPlayerKills() - getMultiplayerPlayerDeaths();
    return d > 0 ? 1 : (d < 0 ? -1 : 0);
}

bool Level_Multiplayer::isMatchTimeEnoughToValidateResult() const { return GameLogic::getGameTime() > kValidAfter; }

// ---- queries --------------------------------------------------------------------------------

std::string Level_Multiplayer::getMultiplayerPlayerAlias() {
    const PlayerRecord* own = playerRecord(localPlayerID());
    return own ? own->alias : "";
}

int32_t Level_Multiplayer::getMultiplayerPlayerKills() {
    const PlayerRecord* own = playerRecord(localPlayerID());
    return own ? own->kills : 0;
}

int32_t Level_Multiplayer::getMultiplayerFriendKills() {
    const PlayerRecord* other = playerRecord(getMultiplayerFriendAlias());
    // If the opponent's key equals the local one, the record found is the player's own, and its
    // kills must not count for the other side.
    return other && getMultiplayerFriendAlias() != localPlayerID() ? other->kills : 0;
}

// ---- the scope --------------------------------------------------------------------------------

std::shared_ptr<Aim> Level_Multiplayer::aimWithRadiusPos(float radius, Point pos) {
    auto aim = std::make_shared<Aim_Multiplayer>(1.3f * radius, pos);
    aim->setIsSilenced(false);
    // The saved upgrade level is clamped to the table, so a value outside it takes the nearest end
    // instead of indexing past the array.
    const int32_t level = std::clamp(RecordsManager::sharedRecordsManager().level_reloadTime(), 0,
                                     int32_t(W::getReloadTimeFactor().size()) - 1);
    aim->setReloadT(aim->reloadT() * W::reloadTimeFactorAt(level));
    return aim;
}

void Level_Multiplayer::willShootAt(Point p) {
    Level::willShootAt(p);
    loadUI();
}

// ---- the local player's shot ---------------------------------------------------------------------

void Level_Multiplayer::checkForDeath(Point p) {
    // A dead player's shot is neither settled nor told.
    if (playerWasKilled() || ended_) return;
    // The base class settles the hit and may change who is alive, so the state before the shot has
    // to be noted first; it is what tells a fresh kill from a figure that was already dead.
    std::map<std::string, bool> aliveBefore;
    for (const auto& [id, sniper] : currentSnipers_) aliveBefore[id] = sniper->isAlive();
    Level::checkForDeath(p);
    // The loop walks a copy of the map, whose shared pointers also keep the figures alive, so a
    // change to currentSnipers_ while a hit is settled cannot invalidate the iteration.
    for (const auto& [id, sniper] : std::map(currentSnipers_)) {
        // A figure already lying dead is never hit again: only this shot's kill or mark counts.
        const bool killedNow = aliveBefore[id] && !sniper->isAlive();
        if (!killedNow && !sniper->wasJustShot()) continue;
        // The mark is consumed here; left set, it would make the next shot count as a hit on this
        // figure again.
        sniper->setWasJustShot(false);
        timeSinceBotWasKilled_ = GameLogic::getGameTime();
        // The victim is named for a hit that only wounds as well as for a kill. The message
        // carries no damage from here: handleFriendShooting works it out from the records on its
        // own side.
        sendShootMessageWithKilledPlayer(id);
        const int32_t left = protectionAfterHit(player_power_, friend_maxProtection_, friend_currentProtection_);
        PlayerRecord* own = playerRecord(localPlayerID());
        PlayerRecord* victim = playerRecord(id);
        // On a kill the record is refilled to the maximum for the next life, while
        // friend_currentProtection_ drops to 0 for the life just lost. The two differ on purpose
        // until the opponent is back.
        if (left < 1) {
            if (own) ++own->kills;
            if (victim) {
                victim->currentProtection = victim->maxProtection;
                ++victim->deaths;
            }
            friend_currentProtection_ = 0;
            updateScoreLabel(localPlayerID());
            updateScoreLabel(id);
        } else {
            // A survivor cannot be hurt again for 2 s, so quick follow-up shots do not stack their
            // damage.
            sniper->beImmortalForSeconds(kImmortalAfterSpawn);
            if (victim) victim->currentProtection = left;
            friend_currentProtection_ = left;
            updateScoreLabel(id);
        }
        // One shot settles at most one figure; leaving here also keeps the miss message below from
        // being sent after a hit.
        return;
    }
    // Reached only when nothing was hit: the shot is still reported, with no victim.
    sendShootMessageWithKilledPlayer(std::nullopt);
}

// ---- the opponent's shot -------------------------------------------------------------------------

void Level_Multiplayer::handleFriendShooting(const std::string& firer, const std::optional<std::string>& victim) {
    // A shot without a victim is a miss and changes nothing, and once the duel is handed over its
    // score must stay as it is.
    if (!victim || victim->empty() || ended_) return;
    const std::string local = localPlayerID();
    if (*victim != local) {
        logOnce("shot.victim", "duel: a shot of %s names %s, not this player; played as a miss", excerpt(firer).c_str(),
                excerpt(*victim).c_str());
        return;
    }
    // Dead, the player cannot be hit again until the respawn.
    if (playerWasKilled()) return;
    PlayerRecord* f = playerRecord(firer);
    PlayerRecord* v = playerRecord(local);
    // Both records are needed to work out the damage, and a shot that claims to come from the
    // local player would credit the player with its own death.
    if (!f || !v || firer == local) {
        logOnce("shot.firer", "duel: a shot of %s, who is not in this duel, is dropped", excerpt(firer).c_str());
        return;
    }
    // Power and protection come from the records here, while checkForDeath uses the level's own
    // fields. Both branches below therefore copy the outcome into player_currentProtection_ to
    // keep the two in step.
    const int32_t left = protectionAfterHit(f->power, v->maxProtection, v->currentProtection);
    if (left < 1) {
        ++f->kills;
        v->currentProtection = v->maxProtection;
        ++v->deaths;
        updateScoreLabel(firer);
        updateScoreLabel(local);
        killPlayer();
        streak_ = 0;
        loadUI();
        // A hit, fatal or not, ends movement in both directions and resets the streak.
        stopPlayerMoveLeft();
        stopPlayerMoveRight();
        player_currentProtection_ = 0;
        return;
    }
    v->currentProtection = left;
    updateScoreLabel(local);
    animatePlayerShield();
    animationsPlayerWasShot_ = std::make_unique<AnimationsPack>(false);
    animationsPlayerWasShot_->addAnimation(std::make_shared<Animation>(0.0f, 1.0f, 0.1f, Animation::EaseInOut));
    animationsPlayerWasShot_->addAnimation(std::make_shared<Animation>(1.0f, 0.0f, 0.5f, Animation::EaseInOut));
    streak_ = 0;
    loadUI();
    stopPlayerMoveLeft();
    stopPlayerMoveRight();
    player_currentProtection_ = left;
}

// ---- resignations, the background, the opponent gone ---------------------------------------------

void Level_Multiplayer::handlePlayerResign() {
    // The opponent is told before the local result is set. Code 24 has no delay in DT, so the duel
    // can end as soon as game time moves past the stamp.
    sendSimpleMessageWithType(int32_t(MultiplayerMessageType::MessageTypeResign));
    setResultNow(kResultPlayerResigned);
}

void Level_Multiplayer::handleFriendResigned() { setResultNow(kResultFriendResigned); }

void Level_Multiplayer::handleFriendEnteredBackground() {
    // A positive time means the opponent is away and -1 means present; handleFriendDisconnected
    // reads it to tell an absence from a lost connection.
    timeWhenFriendEnteredBackground_ = Clock::shared().sinceReferenceDate();
}

void Level_Multiplayer::handleFriendEnteredForeground() { timeWhenFriendEnteredBackground_ = -1; }

void Level_Multiplayer::checkPlayerAwayTime() {
    if (timeWhenPlayerEnteredBackground_ < 0) return;
    // Exactly 3 s is still tolerated; only a longer absence ends the duel, and the lead at the
    // return picks the code.
    if (Clock::shared().sinceReferenceDate() - timeWhenPlayerEnteredBackground_ <= kAwayLimit) return;
    const int32_t l = lead();
    setResultNow(l > 0 ? kResultCheatPlayerAtVictory : l == 0 ? kResultCheatPlayerAtDraw : kResultCheatPlayerAtDefeat);
}

void Level_Multiplayer::handleFramesMissed(double seconds) {
    if (seconds <= kAwayLimit) return;
    const int32_t l = lead();
    QM_LOG_WARN("duel: no frame for %.1f s (the game was stopped or the machine slept); the duel ends as away",
                seconds);
    setResultNow(l > 0 ? kResultCheatPlayerAtVictory : l == 0 ? kResultCheatPlayerAtDraw : kResultCheatPlayerAtDefeat);
}

void Level_Multiplayer::handleFriendDisconnected() {
    // A game that was itself stopped (or asleep) hears its peer gone first thing when it goes
    // on: that is its own absence, judged before the peer's. The frame loop looks for the stop
    // first; one that fell before the first frame the process drew is no gap to the frame
    // clock (it starts with that frame), and is measured here from the duel's last frame.
    GameLogic::probeMissedFrames();
    // kResultPlayerDead counts as a duel still running, here and in the next test. If the gap
    // since the last frame exceeds 3 s, handleFramesMissed sets a result and the next line
    // returns, so the opponent is not blamed.
    if (myResult == 0 || myResult == kResultPlayerDead) handleFramesMissed(Clock::shared().monotonic() - lastFrameAt_);
    if (myResult != 0 && myResult != kResultPlayerDead) return;
    if (timeWhenFriendEnteredBackground_ > 0) {
        const int32_t l = lead();
        // The code names the opponent's standing, not the player's: with 3 kills against 1 the
        // player leads, so the opponent left at defeat and the result is 2.
        myResult = l > 0 ? kResultCheatFriendAtDefeat : l == 0 ? kResultCheatFriendAtDraw : kResultCheatFriendAtVictory;
        timeWhenFriendEnteredBackground_ = -1;
    } else {
        // Past 30 s of game time the score stands: time over is later turned into victory, draw or
        // defeat by goFimDaFaseAfterResult. Earlier than that it is a plain disconnect.
        myResult = isMatchTimeEnoughToValidateResult() ? kResultTimeOver : kResultFriendDisconnect;
    }
    timeOfResult_ = GameLogic::getGameTime();
}

// ---- the clock and the end -------------------------------------------------------------------------

void Level_Multiplayer::handleLevelTimeToFinish() {
    const double now = GameLogic::getGameTime();
    // Seconds left. With a start at 12 and the clock at 65, 53 s have passed and t is 7, shown as
    // "0:07"; fractions are cut, so 7.9 shows the same.
    const double t = kDuelLength - (now - timeMatchStarted_);
    GameScreen& screen = GameLogic::gameScreen();
    if (t >= 0 && t <= 10) {
        char text[16];
        std::snprintf(text, sizeof text, "0:%02d", int(t));
        screen.setHidden(HudOutlet::lb_score, false);
        screen.setText(HudOutlet::lb_score, text);
    }
    // Only a duel without a result runs out of time, so a result that already stands is neither
    // replaced nor restamped.
    if (myResult == 0 && t < 0) setResultNow(kResultTimeOver);
    // No opponent has entered within 10 s, that is, t has fallen below 50. The last test keeps the
    // stamp from being renewed each frame, which would leave the elapsed time at 0 and never above
    // the delay of 0.
    if (!matchStarted_ && t < kDuelLength - kEnterWithin && myResult != kResultFriendDisconnect)
        setResultNow(kResultFriendDisconnect);
}

// Seconds of game time between a result and the end of the duel. Time over stamped at 70.0 ends on
// the first frame after 70.4; other final results end at once, and the 60 leaves a dead player
// time to respawn.
double Level_Multiplayer::DT() {
    if (myResult == 0 || myResult == kResultPlayerDead) return 60;
    if (myResult == kResultTimeOver) return 0.4;
    return 0;
}

void Level_Multiplayer::goFimDaFaseAfterResult() {
    if (myResult == 0 || ended_) return;
    if (!(GameLogic::getGameTime() - timeOfResult_ > DT())) return;
    // Set before anything is charged or reported, so later frames return at the top and the energy
    // point is taken once.
    ended_ = true;
    if (!hasPlayerMoved()) GameAnalytics::sendEvent("MULTIPLAYER - Jogador terminou partida sem se mover para os lados.");
    SoundManager::stopSoundSteps();
    if (myResult == kResultTimeOver) {
        const int32_t l = lead();
        // Time over is only an interim code; it is resolved by the lead here, before the result is
        // passed on.
        myResult = l > 0 ? kResultVictory : l == 0 ? kResultDraw : kResultDefeat;
    }
    RecordsManager& record = RecordsManager::sharedRecordsManager();
    // Every ended duel costs a point. Without the network time the refill clock starts on the
    // device's clock plus the last offset known (none: the device's clock alone); the refill
    // itself waits for the network time.
    if (record.energy() > 0) {
        // The refill clock is stamped only when the energy was full. Below the maximum a refill is
        // already being timed, and a new stamp would throw away the time waited so far.
        if (record.energy() >= DuelEnergy::kMax) {
            if (!W::getNtpOffset_retrieved())
                QM_LOG_INFO("duel: the network time is not known; the energy refill starts on this device's clock");
            record.setFirst_energy_used_time(Clock::shared().now() + W::getNtpOffset());
        }
        record.setEnergy(record.energy() - 1);
        record.save();
        energySpent_ = true;
    }
    GameLogic::fimDaFase(myResult);
    QM_LOG_INFO("duel: over with result %d, the records saved", myResult);
}

// Adds this duel's totals to the lifetime ones, so a second call for the same duel would count and
// pay everything twice.
void Level_Multiplayer::saveRecords() {
    RecordsManager& record = RecordsManager::sharedRecordsManager();
    if (const PlayerRecord* own = playerRecord(localPlayerID())) {
        record.setMultiplayer_deaths(record.multiplayer_deaths() + own->deaths);
        record.setMultiplayer_kills(record.multiplayer_kills() + own->kills);
    }
    // The rewards are multiples of this whole number. With a base of 25 a win pays 75, a draw 25
    // and a defeat 75 / 10, cut to 7; with a base of 3 a defeat pays 0.
    const int32_t base = int32_t(W::priceFactorAt(W::gearPriceFactorIndex()));
    const int32_t before = record.buck();
    switch (myResult) {
        case kResultVictory:
        case kResultFriendResigned:
            record.setMultiplayer_wins(record.multiplayer_wins() + 1);
            record.setBuck(record.buck() + 3 * base);
            break;
        case kResultDraw:
            record.setMultiplayer_draws(record.multiplayer_draws() + 1);
            record.setBuck(record.buck() + base);
            break;
        case kResultDefeat:
        case kResultPlayerResigned:
            record.setMultiplayer_defeats(record.multiplayer_defeats() + 1);
            record.setBuck(record.buck() + (3 * base) / 10);
            break;
        // The away and disconnect codes change neither the win, draw and defeat counts nor the
        // bucks, though kills and deaths were already added above.
        default: break;
    }
    multiplayerRewardInBucks_ = record.buck() - before;
    record.save();
}

// ---- the provisional result ----------------------------------------------------------------------

void Level_Multiplayer::processPendingMatch() {
    if (!isMatchTimeEnoughToValidateResult() || ended_) return;
    const int32_t l = lead();
    const std::string res = l > 0 ? "victory" : l < 0 ? "defeat" : "draw";
    // Ranking requests and a save follow only when the standing changes, not on every frame.
    if (pendingResult() == res) return;
    pendingResult() = res;
    const std::string local = localPlayerID();
    const std::string opponent = getMultiplayerFriendAlias();
    // Without a ranking record: the trophies the result screen will use (a lobby bot's own, else 0).
    const int32_t fallbackScore = isPlayingWithReccomendedBot_ ? botTrophies_ : 0;
    // Copied into a local because the callbacks capture by value. With writePendingMatch being
    // static they need nothing from this level, even if they run after it is gone.
    const double matchStart = duelStartWallClock_;
    SingletonRankingManager& ranking = SingletonRankingManager::getInstance();
    ranking.requestPlayerWithGameCenterIDCachedWithCompletionHandler(
        local, true, [=](const std::optional<Value>& player, const std::optional<std::string>&) {
            RecordsManager& record = RecordsManager::sharedRecordsManager();
            const int64_t playerTrophies =
                player && player->isDictionary() ? (*player)["score"].asInt(record.multiplayer_trophies())
                                                 : record.multiplayer_trophies();
            SingletonRankingManager::getInstance().requestFriendWithGameCenterIDCachedWithCompletionHandler(
                std::nullopt, true, [=](const std::optional<Value>& other, const std::optional<std::string>&) {
                    const bool known = other && other->isDictionary();
                    // The ranking's id is preferred; a missing record or an empty id falls back to
                    // this duel's key for the opponent.
                    const std::string friendID =
                        known && !(*other)["game_center_id"].asString().empty() ? (*other)["game_center_id"].asString()
                                                                               : opponent;
                    const int64_t friendScore = known ? (*other)["score"].asInt(fallbackScore) : fallbackScore;
                    writePendingMatch(local, friendID, friendScore, playerTrophies, matchStart);
                });
        });
}

void Level_Multiplayer::writePendingMatch(const std::string& local, const std::string& friendID, int64_t friendScore,
                                          int64_t playerTrophies, double matchStart) {
    // Read when the callback runs, not when the request was made: if the lead changed meanwhile
    // the newest result is written, and after a reset nothing is.
    const std::optional<std::string>& result = pendingResult();
    if (!result) return;
    RecordsManager& record = RecordsManager::sharedRecordsManager();
    Value::Array& pending = record.multiplayer_pending_matchs();
    bool found = false;
    for (Value& entry : pending) {
        if (!entry.isDictionary()) continue;  // a damaged entry is left as it is
        if (entry["playerID"].asString() != local || entry["friendID"].asString() != friendID) continue;
        // The exact comparison of doubles works because every write of one duel passes the same
        // stored start time; recomputing it would add a second entry.
        if (entry["matchStart"].asDouble() != matchStart) continue;  // another duel's, still unsettled
        // Only the result is updated; the scores and trophies stay as they were when the entry was
        // first written.
        entry["result"] = *result;
        found = true;
    }
    if (!found)
        pending.push_back(Value::Dictionary{{"friendID", friendID},
                                            {"friendScore", friendScore},
                                            {"playerID", local},
                                            {"playerTrophies", playerTrophies},
                                            {"result", *result},
                                            {"matchStart", matchStart}});
    record.save();
}

}  // namespace qm
