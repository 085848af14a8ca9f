#pragma once
#include <optional>
#include <string>

#include "game/engine/Level.h"

namespace qm {

// The two-player duel mission, the base of its five arenas. So far what the match
// glue and the pause overlay ask of it; the duel itself (spawns, movement, shots,
// results) comes with the duel level.
class Level_Multiplayer : public Level {
public:
    // The player resigned: a defeat.
    static constexpr int32_t kResultPlayerResigned = 24;

    bool isMultiplayer() const override { return true; }
    // Tells the opponent (with the duel's messages), then ends with kResultPlayerResigned.
    virtual void handlePlayerResign();

    // A packet of the opponent (its bytes as Data), or a message made here (no sender).
    // The duel level acts on its types; so far every packet is ignored.
    void handleDataFromPlayer(const Value& data, const std::string& playerID) override;

    // Who the opponent is: the find-match screen's bot (alias), or the real opponent (none).
    virtual void handleStartMultiplayerWithBot(const std::optional<std::string>& alias);
    // A lobby bot of this level (0 easier, 1 similar, 2 harder) and trophies.
    virtual void handleStartMultiplayerWithReccomendedBotWithLevelAndTrophies(const std::optional<std::string>& alias,
                                                                             int botLevel, int botTrophies);

    bool isAgainstBot() const { return againstBot_; }
    const std::optional<std::string>& botAlias() const { return botAlias_; }
    int botLevel() const { return botLevel_; }
    int botTrophies() const { return botTrophies_; }

private:
    // Both players on the game screen's score labels, with no kills yet.
    void showPlayersOnTheScoreLabels();

    bool againstBot_ = false;
    std::optional<std::string> botAlias_;
    int botLevel_ = -1;
    int botTrophies_ = 0;
};

}  // namespace qm
