// The lobby's challenges: challenging an offered opponent (a real player through the
// lobby's matchmaker, a bot acted out locally with the same panels and delays), being
// challenged, the answers and withdrawals, the agreed challenge's match in the token's
// player group with the gear comparison, and the hand-over to the duel.
#include <algorithm>
#include <cstdio>
#include <limits>

#include "core/Log.h"
#include "core/NotificationCenter.h"
#include "game/multiplayer/DelegateMultiplayerMatch.h"
#include "game/multiplayer/SingletonGameCenter.h"
#include "game/multiplayer/SingletonRankingManager.h"
#include "game/records/RecordsManager.h"
#include "game/screens/duel/ProfileViewController.h"
#include "game/support/RandomHelper.h"
#include "game/support/SoundManager.h"
#include "game/support/Utils.h"
#include "libs/analytics/GameAnalytics.h"
#include "libs/chat/LarkChatManager.h"
#include "platform/GameCenter.h"
#include "platform/Platform.h"
#include "ui/Button.h"
#include "ui/ImageAsset.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NotificationBannerView.h"
#include "ui/ViewAnimation.h"

namespace qm {

namespace {

constexpr const char* kGenericPicture = "Avatar_generico.png";
// One event serves both kinds of challenge; inviteRealPlayer sends it with "partida com bot" set
// to NO, invitePlayerBot with YES.
constexpr const char* kChallengedEvent = "MULTIPLAYER_RECCOMENDED - Jogador desafiou adversario sugerido.";

RecordsManager& record() { return RecordsManager::sharedRecordsManager(); }

void sound(const char* name) { SoundManager::playSoundFileFormatInLoop(name, "wav", false); }

// The longest long long takes 20 characters with its sign, so 32 bytes hold any value and the
// terminator.
std::string number(long long value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%lld", value);
    return buffer;
}

// Outside names are arguments, never formats.
std::string withName(const char* before, const std::string& name, const char* after) {
    return std::string(before) + name + after;
}

// The trophies of a ranking record, or none when it has no whole "score".
std::optional<int32_t> scoreOf(const Value& player) {
    const Value& score = player["score"];
    if (!score.isInteger()) return std::nullopt;
    // The clamp runs on the 64-bit value before the narrowing cast: -5 becomes 0 and 3000000000
    // becomes 2147483647 instead of wrapping round to a negative count.
    return int32_t(std::clamp<int64_t>(score.asInt(), 0, std::numeric_limits<int32_t>::max()));
}

// Accepts a null panel, so callers can clear panels whether or not they have been created.
void remove(const std::shared_ptr<View>& panel) {
    if (panel) panel->removeFromSuperview();
}

// Changes the width alone and keeps the origin. Negative widths become 0, which matters because
// comparisonBarWidth turns negative for values above twice the maximum.
void setWidth(View& view, double width) {
    Rect frame = view.frame();
    frame.size.width = float(std::max(0.0, width));
    view.setFrame(frame);
}

// Level sums and their scale per compared stat, as the player's own values are made.
struct Comparison {
    // Plain function pointers: the lambdas in comparison() capture nothing, so they convert to
    // this type, and the levels are read when called, not when the Comparison is built.
    int (*levels)();
    float factor;
};

int level(int item) { return ProfileViewController::itemLevel(item); }

// Stats fed by one item divide by 32 and those fed by two items divide by 64, so both scales
// agree: one item at level 16 gives 16/32 = 0.5, and two items at level 16 give 32/64 = 0.5. A
// stat not listed gets 0 levels and factor 0, hence the value 0.
Comparison comparison(ProfileViewController::Stat stat) {
    using P = ProfileViewController;
    switch (stat) {
        case P::Zoom: return {[] { return level(2); }, 1.0f / 32};
        case P::Movement: return {[] { return level(1); }, 1.0f / 32};
        case P::Armor: return {[] { return level(4) + level(7); }, 1.0f / 64};
        case P::Firepower: return {[] { return level(8); }, 1.0f / 32};
        case P::Precision: return {[] { return level(3) + level(6); }, 1.0f / 64};
        case P::Toughness: return {[] { return level(9); }, 1.0f / 32};
        default: return {[] { return 0; }, 0.0f};
    }
}

// Scales in float, multiplies by the maximum in double, then cuts the fraction off instead of
// rounding. With 10 levels, factor 1/32 and a maximum of 100: 0.3125 * 100 = 31.25, which gives
// 31. Opponent values have to be worked out in the same way as the player's own, or equal levels
// could show different numbers.
int statOfLevels(int levels, float factor, int maximum) {
    const float product = float(levels) * factor;
    return int(double(product) * maximum);
}

}  // namespace

// ---- the matchmaker -------------------------------------------------------------------

void ProfileViewController::setChatManager(LarkChatManager* chat) {
    // The observers are registered against the current matchmaker's address, so they come off
    // before it is destroyed and go back on for its successor. While the view is not loaded no
    // matchmaker is made; the last call then registers nothing and leaves observingChallenges_
    // false, so observing has to be asked for again later.
    const bool observing = observingChallenges_;
    observeChallengeNotifications(false);
    chat_ = chat;
    friendMatchMaker_.reset();
    if (isViewLoaded()) {
        friendMatchMaker_ = chat_ ? std::make_unique<FriendMatchMaker>(this, FriendMatchMakerParentKind::Lobby, *chat_)
                                  : std::make_unique<FriendMatchMaker>(this, FriendMatchMakerParentKind::Lobby);
    }
    if (observing) observeChallengeNotifications(true);
}

void ProfileViewController::observeChallengeNotifications(bool observe) {
    NotificationCenter& center = NotificationCenter::defaultCenter();
    const void* owner = &observingChallenges_;  // this block's own observers
    // Removing first makes repeated calls harmless: a second call with true replaces the four
    // observers instead of doubling them, which would handle each message twice.
    center.removeObserver(owner);
    observingChallenges_ = false;
    if (!observe || !friendMatchMaker_) return;
    observingChallenges_ = true;
    // Ties the observers to this matchmaker's address. Whoever replaces friendMatchMaker_ has to
    // register them again, as setChatManager does.
    const FriendMatchMaker* maker = friendMatchMaker_.get();
    auto name = [](const char* plain) { return FriendMatchMaker::notificationName(plain, MatchForm::Reccomended); };
    center.addObserver(owner, name("receivedMatchInvitation"), [this](const Notification& n) { receivedMatchInvite(n); },
                       maker);
    center.addObserver(owner, name("receivedMatchAccept"), [this](const Notification& n) { receivedMatchAccept(n); }, maker);
    center.addObserver(owner, name("receivedMatchCancel"), [this](const Notification& n) { receivedMatchCancel(n); }, maker);
    center.addObserver(owner, name("receivedMatchReject"), [this](const Notification& n) { receivedMatchReject(n); }, maker);
}

// ---- panels ------------------------------------------------------------------------------

void ProfileViewController::layOver(const std::shared_ptr<View>& panel) {
    // Puts a panel over the whole screen as the topmost child of the lobby's view. The alpha is
    // left alone, so a panel that should fade in must set it beforehand.
    if (!panel) return;
    const auto& root = view();
    panel->setFrame(Rect{0, 0, Utils::getScreenWidth(), Utils::getScreenHeight()});
    panel->setHidden(false);
    root->addSubview(panel);
    root->bringSubviewToFront(panel.get());
}

// Pass true when the names are not known yet, as for a real opponent whose record is still
// loading; the bot's path passes false because updatePlayersStats writes both names straight
// afterwards. Calling view() first gets the view loaded before its widgets are dereferenced.
void ProfileViewController::showMatchStartingPanel(bool emptyNames) {
    view();
    buttonBackMatchStarting->setEnabled(true);
    imageViewMatchStartingFriend->setImage(ImageAsset::named(kGenericPicture));
    // A photo of zero width counts as no photo, and the generic picture is used in its place.
    const auto photo = SingletonGameCenter::getInstance().getPlayerPhoto();
    imageViewMatchStartingPlayer->setImage(photo && photo->width > 0 ? ImageAsset::fromImage(*photo, "player photo")
                                                                      : ImageAsset::named(kGenericPicture));
    labelMatchStarting->setText("Challenge accepted!");
    // Made transparent before it is laid over the lobby, so that the fade below starts from
    // nothing and the panel does not flash at full strength.
    viewMatchStarting->setAlpha(0);
    layOver(viewMatchStarting);
    if (emptyNames) {
        labelChallengePlayerAlias->setText("");
        labelChallengeFriendAlias->setText("");
    }
    sound("loading_8");
    ViewAnimation::animate(0.3, [panel = viewMatchStarting.get()] { panel->setAlpha(1); });
}

// Covers the wait for an answer, the pause after a refusal and the bot's two delays. The timers of
// an agreed match (matchErrorTimer_, connectionErrorTimer_, startGameTimer_) are not among them;
// handleMatchConnectionError stops those.
void ProfileViewController::cancelChallengeTimers() {
    for (TimerId* timer : {&answerTimeoutTimer_, &backAfterRejectionTimer_, &acceptedBotTimer_, &startBotTimer_})
        cancelTimer(*timer);
}

// Stops a bot's acted-out answer and start, and nothing more: active_ and the timers of a real
// challenge stay as they are. The ways back to the room call it before connectToRoom, so a bot
// cannot accept after the player has left its panel.
void ProfileViewController::deactivate() {
    cancelTimer(acceptedBotTimer_);
    cancelTimer(startBotTimer_);
}

// The panel is null if the view was never loaded, hence the test.
void ProfileViewController::viewDidDisappear(bool) {
    if (viewMatchStarting) viewMatchStarting->removeFromSuperview();
}

// ---- challenging an offered opponent -----------------------------------------------------

void ProfileViewController::resetBot() {
    // -1 marks trophies and difficulty as unset, since 0 is a valid value for both.
    botAlias.clear();
    botGCid.clear();
    botFBid.clear();
    botTrophy = -1;
    botDif = -1;
}

void ProfileViewController::inviteRealPlayer() {
    view();
    GameAnalytics::sendEventWithParameters(
        kChallengedEvent, Value(Value::Dictionary{{"partida com bot", Value("NO")}, {"dificuldade", Value(int64_t(opponentDif))}}));
    resetBot();
    // Raised when a challenge is sent and also by challengeAccept; handleMatchReject does not
    // touch it.
    ++rejectionsCounter;
    matchGamecenterFriendID = chatIdForGameCenterId(opponentGCid);
    // Set before the invitation goes out, because handleMatchReject and timeoutInviteRealPlayer do
    // nothing in any other state.
    matchState_ = MatchStateWaitingAnswer;
    if (friendMatchMaker_)
        friendMatchMaker_->sendMatchReccomendedInvitationToWithMessage(
            matchGamecenterFriendID, withName("", record().multiplayer_alias(), " wants to play now!"));
    imageViewWaitingChallengedFriendAnswer->setImage(ImageAsset::named(kGenericPicture));
    labelWaitingChallengedFriendAnswer->setText(withName("Waiting for ", opponentAlias, "..."));
    layOver(viewWaitingChallengedFriendAnswer);
    cancelTimer(answerTimeoutTimer_);
    answerTimeoutTimer_ = RunLoop::main().after(kAnswerTimeout, [this] {
        // The timer has fired, so its id is forgotten before the handler runs; otherwise the
        // cancelTimer calls further on would be given a spent id. The other timers here follow the
        // same pattern.
        answerTimeoutTimer_ = 0;
        timeoutInviteRealPlayer();
    });
}

// Silence ends like a refusal: the invitation is withdrawn and handleMatchReject shows the
// "declined" text. The state must still be MatchStateWaitingAnswer at that call, or it would
// return at once and leave the waiting panel up.
void ProfileViewController::timeoutInviteRealPlayer() {
    if (matchState_ != MatchStateWaitingAnswer) return;
    QM_LOG_INFO("Lobby: no answer to the challenge in %.0f s; withdrawn", kAnswerTimeout);
    if (friendMatchMaker_) friendMatchMaker_->cancelInviteReccomended();
    handleMatchReject();
}

// The waiting panel stays up with the refusal on it for kBackAfterDecline seconds, and then
// goBackAfterRejection closes it. The state is already idle by then, so the invitation is not
// withdrawn a second time, and a repeated refusal is ignored.
void ProfileViewController::handleMatchReject() {
    if (matchState_ != MatchStateWaitingAnswer) return;
    view();
    labelWaitingChallengedFriendAnswer->setText(withName("", opponentAlias, " declined the challenge!"));
    matchGamecenterFriendID.clear();
    matchState_ = MatchStateIdle;
    sound("loading_8");
    cancelTimer(backAfterRejectionTimer_);
    cancelTimer(answerTimeoutTimer_);
    backAfterRejectionTimer_ = RunLoop::main().after(kBackAfterDecline, [this] {
        backAfterRejectionTimer_ = 0;
        goBackAfterRejection();
    });
}

// Reached in two states. After a refusal the state is idle and this just tidies up; from
// cancelChallenge the answer is still awaited, so the invitation is withdrawn too.
void ProfileViewController::goBackAfterRejection() {
    cancelTimer(backAfterRejectionTimer_);
    cancelTimer(answerTimeoutTimer_);
    if (matchState_ == MatchStateWaitingAnswer) {
        matchState_ = MatchStateIdle;
        if (friendMatchMaker_) friendMatchMaker_->cancelInviteReccomended();
    }
    remove(viewWaitingChallengedFriendAnswer);
    sound("loading_2");
    // A bot's challenge uses the same waiting panel without entering MatchStateWaitingAnswer, so
    // this call is what ends its pretended wait.
    deactivate();
    connectToRoom();
}

void ProfileViewController::cancelChallenge() {
    // Only an own challenge still waiting for its answer is abandoned: the matchmaker keeps
    // settled invitations, and going offline must not bring a lobby off screen back to the room.
    if (matchState_ != MatchStateWaitingAnswer) {
        QM_LOG_INFO("Lobby: the chat goes offline with no challenge of ours waiting");
        return;
    }
    goBackAfterRejection();
}

// ---- being challenged ------------------------------------------------------------------------

void ProfileViewController::receivedMatchInvite(const Notification& note) {
    // The creator's chat id is the sole handle for answering a challenge, so one that lacks it can
    // be neither accepted nor declined.
    const std::string creator = note.userInfo["invitation"]["creator"].asString();
    if (creator.empty()) {
        QM_LOG_WARN("Lobby: a challenge without its challenger; ignored");
        return;
    }
    handleMatchInvite(creator);
    if (!active_)
        NotificationBannerView::showBanner("You have just been challenged", "Check it out!",
                                           ImageAsset::named(kGenericPicture), 4.0);
}

// One challenge at a time: while another is open, or an own one awaits its answer, the newcomer is
// declined at once and the current one goes on undisturbed.
void ProfileViewController::handleMatchInvite(const std::string& creator) {
    if (matchState_ == MatchStateChallenged || matchState_ == MatchStateWaitingAnswer) {
        QM_LOG_INFO("Lobby: busy with a challenge; %s is declined", excerpt(creator).c_str());
        if (friendMatchMaker_) friendMatchMaker_->rejectReccomendedRequestFrom(creator);
        return;
    }
    view();
    // The room is left while the challenge is open; challengeDecline and handleMatchCancel return
    // to it through connectToRoom.
    leaveRoom();
    matchGamecenterFriendID = creator;
    matchState_ = MatchStateChallenged;
    // Numbers this challenge so that late replies can be told apart. If the lookup starts as
    // generation 4 and the player declines, the counter becomes 5, and the reply carrying 4 is
    // dropped instead of filling the next challenger's panel.
    const uint64_t generation = ++challengeGeneration_;
    imageViewChallenge->setImage(ImageAsset::named(kGenericPicture));
    labelChallenge->setText("You have been challenged!");
    // Trophies and alias arrive later, if at all. The panel opens without them, and the challenge
    // can be answered while they are missing.
    imageViewInviteTrophy->setHidden(true);
    labelInviteAlias->setText("");
    labelInviteTrophy->setText("");
    // Expires with the controller. The callbacks test it before the generation because reading
    // challengeGeneration_ already goes through `this`, which may be gone.
    std::weak_ptr<bool> alive = alive_;
    SingletonRankingManager::getInstance().requestFriendWithGameCenterIDCachedWithCompletionHandler(
        "G:" + creator, false, [this, alive, generation](const std::optional<Value>& player, const std::optional<std::string>& error) {
            if (alive.expired() || generation != challengeGeneration_) return;
            if (error || !player) {
                QM_LOG_INFO("Lobby: the challenger's record did not come: %s", error ? excerpt(*error).c_str() : "none");
                return;
            }
            const auto score = scoreOf(*player);
            if (!score) {
                QM_LOG_WARN("Lobby: the challenger's record has no trophies");
                return;
            }
            imageViewInviteTrophy->setHidden(false);
            labelInviteTrophy->setText(number(*score));
            const auto& service = Platform::shared().gameCenter;
            const std::string id = (*player)["game_center_id"].asString();
            // Without a service or an id the panel keeps the trophies and simply shows no alias.
            if (!service || id.empty()) return;
            service->loadPlayers({id}, [this, alive, generation](const std::vector<GameCenterPlayer>& players,
                                                                 const std::optional<GameCenterError>& failed) {
                if (alive.expired() || generation != challengeGeneration_) return;
                if (failed || players.empty()) return;
                labelInviteAlias->setText(players.front().alias);
            });
        });
    remove(viewWaitingChallengedFriendAnswer);
    layOver(viewChallenge);
    sound("loading_8");
}

// The state stays MatchStateChallenged after accepting, so further challengers are still declined
// and a withdrawal is still noticed until startMatchWithFriendGamecenterIDWithToken moves it to
// MatchStateStarting. A second tap is stopped by the superview test, since the panel has been
// removed.
void ProfileViewController::challengeAccept(View*) {
    if (matchState_ != MatchStateChallenged || matchGamecenterFriendID.empty() || !viewChallenge ||
        !viewChallenge->superview()) {
        QM_LOG_INFO("Lobby: no challenge to accept");
        return;
    }
    GameAnalytics::sendEvent("MULTIPLAYER_RECCOMENDED - Jogador aceitou desafio de adversario sugerido.");
    if (friendMatchMaker_) friendMatchMaker_->acceptReccomendedRequestFrom(matchGamecenterFriendID);
    remove(viewChallenge);
    opponentIsBot = false;
    ++rejectionsCounter;
}

void ProfileViewController::challengeDecline(View*) {
    if (matchState_ != MatchStateChallenged || !viewChallenge || !viewChallenge->superview()) {
        QM_LOG_INFO("Lobby: no challenge to decline");
        return;
    }
    matchState_ = MatchStateIdle;
    if (friendMatchMaker_) friendMatchMaker_->rejectReccomendedRequestFrom(matchGamecenterFriendID);
    // Drops the record and alias lookups still under way for the declined challenger.
    ++challengeGeneration_;
    remove(viewChallenge);
    sound("loading_2");
    deactivate();
    connectToRoom();
}

// Heeds a withdrawal from the current challenger alone. If A's challenge is open and B, declined
// meanwhile, withdraws, the ids differ and A's panel stays.
void ProfileViewController::handleMatchCancel(const std::string& inviterId) {
    if (matchState_ != MatchStateChallenged || inviterId != matchGamecenterFriendID) return;
    QM_LOG_INFO("Lobby: the challenger withdrew");
    matchGamecenterFriendID.clear();
    matchState_ = MatchStateIdle;
    ++challengeGeneration_;
    remove(viewChallenge);
    sound("loading_8");
    deactivate();
    connectToRoom();
}

// ---- the agreed challenge --------------------------------------------------------------------

void ProfileViewController::startMatchWithFriendGamecenterIDWithToken(const std::string& chatId, uint32_t token) {
    // Set-up runs as a chain: the ranking record gives trophies and difficulty, the player lookup
    // gives alias and id, and then the search starts with the token. Each callback checks the
    // generation, so going back or a newer challenge breaks the chain at its next step.
    view();
    cancelTimer(answerTimeoutTimer_);
    cancelTimer(backAfterRejectionTimer_);
    matchState_ = MatchStateStarting;
    matchGamecenterFriendID = chatId;
    QM_LOG_INFO("Lobby: the challenge with %s is agreed; its match is searched in group %u", excerpt(chatId).c_str(), token);
    remove(viewWaitingChallengedFriendAnswer);
    remove(viewChallenge);
    // Raised before the lookups below, which also silences those begun by handleMatchInvite for
    // the panel just removed.
    const uint64_t generation = ++challengeGeneration_;
    showMatchStartingPanel(true);
    SingletonGameCenter& gameCenter = SingletonGameCenter::getInstance();
    if (matchListener_) gameCenter.setDelegate(matchListener_());
    // This shared_ptr shares ownership with the controller but points at its delegate base. It
    // requires the controller itself to be held by a shared_ptr; shared_from_this throws
    // otherwise.
    gameCenter.setViewDelegate(std::shared_ptr<DelegateMultiplayerViewController>(shared_from_this(), this));
    labelMatchStarting->setText("Loading friend data...");
    std::weak_ptr<bool> alive = alive_;
    // Common end for every failure in the chain: the message stays readable for 3 seconds, then
    // handleMatchConnectionError closes the panel and returns to the room.
    auto failed = [this](const char* what) {
        QM_LOG_WARN("Lobby: the agreed match could not be set up: %s", what);
        labelMatchStarting->setText("Connection error!");
        cancelTimer(matchErrorTimer_);
        matchErrorTimer_ = RunLoop::main().after(3.0, [this] {
            matchErrorTimer_ = 0;
            handleMatchConnectionError();
        });
    };
    SingletonRankingManager::getInstance().requestFriendWithGameCenterIDCachedWithCompletionHandler(
        "G:" + chatId, false,
        [this, alive, generation, token, failed](const std::optional<Value>& player, const std::optional<std::string>& error) {
            if (alive.expired() || generation != challengeGeneration_) return;
            const auto score = player && !error ? scoreOf(*player) : std::nullopt;
            // The temporary string behind c_str() lives until failed() returns, which is long
            // enough because `what` goes no further than the log line and is not captured by the
            // timer.
            if (!score) return failed(error ? excerpt(*error).c_str() : "the record has no trophies");
            opponentIsBot = false;
            opponentTrophy = *score;
            // Trophies and difficulty must be stored before updatePlayersStats, which derives the
            // opponent's values from opponentDif.
            opponentDif = getDifficultyFromNumberOfTrophies(*score);
            updatePlayersStats();
            // One 30 second limit spans both the player lookup and the search that follows. If
            // set-up fails sooner, handleMatchConnectionError cancels it.
            cancelTimer(connectionErrorTimer_);
            connectionErrorTimer_ = RunLoop::main().after(30.0, [this] {
                connectionErrorTimer_ = 0;
                connectionError(GameCenterError{});
            });
            labelMatchStarting->setText("Establishing connection...");
            const auto& service = Platform::shared().gameCenter;
            const std::string id = (*player)["game_center_id"].asString();
            const std::string fbID = (*player)["fb_uid"].asString();
            if (!service || id.empty()) return failed("no player to load");
            service->loadPlayers({id}, [this, alive, generation, token, fbID, failed](
                                           const std::vector<GameCenterPlayer>& players,
                                           const std::optional<GameCenterError>& loadError) {
                if (alive.expired() || generation != challengeGeneration_) return;
                if (loadError || players.empty()) return failed("the player did not load");
                opponentAlias = players.front().alias;
                opponentGCid = players.front().playerID;
                opponentFBid = fbID;
                labelMatchStarting->setText(withName("Starting match with ", opponentAlias, "..."));
                labelChallengePlayerAlias->setText(record().multiplayer_alias());
                labelChallengeFriendAlias->setText(opponentAlias);
                // Comes last, so the opponent's alias and ids are already stored when a match is
                // found.
                SingletonGameCenter::getInstance().findMatchForTier(token);
            });
        });
}

// Leaving by hand ends the search and then takes the same way out as a failed connection. A
// disabled button blocks it even when the method is called directly.
void ProfileViewController::goBackMatchStarting(View*) {
    if (buttonBackMatchStarting && !buttonBackMatchStarting->isEnabled()) return;
    SingletonGameCenter::getInstance().cancelFindMatch();
    handleMatchConnectionError();
    sound("loading_2");
}

void ProfileViewController::handleMatchConnectionError() {
    // A search still under way would otherwise find its match after the lobby came back and
    // start a duel nobody is waiting for.
    SingletonGameCenter& gameCenter = SingletonGameCenter::getInstance();
    if (gameCenter.isFindMatchTimerRunning()) gameCenter.cancelFindMatch();
    // Both counters move on: the first drops pending record and player lookups, the second stops
    // the comparison from animating its next row on a removed panel.
    ++challengeGeneration_;
    ++comparisonGeneration_;
    cancelTimer(matchErrorTimer_);
    cancelTimer(startGameTimer_);
    cancelTimer(connectionErrorTimer_);
    if (buttonBackMatchStarting) buttonBackMatchStarting->setEnabled(true);
    remove(viewMatchStarting);
    if (friendMatchMaker_ && !matchGamecenterFriendID.empty())
        friendMatchMaker_->removeInvitesWithPlayerID(matchGamecenterFriendID);
    // Needed for the bot's path too: going back during the delay before startMatchWithBot must
    // stop startBotTimer_, or the duel would start from the room.
    deactivate();
    connectToRoom();
}

// ---- a bot's challenge -------------------------------------------------------------------------

void ProfileViewController::invitePlayerBot() {
    // Follows inviteRealPlayer on screen, but sends nothing through the matchmaker and leaves
    // matchState_ alone; a random 3 to 8 seconds stands for the opponent's thinking time.
    // opponentIsBot is not set here, yet updatePlayersStats and startGame rely on it, so it has to
    // be true before the timer fires.
    view();
    QM_LOG_INFO("Lobby: challenging the bot %s (%d trophies, difficulty %d)", excerpt(botAlias).c_str(), botTrophy, botDif);
    GameAnalytics::sendEventWithParameters(
        kChallengedEvent, Value(Value::Dictionary{{"partida com bot", Value("YES")}, {"dificuldade", Value(int64_t(botDif))}}));
    imageViewWaitingChallengedFriendAnswer->setImage(ImageAsset::named(kGenericPicture));
    labelWaitingChallengedFriendAnswer->setText(withName("Waiting for ", botAlias, "..."));
    layOver(viewWaitingChallengedFriendAnswer);
    cancelTimer(acceptedBotTimer_);
    acceptedBotTimer_ = RunLoop::main().after(RandomHelper::randomFloatBetweenAnd(3.0f, 8.0f), [this] {
        acceptedBotTimer_ = 0;
        handleAcceptedBot();
    });
}

// The names need no blanking here, as updatePlayersStats fills them at once; the 2 to 4 seconds
// that follow leave time to see the comparison.
void ProfileViewController::handleAcceptedBot() {
    remove(viewWaitingChallengedFriendAnswer);
    showMatchStartingPanel(false);
    updatePlayersStats();
    cancelTimer(startBotTimer_);
    startBotTimer_ = RunLoop::main().after(RandomHelper::randomFloatBetweenAnd(2.0f, 4.0f), [this] {
        startBotTimer_ = 0;
        startMatchWithBot();
    });
}

// Both delegates have to be in place before setFriendAsBot, which is the call that reports the
// opponent to them.
void ProfileViewController::startMatchWithBot() {
    labelMatchStarting->setText(withName("Starting match with ", botAlias, "..."));
    SingletonGameCenter& gameCenter = SingletonGameCenter::getInstance();
    // The bot is reported to this lobby as its connected opponent, which then starts the duel.
    gameCenter.setViewDelegate(std::shared_ptr<DelegateMultiplayerViewController>(shared_from_this(), this));
    if (matchListener_) gameCenter.setDelegate(matchListener_());
    gameCenter.setFriendAsBot(botAlias);
}

// ---- the duel ------------------------------------------------------------------------------------

void ProfileViewController::startGame() {
    // For a bot the duel carries its alias, difficulty and trophies. For a real opponent LobbyDuel
    // keeps its defaults, and the settled invitations with that player are removed.
    GameAnalytics::sendEvent("MULTIPLAYER_GERAL - Jogador iniciou partida.");
    GameAnalytics::sendEventWithParameters(
        "MULTIPLAYER_RECCOMENDED - Jogador iniciou partida com adversario sugerido.",
        Value(Value::Dictionary{{"partida com bot", Value(opponentIsBot ? "YES" : "NO")}}));
    LobbyDuel duel;
    if (opponentIsBot) {
        duel.withBot = true;
        duel.botAlias = botAlias;
        duel.botLevel = botDif;
        duel.botTrophies = botTrophy;
    } else if (friendMatchMaker_ && !matchGamecenterFriendID.empty()) {
        friendMatchMaker_->removeInvitesWithPlayerID(matchGamecenterFriendID);
    }
    if (duelStarter_) duelStarter_(duel, this);
    else QM_LOG_WARN("Lobby: there is no game screen to start the duel on");
    // Against a bot active_ keeps its value. startGameHook_ runs after this, so it sees the flag
    // already updated.
    if (!opponentIsBot) active_ = false;
    if (startGameHook_) startGameHook_();
}

// ---- the gear comparison ---------------------------------------------------------------------------

double ProfileViewController::comparisonBarWidth(int value, int maximum) {
    // The curve x * (2 - x) lifts small values so that their bars stay visible: 10 of 100 fills
    // 19% of kBarWidth, 50 fills 75% and 100 fills all of it. Past the maximum it falls again, 120
    // of 100 giving 96%. A maximum of zero or less gives width 0 and avoids the division.
    if (maximum <= 0) return 0;
    const double x = double(value) / maximum;
    return kBarWidth * x * (2 - x);
}

// The opponent's gear is not read but derived from the player's own levels: d is the difficulty
// from 0 to 2, r a random shift from -2 to 2. With Zoom at level 10, d = 1 and r = -2, the sum is
// 10 - 2 + 2 - 1 = 9, or 9/32 of the maximum. Two-item stats skip the final -1. The floor of 1
// catches low gear: level 0, d = 0 and r = -2 would otherwise give -3.
int ProfileViewController::opponentStatValue(Stat stat, int32_t d, int32_t r) {
    const Comparison c = comparison(stat);
    const bool pair = stat == Armor || stat == Precision;
    const int levels = std::max(c.levels() + r + 2 * d - (pair ? 0 : 1), 1);
    return statOfLevels(levels, c.factor, statMaximum(stat));
}

// Writes the values for both sides, hides them and sets the bars to width 0, then lets
// animateComparison reveal them row by row. opponentIsBot decides whether the bot's fields or the
// opponent's are used.
void ProfileViewController::updatePlayersStats() {
    view();
    const RecordsManager& r = record();
    labelChallengePlayerAlias->setText(r.multiplayer_alias());
    labelChallengePlayerTrophy->setText(number(r.multiplayer_trophies()));
    int32_t d = 0;
    if (opponentIsBot) {
        labelChallengeFriendAlias->setText(botAlias);
        labelChallengeFriendTrophy->setText(number(botTrophy));
        d = botDif;
    } else {
        if (!opponentAlias.empty()) {
            labelChallengePlayerAlias->setText(r.multiplayer_alias());
            labelChallengeFriendAlias->setText(opponentAlias);
        } else {
            labelChallengePlayerAlias->setText("");
            labelChallengeFriendAlias->setText("");
        }
        labelChallengeFriendTrophy->setText(number(opponentTrophy));
        d = opponentDif;
    }
    if (d < 0 || d > 2) {
        QM_LOG_WARN("Lobby: opponent difficulty %d is not 0 to 2; compared as the nearest", d);
        // An unset difficulty of -1 is compared as 0, and 3 as 2.
        d = std::clamp(d, 0, 2);
    }
    for (Stat stat : kComparisonOrder) {
        const size_t s = size_t(stat);
        const int own = statValue(stat);
        // Drawn afresh for each stat and each call, so the same opponent can show different values
        // the next time.
        const int theirs = opponentStatValue(stat, d, RandomHelper::randomIntBetweenAnd(-2, 2));
        challengePointsPlayer[s]->setText(number(own));
        challengePointsFriend[s]->setText(number(theirs));
        challengePointsPlayer[s]->setAlpha(0);
        challengePointsFriend[s]->setAlpha(0);
        setWidth(*challengeRectPlayer[s], 0);
        setWidth(*challengeRectFriend[s], 0);
    }
    // Ends a chain of rows left over from an earlier call at its next completion, so that two
    // chains do not animate the same bars.
    ++comparisonGeneration_;
    animateComparison(0);
}

// Reveals one row and starts the next from its completion, until the row index passes the end of
// kComparisonOrder.
void ProfileViewController::animateComparison(size_t row) {
    if (row >= kComparisonOrder.size()) return;
    const Stat stat = kComparisonOrder[row];
    const size_t s = size_t(stat);
    const int maximum = statMaximum(stat);
    // The numbers are read back from the labels because the random shift is not stored elsewhere;
    // working the value out again could give a bar that disagrees with its number.
    auto value = [](const std::shared_ptr<Label>& label) { return std::atoi(label->text().c_str()); };
    const double own = comparisonBarWidth(value(challengePointsPlayer[s]), maximum);
    const double theirs = comparisonBarWidth(value(challengePointsFriend[s]), maximum);
    const uint64_t generation = comparisonGeneration_;
    std::weak_ptr<bool> alive = alive_;
    ViewAnimation::animate(
        kStatAnimation,
        [this, s, own, theirs] {
            challengePointsPlayer[s]->setAlpha(1);
            challengePointsFriend[s]->setAlpha(1);
            setWidth(*challengeRectPlayer[s], own);
            setWidth(*challengeRectFriend[s], theirs);
        },
        [this, alive, generation, row](bool) {
            // The completion's own flag is ignored; whether the next row runs depends on the
            // controller being alive and the comparison still being the current one.
            if (alive.expired() || generation != comparisonGeneration_) return;
            animateComparison(row + 1);
        });
}

}  // namespace qm
