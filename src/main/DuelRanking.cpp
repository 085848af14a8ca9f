/*
 * Fetches the player's trophies into the saved records and requests the opponent's record, doing
 * nothing while no ranking address is set. The look-up needs a player id, so one entry point signs
 * in first and waits for both answers, while the others return without waiting.
 */
#include "main/DuelRanking.h"

#include <memory>

#include "core/Log.h"
#include "core/RunLoop.h"
#include "core/Settings.h"
#include "game/multiplayer/MultiplayerRatingManager.h"
#include "game/multiplayer/SingletonGameCenter.h"
#include "game/multiplayer/SingletonRankingManager.h"
#include "game/records/RecordsManager.h"
#include "platform/GameCenter.h"
#include "platform/Platform.h"

namespace qm::DuelRanking {

bool enabled() { return !Settings::shared().getString("ranking.baseUrl").empty(); }

namespace {

// The look-up; `done` turns true when it has answered either way.
void lookUp(std::shared_ptr<bool> done) {
    // These early returns leave `done` untouched, so a caller that waits on it must first make
    // sure that an id exists.
    if (!enabled()) return;
    const auto id = SingletonGameCenter::getInstance().getPlayerID();
    if (!id) return;
    MultiplayerRatingManager::updateRatingUsingPendingMatchsForPlayerWithGameCenterIDWithCompletionHandler(
        *id, [done](int rating, const std::optional<std::string>& error) {
            // Set before the error check, so a failed look-up ends the wait too; the stored
            // trophies then stay as they were.
            if (done) *done = true;
            if (error) {
                QM_LOG_WARN("ranking: the player's trophies are not known (%s)", excerpt(*error).c_str());
                return;
            }
            RecordsManager& record = RecordsManager::sharedRecordsManager();
            record.setMultiplayer_trophies(rating);
            record.save();
            QM_LOG_INFO("ranking: the player has %d trophies", rating);
        });
}

}  // namespace

void lookUpPlayer() { lookUp(nullptr); }

void signInAndLookUpPlayer() {
    if (!enabled()) return;
    std::shared_ptr<GameCenter> service = Platform::shared().gameCenter;
    if (!service) return;
    // The flag is shared with the callback because the wait can give up first, and a late answer
    // must still find it alive.
    auto done = std::make_shared<bool>(false);
    service->authenticateLocalPlayer([done](const std::optional<GameCenterError>& error) {
        if (error) QM_LOG_WARN("Game Center: sign-in failed: %s (%d)", error->domain.c_str(), error->code);
        *done = true;
    });
    RunLoop::main().runUntil([done] { return *done; }, 5);
    // The id decides, not the flag: after a failed or unfinished sign-in lookUp() would return
    // without setting `answered`, and the second wait would run to its limit for nothing.
    if (!SingletonGameCenter::getInstance().getPlayerID()) return;
    auto answered = std::make_shared<bool>(false);
    lookUp(answered);
    RunLoop::main().runUntil([answered] { return *answered; }, 5);
}

void lookUpOpponent() {
    if (!enabled()) return;
    const auto id = SingletonGameCenter::getInstance().getFriendID();
    if (!id) return;
    SingletonRankingManager::getInstance().requestFriendWithGameCenterIDCachedWithCompletionHandler(
        *id, false, [](const std::optional<Value>& record, const std::optional<std::string>& error) {
            // The record is not used here; only its absence is logged, with an empty reason if no
            // error came along.
            if (!record) QM_LOG_WARN("ranking: the opponent's trophies are not known (%s)", excerpt(error.value_or("")).c_str());
        });
}

}  // namespace qm::DuelRanking
