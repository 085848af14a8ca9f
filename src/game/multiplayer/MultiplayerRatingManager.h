#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace qm {

// The trophies arithmetic of the two-player mode, in single precision, with the four
// settings of the player record read afresh on every call; and the replay of the duel
// results that never reached the ranking server.
class MultiplayerRatingManager {
public:
    static constexpr int kDefeat = 0;
    static constexpr int kDraw = 1;
    static constexpr int kVictory = 2;

    // What a player rated a wins by beating one rated b (and b loses): clamped, rounded half away from zero.
    static float FA0B0(float a, float b);
    // The new rating (a whole number, never negative after a defeat or a draw); result 2, 0, else a draw.
    static float getRatingForPlayerWithCurrentRatingAfterMatchWithPlayerWithRatingWithResult(int current, int opponent,
                                                                                           int result);
    // Replays this player's pending results from the last to the first against the server's
    // score and sends the new rating: (rating, none) or (-1, error).
    using RatingHandler = std::function<void(int rating, const std::optional<std::string>& error)>;
    static void updateRatingUsingPendingMatchsForPlayerWithGameCenterIDWithCompletionHandler(
        const std::string& gameCenterID, RatingHandler completion);
};

}  // namespace qm
