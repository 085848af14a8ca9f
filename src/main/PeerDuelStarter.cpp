/*
 * Keeps the player waiting for a duel peer and repeats the match search until a duel begins or the
 * wait is cancelled. Sign-in leads to a search, and a match start leads to a polling watch that
 * either takes the panel down or drops the opponent and searches again. Connection errors come
 * back to the same search through a delayed retry. The flags for started, waiting and cancelled
 * decide which callbacks still count, and the two timers hold only weak pointers to the starter.
 */
#include "main/PeerDuelStarter.h"

#include <cctype>
#include <string>
#include <utility>

#include "main/DuelRanking.h"
#include "core/Clock.h"
#include "core/Log.h"
#include "core/Settings.h"
#include "game/multiplayer/MultiplayerRendezvous.h"
#include "game/multiplayer/SingletonGameCenter.h"
#include "game/shell/GameViewController.h"
#include "game/support/Utils.h"
#include "ui/Button.h"
#include "ui/Font.h"
#include "ui/Label.h"
#include "ui/View.h"
#include "ui/ViewController.h"

namespace qm {
namespace {

const Color kPanelColour{239 / 255.0f, 236 / 255.0f, 234 / 255.0f, 1};
const Color kInk{0.16f, 0.14f, 0.13f, 1};
const Color kButtonColour{0.55f, 0.16f, 0.12f, 1};

// The error's text as the start of a sentence.
std::string sentence(std::string text) {
    // std::toupper is undefined for negative values, so a char above 127 has to pass through
    // unsigned char first. "connection lost" becomes "Connection lost".
    if (!text.empty()) text[0] = char(std::toupper(static_cast<unsigned char>(text[0])));
    return text;
}

bool duelUnderWay() {
    return MultiplayerRendezvous::multiplayerGameProcessingState() == MultiplayerRendezvous::Started;
}

}  // namespace

// The game screen is held weakly, but the parent is a raw pointer and must outlive this object.
PeerDuelStarter::PeerDuelStarter(std::shared_ptr<GameViewController> game, ViewController* parent, std::string address)
    : game_(game), parent_(parent), address_(std::move(address)) {
    const double within = Settings::shared().getDouble("peer.startWithinSeconds", kStartMessagesWithin);
    // Zero or a negative setting keeps the default of 5 seconds; a setting of 12 allows 12.
    if (within > 0) startWithin_ = within;
}

PeerDuelStarter::~PeerDuelStarter() {
    // The repeating watch would otherwise go on ticking after the starter is gone, since its
    // callback merely returns when the weak pointer is empty.
    RunLoop::main().cancel(retry_);
    RunLoop::main().cancel(startWatch_);
    hidePanel();
}

std::shared_ptr<PeerDuelStarter> PeerDuelStarter::start(std::shared_ptr<GameViewController> game,
                                                        ViewController* parent, const std::string& address) {
    // Must be owned by a shared_ptr, because the timers and the cancel button take
    // weak_from_this().
    auto starter = std::make_shared<PeerDuelStarter>(game, parent, address);
    SingletonGameCenter& gc = SingletonGameCenter::getInstance();
    gc.setDelegate(game);
    gc.setViewDelegate(starter);
    // Set before signing in, since cancel() does nothing unless waiting_ is true. The listeners
    // and the panel are also in place by then, so even an immediate answer finds them.
    starter->waiting_ = true;
    starter->setStatus("Connecting...");
    starter->showPanel();
    gc.authenticateLocalUser();
    return starter;
}

void PeerDuelStarter::loginSuccessful() {
    DuelRanking::lookUpPlayer();
    setStatus("Not connected yet.");
    search();
}

void PeerDuelStarter::search() {
    retry_ = 0;
    // A caller that gives up on a started match has to clear started_ first, or no search happens.
    if (cancelled_ || started_) return;
    RunLoop::main().cancel(startWatch_);
    startWatch_ = 0;
    SingletonGameCenter& gc = SingletonGameCenter::getInstance();
    // What is left of an earlier match goes (it may still hold the address), and the game
    // screen listens to the next one.
    gc.endMatch();
    if (auto game = game_.lock()) gc.setDelegate(game);
    waiting_ = true;
    showPanel();
    gc.findMatchForTier(0);
}

void PeerDuelStarter::connectionSuccess() { QM_LOG_INFO("duel: the peer is there"); }

void PeerDuelStarter::connectionError(const GameCenterError& error) {
    QM_LOG_WARN("duel: %s (%d)", error.domain.c_str(), error.code);
    // After a cancel no retry may be armed.
    if (cancelled_ || duelUnderWay()) return;  // a duel under way ends by its own rules
    const bool busy = error.code == int(GameCenterErrorCode::Busy);
    // Without this the next matchStarted() would be ignored and search() would return early.
    started_ = false;
    RunLoop::main().cancel(startWatch_);
    startWatch_ = 0;
    if (busy)
        setStatus("The other player is in another match. Trying again...");
    else
        setStatus(sentence(error.domain) + ". Waiting again...");
    waiting_ = true;
    showPanel();
    // Errors in quick succession leave one pending search, timed from the latest error: 5 seconds
    // after a busy peer, 2 after anything else.
    RunLoop::main().cancel(retry_);
    std::weak_ptr<PeerDuelStarter> self = weak_from_this();
    retry_ = RunLoop::main().after(busy ? kBusyRetryDelay : kRetryDelay, [self] {
        if (auto starter = self.lock()) starter->search();
    });
}

void PeerDuelStarter::playerConnected(const std::string& alias) {
    QM_LOG_INFO("duel: the opponent is \"%s\"", alias.c_str());
}

// The opponent said its hello: the duel starts once its start messages follow. Until then the
// panel stays, and cancel with it.
void PeerDuelStarter::matchStarted() {
    // A repeated hello must not ask the game screen for a second duel or move the deadline.
    if (started_ || cancelled_) return;
    started_ = true;
    RunLoop::main().cancel(retry_);
    retry_ = 0;
    setStatus("The other player is here. Starting the duel...");
    startedAt_ = RunLoop::main().clock().monotonic();
    DuelRanking::lookUpOpponent();
    // If the game screen is gone nothing is asked to start, and the watch drops the opponent at
    // the deadline.
    if (auto game = game_.lock()) game->processMultiplayerGameWithBotAliasFromParent(std::nullopt, parent_);
    watchStart();
}

void PeerDuelStarter::watchStart() {
    RunLoop::main().cancel(startWatch_);
    std::weak_ptr<PeerDuelStarter> self = weak_from_this();
    startWatch_ = RunLoop::main().every(kStartCheckInterval, [self] {
        auto starter = self.lock();
        if (!starter || starter->cancelled_ || !starter->started_) return;
        // Checked before the deadline, so a duel found running on a late tick still counts. With
        // the default limit, a hello at 100.0 is dropped on the first tick past 105.0.
        if (duelUnderWay()) {
            RunLoop::main().cancel(starter->startWatch_);
            starter->startWatch_ = 0;
            // From here cancel() has no effect. started_ stays true, which keeps search() from
            // ending the running match.
            starter->waiting_ = false;
            starter->hidePanel();
        } else if (RunLoop::main().clock().monotonic() - starter->startedAt_ > starter->startWithin_) {
            starter->dropSilentOpponent();
        }
    });
}

// A hello and then nothing (or not the start of a duel): that connection is not the opponent
// we wait for, and it must not hold the address.
void PeerDuelStarter::dropSilentOpponent() {
    RunLoop::main().cancel(startWatch_);
    startWatch_ = 0;
    // Read before search(), which ends the match this id belongs to.
    const auto id = SingletonGameCenter::getInstance().getFriendID();
    QM_LOG_WARN("duel: the opponent %s sent no start messages within %g s of its hello; dropped",
                id ? id->c_str() : "(unknown)", startWithin_);
    started_ = false;
    setStatus("The other player did not start the duel. Waiting again...");
    search();
}

void PeerDuelStarter::cancel() {
    if (cancelled_ || !waiting_) return;
    // Never set back: a cancelled starter doesn't search again, and a new wait needs a new object.
    cancelled_ = true;
    waiting_ = false;
    RunLoop::main().cancel(retry_);
    retry_ = 0;
    RunLoop::main().cancel(startWatch_);
    startWatch_ = 0;
    started_ = false;
    SingletonGameCenter::getInstance().cancelFindMatch();
    hidePanel();
    QM_LOG_INFO("duel: stopped waiting for the peer at %s", address_.c_str());
}

void PeerDuelStarter::setStatus(const std::string& text) {
    // Logged on a change of text only, so repeated attempts with the same status don't fill the
    // log.
    if (text != status_) QM_LOG_INFO("duel: waiting for the peer at %s: %s", address_.c_str(), text.c_str());
    status_ = text;
    if (statusLabel_) statusLabel_->setText(status_);
}

// Our own panel over the title: the address waited for, the state of the wait, and cancel.
void PeerDuelStarter::showPanel() {
    // Repeated calls keep the existing panel. With no parent or no view, the wait goes on without
    // one.
    if (panel_ || !parent_) return;
    const std::shared_ptr<View>& root = parent_->view();
    if (!root) return;
    const Rect bounds = root->bounds();
    const float W = bounds.size.width, H = bounds.size.height, s = Utils::getScaleFactor();
    panel_ = std::make_shared<View>(Rect{{0, 0}, {W, H}});
    panel_->setOutletName("peerWaitingPanel");
    panel_->setBackgroundColor({0, 0, 0, 0.55f});
    // Every size is a fraction of the parent's view, while the frames below are relative to this
    // box. For a width of 1000 the box is 600 wide, and labels 540 wide starting at 30 leave equal
    // margins.
    auto box = std::make_shared<View>(Rect{{W * 0.2f, H * 0.25f}, {W * 0.6f, H * 0.5f}});
    box->setBackgroundColor(kPanelColour);
    panel_->addSubview(box);
    auto label = [&](const Rect& frame, float size) {
        auto l = std::make_shared<Label>(frame);
        l->setFont(Font::named("Arvo-Bold", size * s));
        l->setTextColor(kInk);
        l->setTextAlignment(TextAlignment::Center);
        l->setNumberOfLines(0);
        l->setAdjustsFontSizeToFitWidth(true);
        box->addSubview(l);
        return l;
    };
    auto title = label({{W * 0.03f, H * 0.03f}, {W * 0.54f, H * 0.1f}}, 28);
    title->setText("Waiting for the other player");
    auto address = label({{W * 0.03f, H * 0.13f}, {W * 0.54f, H * 0.08f}}, 24);
    address->setOutletName("peerWaitingAddress");
    address->setText(address_);
    statusLabel_ = label({{W * 0.03f, H * 0.21f}, {W * 0.54f, H * 0.1f}}, 18);
    statusLabel_->setOutletName("peerWaitingStatus");
    // Shows a status set while there was no panel, as start() does.
    statusLabel_->setText(status_);
    auto button = std::make_shared<Button>(Rect{{W * 0.2f, H * 0.35f}, {W * 0.2f, H * 0.11f}});
    button->setOutletName("buttonCancelPeerWait");
    button->setBackgroundColor(kButtonColour);
    button->setTitleForState("Cancel", ControlStateNormal);
    button->setTitleColorForState({1, 1, 1, 1}, ControlStateNormal);
    button->titleLabel()->setFont(Font::named("Arvo-Bold", 24 * s));
    // A shared pointer here would form a cycle: the starter owns the panel, which holds the button
    // and its handler.
    std::weak_ptr<PeerDuelStarter> self = weak_from_this();
    button->addTarget(this, [self](View*) {
        if (auto starter = self.lock()) starter->cancel();
    }, ControlEventTouchUpInside);
    box->addSubview(button);
    root->addSubview(panel_);
}

void PeerDuelStarter::hidePanel() {
    if (!panel_) return;
    QM_LOG_INFO("duel: the waiting panel goes");
    // The parent's view holds the panel too, so a reset alone would leave it on screen. Clearing
    // both pointers lets showPanel() build a new one and stops setStatus() from writing to the old
    // label.
    panel_->removeFromSuperview();
    panel_.reset();
    statusLabel_.reset();
}

}  // namespace qm
