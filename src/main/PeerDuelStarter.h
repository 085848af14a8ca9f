#pragma once
#include <memory>

#include "game/multiplayer/DelegateMultiplayerViewController.h"

namespace qm {

class GameViewController;
class ViewController;

// The screen listener of a `--peer` run, standing in for the find-match screen:
// once signed in it searches, and when the match starts it asks the game screen
// to start the duel against that opponent.
class PeerDuelStarter : public DelegateMultiplayerViewController {
public:
    PeerDuelStarter(std::shared_ptr<GameViewController> game, ViewController* parent);
    // Makes the game screen the match listener, this the screen listener, and signs in.
    static std::shared_ptr<PeerDuelStarter> start(std::shared_ptr<GameViewController> game, ViewController* parent);

    void connectionSuccess() override;
    void connectionError(const GameCenterError& error) override;
    void loginSuccessful() override;
    void matchStarted() override;
    void playerConnected(const std::string& alias) override;

private:
    std::weak_ptr<GameViewController> game_;
    ViewController* parent_;
    bool started_ = false;
};

}  // namespace qm
