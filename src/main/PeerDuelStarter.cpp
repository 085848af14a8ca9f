#include "main/PeerDuelStarter.h"

#include "main/DuelRanking.h"
#include "core/Log.h"
#include "game/shell/GameViewController.h"
#include "game/multiplayer/SingletonGameCenter.h"

namespace qm {

PeerDuelStarter::PeerDuelStarter(std::shared_ptr<GameViewController> game, ViewController* parent)
    : game_(game), parent_(parent) {}

std::shared_ptr<PeerDuelStarter> PeerDuelStarter::start(std::shared_ptr<GameViewController> game,
                                                        ViewController* parent) {
    auto starter = std::make_shared<PeerDuelStarter>(game, parent);
    SingletonGameCenter& gc = SingletonGameCenter::getInstance();
    gc.setDelegate(game);
    gc.setViewDelegate(starter);
    gc.authenticateLocalUser();
    return starter;
}

void PeerDuelStarter::loginSuccessful() {
    DuelRanking::lookUpPlayer();
    SingletonGameCenter::getInstance().findMatchForTier(0);
}

void PeerDuelStarter::connectionSuccess() { QM_LOG_INFO("duel: the peer is there"); }

void PeerDuelStarter::connectionError(const GameCenterError& error) {
    QM_LOG_WARN("duel: %s (%d)", error.domain.c_str(), error.code);
}

void PeerDuelStarter::playerConnected(const std::string& alias) {
    QM_LOG_INFO("duel: the opponent is \"%s\"", alias.c_str());
}

void PeerDuelStarter::matchStarted() {
    if (started_) return;
    started_ = true;
    DuelRanking::lookUpOpponent();
    if (auto game = game_.lock()) game->processMultiplayerGameWithBotAliasFromParent(std::nullopt, parent_);
}

}  // namespace qm
