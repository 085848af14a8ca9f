/*
 * Runs a search as one stored handler plus one pending match: findMatch fills search_, attempt
 * makes the pending match, and that match's handlers either pass it on through answer or schedule
 * another attempt. Callers get their results by a post to the main run loop, not inside their own
 * call. Work that is posted or handed to a match carries a weak pointer to alive_ where it uses
 * this object, and does nothing once the object is gone.
 */
#include "platform/desktop/DirectPeerGameCenter.h"

#include <utility>

#include "core/Log.h"
#include "platform/desktop/EnetMatch.h"

namespace qm {

DirectPeerGameCenter::DirectPeerGameCenter(std::string host, uint16_t port, std::shared_ptr<SecureStore> store)
    : host_(std::move(host)), port_(port), store_(std::move(store)) {}

DirectPeerGameCenter::~DirectPeerGameCenter() {
    *alive_ = false;
    RunLoop::main().cancel(retry_);
}

void DirectPeerGameCenter::signIn() {
    if (authenticated_) return;
    identity_ = LocalPlayerIdentity::loadOrCreate(store_.get());
    alias_ = LocalPlayerIdentity::alias();
    authenticated_ = true;
    QM_LOG_INFO("Game Center: signed in as %s (\"%s\") for a direct match with %s:%u", identity_.playerID().c_str(),
                alias_.c_str(), host_.c_str(), unsigned(port_));
}

void DirectPeerGameCenter::authenticateLocalPlayer(AuthenticationHandler handler) {
    std::weak_ptr<bool> alive = alive_;
    RunLoop::main().post([this, alive, handler = std::move(handler)] {
        if (alive.expired()) return;
        // Read before signIn sets the flag, so that repeated calls answer their handler but do not
        // announce a change again.
        bool changed = !authenticated_;
        signIn();
        if (handler) handler(std::nullopt);
        if (changed) notifyAuthenticationChanged();
    });
}

void DirectPeerGameCenter::loadPhoto(const std::string&, PhotoHandler handler) {
    RunLoop::main().post([handler = std::move(handler)] {
        if (handler) handler(std::nullopt);
    });
}

void DirectPeerGameCenter::findMatch(const GameCenterMatchRequest&, MatchHandler handler) {
    // The earlier caller is answered before its handler is overwritten, otherwise it would never
    // hear back.
    if (search_) answer(nullptr, makeGameCenterError(GameCenterErrorCode::Cancelled, "The search was replaced"));
    signIn();
    search_ = std::move(handler);
    attempt();
}

void DirectPeerGameCenter::attempt() {
    retry_ = 0;
    if (!search_) return;
    EnetMatch::Pairing pairing;
    pairing.localHello.playerID = identity_.playerID();
    pairing.localHello.alias = alias_;
    std::string listenError, connectError;
    pending_ = EnetMatch::listen(host_, port_, pairing, &listenError);
    // Two players on one machine both try the same port: the first binds it and waits, the second
    // fails to bind and connects to the first.
    if (!pending_) pending_ = EnetMatch::connect(host_, port_, pairing, &connectError);
    if (!pending_) {
        // Neither side could even be set up, for example because the host name does not resolve.
        // This ends the search at once, with no retry.
        answer(nullptr, makeGameCenterError(GameCenterErrorCode::Unreachable,
                                            "Cannot reach the peer: " + connectError));
        return;
    }
    if (pending_->isListening())
        QM_LOG_INFO("Game Center: waiting for the peer on %s:%u", host_.c_str(), unsigned(port_));
    std::weak_ptr<bool> alive = alive_;
    pending_->setVerifiedHandler([this, alive](EnetMatch& match) {
        // A match that has been replaced or handed over no longer equals pending_, so its late
        // events are ignored.
        if (alive.expired() || pending_.get() != &match) return;
        aliases_[match.remoteHello().playerID] = match.remoteHello().alias;
        // Ownership moves out of pending_ first, so a later cancelMatchmaking cannot release the
        // match that was found.
        std::shared_ptr<GameCenterMatch> found = std::move(pending_);
        answer(std::move(found), std::nullopt);
    });
    pending_->setFailedHandler([this, alive](EnetMatch& match, const GameCenterError& error) {
        if (alive.expired() || pending_.get() != &match) return;
        if (error.code == int(GameCenterErrorCode::Busy)) {
            // The peer is there but plays someone else: the search ends with that, and the
            // screen decides when to look again.
            RunLoop::main().post([this, alive, error] {
                if (alive.expired()) return;
                pending_.reset();
                answer(nullptr, error);
            });
            return;
        }
        // Nobody listens there yet: the peer may still be starting.
        QM_LOG_INFO("Game Center: %s; trying again", error.domain.c_str());
        // Posted because the match is still running this handler, which releasing it here could
        // destroy.
        RunLoop::main().post([this, alive] {
            if (alive.expired()) return;
            pending_.reset();
            // A search cancelled in the meantime is not revived, and a nonzero retry_ means a
            // timer is already waiting.
            if (search_ && !retry_) retry_ = RunLoop::main().after(kRetryInterval, [this, alive] {
                if (!alive.expired()) attempt();
            });
        });
    });
}

void DirectPeerGameCenter::cancelMatchmaking() {
    RunLoop::main().cancel(retry_);
    retry_ = 0;
    pending_.reset();
    if (search_) answer(nullptr, makeGameCenterError(GameCenterErrorCode::Cancelled, "The search was cancelled"));
}

void DirectPeerGameCenter::answer(std::shared_ptr<GameCenterMatch> match, std::optional<GameCenterError> error) {
    // Taking the handler out first means a search is answered at most once, and the handler may
    // itself start a new one.
    MatchHandler handler = std::move(search_);
    search_ = nullptr;
    if (!handler) return;
    RunLoop::main().post([handler = std::move(handler), match = std::move(match), error = std::move(error)] {
        handler(match, error);
    });
}

void DirectPeerGameCenter::loadPlayers(const std::vector<std::string>& playerIDs, PlayersHandler handler) {
    std::vector<GameCenterPlayer> players;
    for (const auto& id : playerIDs) {
        auto it = aliases_.find(id);
        // An id whose hello was never seen gets an empty alias, so the result keeps the order and
        // length of the request.
        players.push_back({id, it == aliases_.end() ? std::string() : it->second});
    }
    RunLoop::main().post([handler = std::move(handler), players = std::move(players)] {
        if (handler) handler(players, std::nullopt);
    });
}

}  // namespace qm
