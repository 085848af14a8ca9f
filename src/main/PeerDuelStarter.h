#pragma once
#include <memory>
#include <string>

#include "core/RunLoop.h"
#include "game/multiplayer/DelegateMultiplayerViewController.h"

namespace qm {

class Button;
class GameViewController;
class Label;
class View;
class ViewController;

// The screen listener of a `--peer` run, standing in for the find-match screen:
// once signed in it searches, and when the match starts it asks the game screen
// to start the duel against that opponent. Until then a waiting panel shows the
// peer's address, what became of the last attempt, and a cancel button. A match
// that drops or fails before its duel began is told on the panel and the search
// starts again; a peer that plays someone else is looked for again a little later.
// The panel stays up until the duel really starts: an opponent whose start messages
// do not follow its hello within kStartMessagesWithin is dropped and waited for again.
class PeerDuelStarter : public DelegateMultiplayerViewController,
                        public std::enable_shared_from_this<PeerDuelStarter> {
public:
    static constexpr double kRetryDelay = 2;      // after a dropped or failed match
    static constexpr double kBusyRetryDelay = 5;  // after the peer said it is in another match
    // From the opponent's hello to the duel's start; the setting "peer.startWithinSeconds" may say otherwise.
    static constexpr double kStartMessagesWithin = 5;
    static constexpr double kStartCheckInterval = 0.05;

    PeerDuelStarter(std::shared_ptr<GameViewController> game, ViewController* parent, std::string address);
    ~PeerDuelStarter() override;
    // Makes the game screen the match listener, this the screen listener, and signs in.
    static std::shared_ptr<PeerDuelStarter> start(std::shared_ptr<GameViewController> game, ViewController* parent,
                                                  const std::string& address);

    void connectionSuccess() override;
    void connectionError(const GameCenterError& error) override;
    void loginSuccessful() override;
    void matchStarted() override;
    void playerConnected(const std::string& alias) override;

    // The panel's cancel button: the wait ends, the panel goes.
    void cancel();
    bool isWaiting() const { return waiting_; }
    const std::string& status() const { return status_; }

private:
    void search();
    void watchStart();
    void dropSilentOpponent();
    void showPanel();
    void hidePanel();
    void setStatus(const std::string& text);

    std::weak_ptr<GameViewController> game_;
    ViewController* parent_;
    std::string address_;
    std::string status_;
    std::shared_ptr<View> panel_;
    std::shared_ptr<Label> statusLabel_;
    TimerId retry_ = 0;
    TimerId startWatch_ = 0;
    double startWithin_ = kStartMessagesWithin;
    double startedAt_ = 0;  // when the opponent's hello came (the run loop's monotonic clock)
    bool started_ = false;
    bool waiting_ = false;
    bool cancelled_ = false;
};

}  // namespace qm
