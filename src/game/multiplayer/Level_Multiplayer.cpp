#include "game/multiplayer/Level_Multiplayer.h"

#include "core/Log.h"
#include "game/engine/GameLogic.h"
#include "game/engine/GameScreen.h"
#include "game/multiplayer/SingletonGameCenter.h"

namespace qm {

void Level_Multiplayer::handlePlayerResign() { setGameResult(kResultPlayerResigned); }

void Level_Multiplayer::handleDataFromPlayer(const Value&, const std::string&) {}

void Level_Multiplayer::showPlayersOnTheScoreLabels() {
    SingletonGameCenter& gc = SingletonGameCenter::getInstance();
    const std::string own = gc.getPlayerID().value_or("local");
    const std::string opponent = againstBot_ ? "bot" : gc.getFriendID().value_or("opponent");
    const std::string opponentAlias = againstBot_ ? botAlias_.value_or("") : gc.getFriendAlias().value_or("");
    GameScreen& screen = GameLogic::gameScreen();
    screen.updateMultiplayerLabelsWithPlayerDataForPlayer(Value::Dictionary{{"alias", "You"}, {"kills", 0}}, own);
    screen.updateMultiplayerLabelsWithPlayerDataForPlayer(Value::Dictionary{{"alias", opponentAlias}, {"kills", 0}},
                                                          opponent);
}

void Level_Multiplayer::handleStartMultiplayerWithBot(const std::optional<std::string>& alias) {
    againstBot_ = alias.has_value();
    botAlias_ = alias;
    botLevel_ = -1;
    showPlayersOnTheScoreLabels();
    QM_LOG_INFO("duel: %s in %s", alias ? ("against the bot " + *alias).c_str() : "against the opponent",
                className().c_str());
}

void Level_Multiplayer::handleStartMultiplayerWithReccomendedBotWithLevelAndTrophies(
    const std::optional<std::string>& alias, int botLevel, int botTrophies) {
    againstBot_ = true;
    botAlias_ = alias;
    botLevel_ = botLevel;
    botTrophies_ = botTrophies;
    showPlayersOnTheScoreLabels();
    QM_LOG_INFO("duel: against a lobby bot of level %d (%d trophies) in %s", botLevel, botTrophies,
                className().c_str());
}

}  // namespace qm
