/*
 * Computes rating changes after a duel and replays results still pending in the player record. The
 * replay fetches the player's score from the ranking service, applies each matching result to the
 * running rating, removes it from the record, saves, and then sends the final rating. It runs in
 * callbacks, so the outcome arrives only through the completion handler, which may be empty.
 */
#include "game/multiplayer/MultiplayerRatingManager.h"

#include <algorithm>
#include <cmath>

#include "core/Log.h"
#include "game/multiplayer/SingletonRankingManager.h"
#include "game/records/RecordsManager.h"

namespace qm {

// The gain grows or shrinks with the rating gap. With a linear setting of 30, an angular one of
// 0.05 and wide limits, 1000 beating 1200 wins 40, while 1200 beating 1000 wins 20.
float MultiplayerRatingManager::FA0B0(float a, float b) {
    const RecordsManager& record = RecordsManager::sharedRecordsManager();
    float x = record.multiplayer_ratingsystem_FABLinearCoefficient() +
              record.multiplayer_ratingsystem_FABAngularCoefficient() * (b - a);
    x = std::max(record.multiplayer_ratingsystem_FABMin(), x);
    // Applied after the minimum, so the maximum has the last word if the two settings cross.
    x = std::min(record.multiplayer_ratingsystem_FABMax(), x);
    return std::round(x);  // halves away from zero
}

float MultiplayerRatingManager::getRatingForPlayerWithCurrentRatingAfterMatchWithPlayerWithRatingWithResult(
    int current, int opponent, int result) {
    const float a = float(current), b = float(opponent);
    if (result == kVictory) return a + FA0B0(a, b);
    // The loser gives up what the winner gains, hence the swapped arguments, but does not drop
    // below 0.
    if (result == kDefeat) return std::max(0.0f, a - FA0B0(b, a));
    // Half the difference of the two possible gains: with 40 and 20 the lower-rated player gets 10
    // for a draw and the higher-rated one loses 10.
    return std::max(0.0f, a + std::round((FA0B0(a, b) - FA0B0(b, a)) * 0.5f));
}

void MultiplayerRatingManager::updateRatingUsingPendingMatchsForPlayerWithGameCenterIDWithCompletionHandler(
    const std::string& gameCenterID, RatingHandler completion) {
    SingletonRankingManager::getInstance().requestPlayerWithGameCenterIDCachedWithCompletionHandler(
        gameCenterID, true,
        [gameCenterID, completion](const std::optional<Value>& player, const std::optional<std::string>& error) {
            if (!player) {
                // The pending results have not been touched at this point, so a later call can
                // still replay them.
                if (completion) completion(-1, error ? error : std::string("no player record"));
                return;
            }
            const int start = int((*player)["score"].asInt());
            int rating = start;
            RecordsManager& record = RecordsManager::sharedRecordsManager();
            Value::Array& pending = record.multiplayer_pending_matchs();
            bool changed = false;
            // Walking backwards lets erase() remove an entry without shifting those still to be
            // visited.
            for (size_t i = pending.size(); i-- > 0;) {
                const Value& entry = pending[i];
                if (!entry.isDictionary()) {
                    QM_LOG_WARN("rating: pending duel %zu is no record of a duel; left as it is", i);
                    continue;
                }
                // An empty id matches nothing, so entries without a player id are not credited to
                // it.
                if (entry["playerID"].text() != gameCenterID || gameCenterID.empty()) continue;
                // A missing score reads as 0 and a result other than a draw or a defeat as a victory.
                const int opponent = int(entry["friendScore"].asInt());
                const std::string result = entry["result"].asString();
                const int code = result == "draw" ? kDraw : result == "defeat" ? kDefeat : kVictory;
                // Each duel starts from the rating the previous one left, so the order of replay
                // can change the total.
                rating = int(getRatingForPlayerWithCurrentRatingAfterMatchWithPlayerWithRatingWithResult(
                    rating, opponent, code));
                pending.erase(pending.begin() + long(i));
                changed = true;
            }
            // Gone from storage before anything is sent: each result counts at most once.
            if (changed) record.save();
            // True with nothing replayed, but also when gains and losses cancel out; there is no
            // new score to send then.
            if (rating == start) {
                if (completion) completion(start, std::nullopt);
                return;
            }
            SingletonRankingManager::getInstance().sendPlayerTrophiesWithCompletionHandler(
                rating, [rating, completion](const std::optional<std::string>& sendError) {
                    if (completion) completion(sendError ? -1 : rating, sendError);
                });
        });
}

}  // namespace qm
