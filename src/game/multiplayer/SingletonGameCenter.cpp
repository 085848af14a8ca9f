/*
 * Takes a duel from sign-in through search, opponent connection and player look-up to its end.
 * findMatchForTier starts a timer and a search; the accepted match sends its events back here, and
 * once no further players are expected lookupPlayers fills playersDict_ and announces the start to
 * both listeners. The search, photo and look-up answers may come after the object or the attempt
 * they belong to is gone, so they check alive_, and where needed a timer id or a look-up
 * generation, before touching state. setFriendAsBot announces the same start with playersDict_
 * empty, which turns the send methods into no-ops.
 */
#include "game/multiplayer/SingletonGameCenter.h"

#include <utility>

#include "core/Log.h"
#include "game/multiplayer/DelegateMultiplayerMatch.h"
#include "game/multiplayer/DelegateMultiplayerViewController.h"
#include "game/multiplayer/MultiplayerRendezvous.h"
#include "game/support/Utils.h"
#include "platform/Platform.h"

namespace qm {
namespace {

constexpr const char* kMinimumSystemVersion = "4.1";

// The slot is a function-local static, so it exists from the first call on, and resetInstance can
// empty it without ending its life. The next getInstance then builds a new object.
std::unique_ptr<SingletonGameCenter>& instanceSlot() {
    static std::unique_ptr<SingletonGameCenter> instance;
    return instance;
}

GameCenterError noMatchFound() { return {SingletonGameCenter::kNoMatchFound, 1}; }

}  // namespace

// The size check is needed because substr throws when its start lies beyond the end, as it would
// for a one-character id. "G:" alone has size 2 and gives an empty string.
std::string chatIdForGameCenterId(const std::string& gameCenterId) {
    return gameCenterId.size() > 2 ? gameCenterId.substr(2) : std::string();
}

SingletonGameCenter& SingletonGameCenter::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) slot = std::make_unique<SingletonGameCenter>();
    return *slot;
}

void SingletonGameCenter::resetInstance() { instanceSlot().reset(); }

// Availability is decided once, here. When there is a service but the system is too old, service_
// stays set while gameCenterAvailable_ is false, so the two must be checked separately.
SingletonGameCenter::SingletonGameCenter() : service_(Platform::shared().gameCenter) {
    gameCenterAvailable_ = service_ && Utils::isSystemVersionAtLeast(kMinimumSystemVersion);
    if (gameCenterAvailable_)
        authenticationListener_ = service_->addAuthenticationChangeListener([this] { authenticationChanged(); });
}

// The authentication listener, the invite handler and the match all hold a plain pointer to this
// object and do no alive_ check, so they have to be detached before the members go.
SingletonGameCenter::~SingletonGameCenter() {
    *alive_ = false;
    cancelTimers();
    if (service_ && authenticationListener_) service_->removeAuthenticationChangeListener(authenticationListener_);
    if (service_) service_->setInviteHandler(nullptr);
    if (match_) match_->setListener(nullptr);
}

// ---- the local player -------------------------------------------------------

void SingletonGameCenter::authenticateLocalUser() {
    if (!gameCenterAvailable_) return;
    if (service_->isLocalPlayerAuthenticated()) {
        // The local copy of the shared pointer keeps the screen alive during the call, even if the
        // screen replaces viewDelegate_ from inside it. The other listener calls here use the same
        // pattern.
        if (auto screen = viewDelegate_) screen->loginSuccessful();
        return;
    }
    // alive_ is owned by this object alone, so the weak pointer expires with it. Callbacks must
    // test it before they use this.
    std::weak_ptr<bool> alive = alive_;
    service_->authenticateLocalPlayer([this, alive](const std::optional<GameCenterError>& error) {
        if (alive.expired()) return;
        if (error) {
            QM_LOG_WARN("Game Center: sign-in failed: %s (%d)", error->domain.c_str(), error->code);
            gameCenterDisabled_ = true;
            return;
        }
        gameCenterDisabled_ = false;
        // The screen hears of the login only after the photo request answers, so getPlayerPhoto
        // already has an image by then; a missing photo is replaced by the generic avatar.
        service_->loadPhoto(service_->localPlayerID(), [this, alive](std::optional<Image> photo) {
            if (alive.expired()) return;
            photoPlayer_ = photo ? std::make_shared<const Image>(std::move(*photo)) : genericAvatar();
            if (auto screen = viewDelegate_) screen->loginSuccessful();
        });
    });
}

bool SingletonGameCenter::isPlayerAuthenticated() const {
    // Availability implies a non-null service_, so the order of the two tests protects the call.
    return gameCenterAvailable_ && service_->isLocalPlayerAuthenticated();
}

std::optional<std::string> SingletonGameCenter::getPlayerID() const {
    if (!isPlayerAuthenticated()) return std::nullopt;
    return service_->localPlayerID();
}

std::optional<std::string> SingletonGameCenter::getFriendID() const {
    if (!playersDict_ || playersDict_->empty()) return std::nullopt;
    return playersDict_->begin()->second.playerID;
}

std::optional<std::string> SingletonGameCenter::getFriendAlias() const {
    if (!playersDict_ || playersDict_->empty()) return std::nullopt;
    return playersDict_->begin()->second.alias;
}

void SingletonGameCenter::authenticationChanged() {
    if (service_->isLocalPlayerAuthenticated()) {
        // Repeated notices while the player stays signed in stop here; the invite handler is
        // installed only on the change from signed out to signed in.
        if (userAuthenticated_) return;
        userAuthenticated_ = true;
        service_->setInviteHandler([this](const GameCenterInvite& invite, const std::vector<std::string>& players) {
            // The invite is stored before the listener is told, so the listener can read
            // hasPendingInvite and pendingPlayersToInvite from within inviteReceived.
            pendingInvite_ = invite;
            pendingPlayersToInvite_ = players;
            if (auto listener = delegate_) listener->inviteReceived();
        });
    } else {
        userAuthenticated_ = false;
    }
}

std::shared_ptr<const Image> SingletonGameCenter::genericAvatar() {
    if (!genericAvatar_) {
        std::optional<Image> image = Utils::getImageFromName(kGenericAvatar);
        // If the picture cannot be loaded an empty Image is cached instead, so callers get a
        // non-null pointer either way and the file is not tried again.
        genericAvatar_ = std::make_shared<const Image>(image ? std::move(*image) : Image{});
    }
    return genericAvatar_;
}

// ---- finding a match --------------------------------------------------------

void SingletonGameCenter::findMatchForTier(uint32_t tier) {
    if (!service_) {
        Log::once("GameCenter.none", LogLevel::Warning, "Game Center: no matchmaking service on this platform");
        reportConnectionError(noMatchFound());
        return;
    }
    MultiplayerRendezvous::reset();  // a new opponent: nothing of an earlier attempt counts
    GameCenterMatchRequest request;
    request.minPlayers = 2;
    request.maxPlayers = 2;
    // Tier 0 means no group: playerGroup is left unset instead of being sent as 0.
    if (tier != 0) request.playerGroup = tier;
    matchStarted_ = false;
    RunLoop::main().cancel(findMatchTimeoutTimer_);
    std::weak_ptr<bool> alive = alive_;
    findMatchTimeoutTimer_ = RunLoop::main().after(kFindMatchTimeout, [this, alive] {
        if (!alive.expired()) findMatchTimedOut();
    });
    // The timer id doubles as the identity of this search. If search A runs under timer 5 and is
    // cancelled, and search B starts timer 6, an answer to A still carries 5, differs from 6, and
    // its match is disconnected instead of replacing B's. The timer must therefore be started
    // before findMatch is called.
    const TimerId searchTimer = findMatchTimeoutTimer_;
    service_->findMatch(request, [this, alive, searchTimer](std::shared_ptr<GameCenterMatch> found,
                                                          const std::optional<GameCenterError>& error) {
        if (alive.expired()) {
            if (found) found->disconnect();
            return;
        }
        // The time-out fired, a cancel removed the timer, or a newer search owns it.
        if (findMatchTimeoutTimer_ == 0 || findMatchTimeoutTimer_ != searchTimer) {
            if (found) found->disconnect();
            reportConnectionError(noMatchFound());
            return;
        }
        RunLoop::main().cancel(findMatchTimeoutTimer_);
        findMatchTimeoutTimer_ = 0;
        if (error) {
            reportConnectionError(*error);
            return;
        }
        if (!found) {
            reportConnectionError(noMatchFound());
            return;
        }
        // Detaches this object from an earlier match before the new one takes its place, so that
        // late events of the old one have no listener here.
        dropMatch();
        match_ = std::move(found);
        match_->setListener(this);
        // With nobody left to wait for, the look-up starts at once. Otherwise the Connected event
        // starts it, and the timer below limits the wait to 30 seconds.
        if (!matchStarted_ && match_->expectedPlayerCount() == 0) {
            lookupPlayers();
            if (auto screen = viewDelegate_) screen->connectionSuccess();
            return;
        }
        RunLoop::main().cancel(opponentConnectionTimeoutTimer_);
        opponentConnectionTimeoutTimer_ = RunLoop::main().after(kOpponentConnectionTimeout, [this, alive] {
            if (!alive.expired()) opponentConnectionTimedOut();
        });
        if (auto screen = viewDelegate_) screen->connectionSuccess();
    });
}

// Clearing the id before cancelling matters: if the search callback still answers, it sees 0,
// disconnects any match it was given and reports kNoMatchFound. This method reports nothing
// itself.
void SingletonGameCenter::findMatchTimedOut() {
    findMatchTimeoutTimer_ = 0;
    QM_LOG_INFO("Game Center: no opponent found in %.0f s", kFindMatchTimeout);
    service_->cancelMatchmaking();
}

void SingletonGameCenter::opponentConnectionTimedOut() {
    opponentConnectionTimeoutTimer_ = 0;
    // A successful connection does not stop this timer, so it can fire in the middle of a duel. An
    // expected count of 0 shows that the opponent arrived, and nothing is done.
    if (!match_ || match_->expectedPlayerCount() == 0) return;
    matchStarted_ = false;
    dropMatch();
    reportConnectionError({kOpponentConnectionTimeout_, 1});
}

void SingletonGameCenter::lookupPlayers() {
    if (!match_) return;
    // matchStarted_ becomes true only when the look-up answers, so a second Connected event can
    // start another look-up meanwhile. The counter lets only the newest answer through.
    const uint64_t generation = ++lookupGeneration_;
    std::weak_ptr<bool> alive = alive_;
    // Holding the match in the callback keeps its address from being reused, which makes the later
    // comparison with match_ reliable.
    std::shared_ptr<GameCenterMatch> looked = match_;
    service_->loadPlayers(match_->playerIDs(), [this, alive, generation, looked](
                                                   const std::vector<GameCenterPlayer>& players,
                                                   const std::optional<GameCenterError>& error) {
        if (alive.expired() || generation != lookupGeneration_ || looked != match_) return;
        if (error) {
            matchStarted_ = false;
            reportConnectionError(*error);
            if (auto listener = delegate_) listener->matchEnded();
            return;
        }
        playersDict_.emplace();
        for (const auto& player : players) (*playersDict_)[player.playerID] = player;
        for (const auto& player : players) loadFriendPhoto(player.playerID);
        if (service_->offersFinishMatchmaking()) service_->finishMatchmaking(*match_);
        // The flag and playersDict_ are set before the listeners run, so a listener may send
        // packets or ask for the opponent's id straight from matchStarted.
        matchStarted_ = true;
        if (auto listener = delegate_) listener->matchStarted();
        if (auto screen = viewDelegate_) screen->matchStarted();
    });
}

void SingletonGameCenter::loadFriendPhoto(const std::string& playerID) {
    std::weak_ptr<bool> alive = alive_;
    service_->loadPhoto(playerID, [this, alive](std::optional<Image> photo) {
        if (alive.expired()) return;
        photoFriend_ = photo ? std::make_shared<const Image>(std::move(*photo)) : genericAvatar();
        if (!playersDict_ || playersDict_->empty()) return;
        if (auto screen = viewDelegate_) screen->playerConnected(playersDict_->begin()->second.alias);
    });
}

void SingletonGameCenter::cancelFindMatch() {
    // A rendezvous that has already reached Started belongs to a running game and is left as it
    // is; any other state is wiped with the search.
    if (MultiplayerRendezvous::multiplayerGameProcessingState() != MultiplayerRendezvous::Started)
        MultiplayerRendezvous::reset();
    // The timers go first: with the id at 0, a search answer that still arrives is treated as
    // outdated and its match is disconnected.
    cancelTimers();
    if (service_) service_->cancelMatchmaking();
    delegate_.reset();
    matchStarted_ = false;
    dropMatch();
}

void SingletonGameCenter::endMatch() {
    if (match_) {
        match_->setListener(nullptr);
        match_->disconnect();
    }
    delegate_.reset();
    match_.reset();
    matchStarted_ = false;
}

void SingletonGameCenter::setFriendAsBot(const std::string& alias) {
    // Without a dictionary getFriendID and getFriendAlias return nothing, so the bot's name
    // reaches the screen only through playerConnected.
    playersDict_.reset();
    photoFriend_ = genericAvatar();
    if (auto screen = viewDelegate_) screen->playerConnected(alias);
    matchStarted_ = true;
    if (auto listener = delegate_) listener->matchStarted();
    if (auto screen = viewDelegate_) screen->matchStarted();
}

void SingletonGameCenter::sendRawData(std::span<const uint8_t> packet) { send(packet, GameCenterSendMode::Reliable); }

void SingletonGameCenter::sendRawUnreliableData(std::span<const uint8_t> packet) {
    send(packet, GameCenterSendMode::Unreliable);
}

void SingletonGameCenter::send(std::span<const uint8_t> packet, GameCenterSendMode mode) {
    // Packets are dropped silently until the opponent has been looked up, and throughout a bot
    // duel.
    if (!playersDict_ || !match_) return;
    match_->sendDataToAllPlayers(packet, mode);
}

// ---- match events -----------------------------------------------------------

void SingletonGameCenter::matchDidReceiveData(GameCenterMatch& match, const std::vector<uint8_t>& data,
                                              const std::string& playerID) {
    // Events of a match that has since been dropped or replaced are ignored; the other match
    // events begin with the same test.
    if (!isCurrent(match)) return;
    if (auto listener = delegate_) listener->matchDidReceiveDataFromPlayer(&match, data, playerID);
}

void SingletonGameCenter::matchPlayerDidChangeState(GameCenterMatch& match, const std::string& playerID,
                                                    GameCenterPlayerState state) {
    if (!isCurrent(match)) return;
    if (state == GameCenterPlayerState::Disconnected) {
        QM_LOG_INFO("Game Center: %s left the match", playerID.c_str());
        reportConnectionError({kPlayerWasDisconnected, 0});
        matchStarted_ = false;
        // A opponent who leaves after finishing has not broken off the duel, so matchEnded is held
        // back in that case. The screen is told of the disconnection either way.
        if (auto listener = delegate_; listener && !listener->opponentFinished()) listener->matchEnded();
    } else if (state == GameCenterPlayerState::Connected) {
        // Connected can be reported while others are still expected, so the look-up waits for the
        // count to reach 0.
        if (!matchStarted_ && match.expectedPlayerCount() == 0) lookupPlayers();
    }
}

void SingletonGameCenter::matchConnectionWithPlayerDidFail(GameCenterMatch& match, const std::string& playerID,
                                                           const GameCenterError& error) {
    if (!isCurrent(match)) return;
    RunLoop::main().cancel(opponentConnectionTimeoutTimer_);
    opponentConnectionTimeoutTimer_ = 0;
    QM_LOG_WARN("Game Center: the connection with %s failed: %s", playerID.c_str(), error.domain.c_str());
    matchStarted_ = false;
    if (auto listener = delegate_) listener->matchEnded();
    reportConnectionError(error);
}

void SingletonGameCenter::matchDidFail(GameCenterMatch& match, const GameCenterError& error) {
    if (!isCurrent(match)) return;
    RunLoop::main().cancel(opponentConnectionTimeoutTimer_);
    opponentConnectionTimeoutTimer_ = 0;
    QM_LOG_WARN("Game Center: the match failed: %s", error.domain.c_str());
    matchStarted_ = false;
    reportConnectionError(error);
    if (auto listener = delegate_) listener->matchEnded();
}

// ---- helpers ----------------------------------------------------------------

void SingletonGameCenter::dropMatch() {
    if (!match_) return;
    match_->setListener(nullptr);
    match_.reset();
}

void SingletonGameCenter::cancelTimers() {
    RunLoop::main().cancel(findMatchTimeoutTimer_);
    RunLoop::main().cancel(opponentConnectionTimeoutTimer_);
    findMatchTimeoutTimer_ = 0;
    opponentConnectionTimeoutTimer_ = 0;
}

void SingletonGameCenter::reportConnectionError(const GameCenterError& error) {
    if (auto screen = viewDelegate_) screen->connectionError(error);
}

}  // namespace qm
