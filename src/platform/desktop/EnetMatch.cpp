#include "platform/desktop/EnetMatch.h"

#include <enet/enet.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <mutex>
#include <utility>

#include "core/Clock.h"
#include "core/Log.h"

namespace qm {
namespace {

constexpr uint8_t kReliableChannel = 0;
constexpr uint8_t kUnreliableChannel = 1;
// The hello is the first packet of the reliable channel, so that nothing sent
// after it can overtake it.
constexpr uint8_t kHelloChannel = kReliableChannel;
constexpr size_t kChannels = 2;
// Connections that have not said their hello yet: at most this many at once, each for at most
// kHelloDeadline; a newcomer beyond the bound pushes the oldest out, so that silent connections
// never keep the right peer out.
constexpr size_t kMaxPending = 8;
constexpr double kHelloDeadline = 2;
// Room for the pending ones and one more, so that a newcomer can always be heard (and a second
// peer told no and logged).
constexpr size_t kListenerPeers = kMaxPending + 2;
// While the match runs, how long one pass may spend on the socket, draining datagrams that are
// not the peer's so that the peer's own are never left behind a flood.
constexpr double kDrainBudget = 0.008;
// What the system may hold of datagrams between two passes.
constexpr int kReceiveBuffer = 4 << 20;
// What a listener whose match is taken tells a newcomer as it turns it away ("BUSY").
constexpr enet_uint32 kBusyReason = 0x42555359;
// Packets kept for a listener still to come (a match found and not yet handed over):
// a whole opening burst of a duel, at most 4 MiB.
constexpr size_t kBacklogLimit = 4096;
// How long a leaving side keeps sending what it queued before it goes.
constexpr double kLingerSeconds = 2;

// Matches that were left while their last packets were still going out: kept here
// until those are through (or the linger ends), whoever held them.
std::vector<std::shared_ptr<EnetMatch>>& lingeringMatches() {
    // Never destroyed: one still lingering when the process ends just goes with it.
    static auto* matches = new std::vector<std::shared_ptr<EnetMatch>>;
    return *matches;
}

bool initialised() {
    static std::once_flag once;
    static bool ok = false;
    std::call_once(once, [] {
        ok = enet_initialize() == 0;
        if (!ok) QM_LOG_ERROR("match: the ENet library would not start");
    });
    return ok;
}

bool resolve(const std::string& host, uint16_t port, ENetAddress& address, std::string* error) {
    address.port = port;
    if (host.empty() || host == "0.0.0.0") {
        address.host = ENET_HOST_ANY;
        return true;
    }
    if (enet_address_set_host(&address, host.c_str()) == 0) return true;
    if (error) *error = "cannot resolve " + host;
    return false;
}

std::string addressText(const ENetAddress& address) {
    char text[64] = {};
    enet_address_get_host_ip(&address, text, sizeof text);
    return std::string(text) + ":" + std::to_string(address.port);
}

// Queues this side's hello as the first reliable packet. ENet keeps a packet only when it
// queues it: one refused (the peer no longer connected) is freed here.
bool sendHello(ENetPeer* peer, const PeerHello& hello) {
    std::vector<uint8_t> bytes = hello.encode();
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
    if (!packet) return false;
    if (enet_peer_send(peer, kHelloChannel, packet) == 0) return true;
    enet_packet_destroy(packet);
    QM_LOG_WARN("match: the hello to %s could not be queued", addressText(peer->address).c_str());
    return false;
}


// Once the match has its peer: datagrams from any other address or port are dropped before ENet
// reads them (junk, connection attempts), as cheaply as it can be. A few a second still reach
// ENet, so that a second player trying to connect is told no (and logged) rather than left to
// time out.
struct PeerFilter {
    static constexpr double kOthersPerSecond = 4;
    ENetAddress peer{};
    bool active = false;
    uint64_t dropped = 0;
    double allowance = kOthersPerSecond;
    std::chrono::steady_clock::time_point refilled = std::chrono::steady_clock::now();

    bool admitsOther() {
        const auto now = std::chrono::steady_clock::now();
        allowance = std::min(kOthersPerSecond,
                             allowance + std::chrono::duration<double>(now - refilled).count() * kOthersPerSecond);
        refilled = now;
        if (allowance < 1) return false;
        allowance -= 1;
        return true;
    }
};
thread_local PeerFilter* filtering = nullptr;  // the filter of the host being serviced

int dropForeignDatagrams(ENetHost* host, ENetEvent*) {
    PeerFilter* filter = filtering;
    if (!filter || !filter->active) return 0;
    const ENetAddress& from = host->receivedAddress;
    if (from.host == filter->peer.host && from.port == filter->peer.port) return 0;
    if (filter->admitsOther()) return 0;
    ++filter->dropped;
    return 1;
}

}  // namespace

struct EnetMatch::Impl {
    ENetHost* host = nullptr;
    ENetPeer* peer = nullptr;  // the other side: the one connected to, or (listening) the one verified
    std::vector<ENetPeer*> pending;  // listening: connected, hello not yet verified, oldest first
    std::map<ENetPeer*, double> pendingSince;  // when each pending one connected (monotonic)
    PeerFilter filter;
    bool lingering = false;  // left, its last packets still going out
    double lingerUntil = 0;
};

EnetMatch::EnetMatch(Pairing pairing) : impl_(std::make_unique<Impl>()), pairing_(std::move(pairing)) {}

EnetMatch::~EnetMatch() {
    RunLoop::main().cancel(serviceTimer_);
    for (ENetPeer* peer : impl_->pending) enet_peer_disconnect_now(peer, 0);
    if (impl_->peer) enet_peer_disconnect_now(impl_->peer, 0);
    if (impl_->host) enet_host_destroy(impl_->host);
}

std::shared_ptr<EnetMatch> EnetMatch::listen(const std::string& host, uint16_t port, Pairing pairing,
                                             std::string* error) {
    std::shared_ptr<EnetMatch> match(new EnetMatch(std::move(pairing)));
    if (!match->open(true, host, port, error)) return nullptr;
    return match;
}

std::shared_ptr<EnetMatch> EnetMatch::connect(const std::string& host, uint16_t port, Pairing pairing,
                                              std::string* error) {
    std::shared_ptr<EnetMatch> match(new EnetMatch(std::move(pairing)));
    if (!match->open(false, host, port, error)) return nullptr;
    return match;
}

bool EnetMatch::open(bool listen, const std::string& host, uint16_t port, std::string* error) {
    if (!initialised()) {
        if (error) *error = "the ENet library would not start";
        return false;
    }
    ENetAddress address{};
    if (!resolve(host, port, address, error)) return false;
    listening_ = listen;
    if (listen) {
        impl_->host = enet_host_create(&address, kListenerPeers, kChannels, 0, 0);
        if (!impl_->host) {
            if (error) *error = "cannot listen on " + addressText(address);
            return false;
        }
        ENetAddress bound{};
        enet_socket_get_address(impl_->host->socket, &bound);
        boundPort_ = bound.port;
    } else {
        impl_->host = enet_host_create(nullptr, 1, kChannels, 0, 0);
        if (!impl_->host) {
            if (error) *error = "cannot open a data channel";
            return false;
        }
        impl_->peer = enet_host_connect(impl_->host, &address, kChannels, 0);
        if (!impl_->peer) {
            if (error) *error = "cannot connect to " + addressText(address);
            return false;
        }
        enet_peer_timeout(impl_->peer, 32, 2000, 5000);
        impl_->filter.peer = impl_->peer->address;  // only the side connected to is ever heard
        impl_->filter.active = true;
    }
    enet_socket_set_option(impl_->host->socket, ENET_SOCKOPT_RCVBUF, kReceiveBuffer);
    impl_->host->intercept = dropForeignDatagrams;
    std::weak_ptr<EnetMatch> self = weak_from_this();
    serviceTimer_ = RunLoop::main().every(kServiceInterval, [self] {
        if (auto match = self.lock()) match->service();
    });
    return true;
}

void EnetMatch::setListener(GameCenterMatchListener* listener) {
    listener_ = listener;
    if (!listener_ || backlog_.empty()) return;
    std::weak_ptr<EnetMatch> self = weak_from_this();
    RunLoop::main().post([self] {
        auto match = self.lock();
        if (!match) return;
        auto packets = std::move(match->backlog_);
        match->backlog_.clear();
        for (auto& packet : packets) {
            if (!match->listener_) {
                match->backlog_.push_back(std::move(packet));
                continue;
            }
            match->listener_->matchDidReceiveData(*match, packet, match->remoteHello_.playerID);
        }
    });
}

std::vector<std::string> EnetMatch::playerIDs() const {
    if (!verified_ || !impl_->peer) return {};
    return {remoteHello_.playerID};
}

bool EnetMatch::sendDataToAllPlayers(std::span<const uint8_t> data, GameCenterSendMode mode, GameCenterError* error) {
    auto refuse = [&](const char* why) {
        if (error) *error = makeGameCenterError(GameCenterErrorCode::Unknown, why);
        return false;
    };
    if (over_ || !verified_ || !impl_->peer) return refuse("no player to send to");
    if (data.size() > kMaxPacketSize) return refuse("packet too large");
    const bool reliable = mode == GameCenterSendMode::Reliable;
    ENetPacket* packet = enet_packet_create(data.data(), data.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
    if (!packet || enet_peer_send(impl_->peer, reliable ? kReliableChannel : kUnreliableChannel, packet) != 0) {
        if (packet) enet_packet_destroy(packet);
        return refuse("the data channel refused the packet");
    }
    enet_host_flush(impl_->host);
    return true;
}

void EnetMatch::disconnect() {
    for (ENetPeer* peer : impl_->pending) enet_peer_disconnect_now(peer, 0);
    impl_->pending.clear();
    impl_->pendingSince.clear();
    if (over_ && !impl_->peer) return;
    over_ = true;
    if (!impl_->peer) return;
    // What was queued goes out first; the object stays until then (or the linger ends).
    enet_peer_disconnect_later(impl_->peer, 0);
    enet_host_flush(impl_->host);
    impl_->lingering = true;
    lingeringMatches().push_back(shared_from_this());
    impl_->lingerUntil = Clock::shared().monotonic() + kLingerSeconds;
}

void EnetMatch::service() {
    if (!impl_->host) return;
    std::shared_ptr<EnetMatch> self = shared_from_this();  // a listener may let go of the match
    PeerFilter* const outerFilter = filtering;
    filtering = &impl_->filter;
    const uint64_t droppedBefore = impl_->filter.dropped;
    const auto start = std::chrono::steady_clock::now();
    ENetEvent event;
    for (;;) {
        const uint32_t received = impl_->host->totalReceivedPackets;
        while (impl_->host && enet_host_service(impl_->host, &event, 0) > 0) {
            switch (event.type) {
                case ENET_EVENT_TYPE_CONNECT: connected(event.peer); break;
                case ENET_EVENT_TYPE_RECEIVE: {
                    std::vector<uint8_t> bytes(event.packet->data, event.packet->data + event.packet->dataLength);
                    enet_packet_destroy(event.packet);
                    receive(event.peer, event.channelID, bytes);
                    break;
                }
                case ENET_EVENT_TYPE_DISCONNECT: peerLeft(event.peer, event.data == kBusyReason); break;
                default: break;
            }
        }
        // A whole batch read (ENet reads at most 256 datagrams a call): more may wait behind it,
        // the peer's among them. Go on while the pass has time left.
        if (!impl_->host || impl_->host->totalReceivedPackets - received < 256) break;
        if (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() > kDrainBudget) break;
    }
    filtering = outerFilter;
    if (impl_->filter.dropped > droppedBefore)
        Log::once("match.foreign", LogLevel::Warning,
                  "match: datagrams from others than the peer are dropped while the match runs");
    dropSilentPeers();
    if (impl_->lingering && (!impl_->peer || Clock::shared().monotonic() > impl_->lingerUntil)) {
        if (impl_->peer) enet_peer_disconnect_now(impl_->peer, 0);
        impl_->peer = nullptr;
        impl_->lingering = false;
        std::erase(lingeringMatches(), self);
    }
}

void EnetMatch::connected(void* from) {
    auto* peer = static_cast<ENetPeer*>(from);
    if (over_) {
        enet_peer_disconnect_now(peer, 0);
    } else if (listening_ && verified_) {
        // Told that the match is taken, so that it does not retry as if nobody were there;
        // logged once, however often it tries.
        if (!secondPeerLogged_)
            QM_LOG_WARN("match: peer %s dropped: a second peer, told the match is taken (logged once)",
                        addressText(peer->address).c_str());
        secondPeerLogged_ = true;
        enet_peer_disconnect_now(peer, kBusyReason);
    } else if (listening_) {
        // Each newcomer has its own chance to say the right hello: one that says a wrong one
        // first, or none, cannot keep the right one out.
        if (impl_->pending.size() >= kMaxPending)
            drop(impl_->pending.front(), "too many connections waiting to say their hello");
        impl_->pending.push_back(peer);
        impl_->pendingSince[peer] = Clock::shared().monotonic();
        enet_peer_timeout(peer, 32, 2000, 5000);
    } else if (peer == impl_->peer) {
        sendHello(peer, pairing_.localHello);
    }
}

void EnetMatch::dropSilentPeers() {
    const double now = Clock::shared().monotonic();
    std::vector<ENetPeer*> silent;
    for (ENetPeer* peer : impl_->pending)
        if (now - impl_->pendingSince[peer] > kHelloDeadline) silent.push_back(peer);
    for (ENetPeer* peer : silent) drop(peer, "no hello within 2 s");
}

void EnetMatch::receive(void* from, uint8_t channel, std::span<const uint8_t> bytes) {
    auto* peer = static_cast<ENetPeer*>(from);
    const bool isPending = std::find(impl_->pending.begin(), impl_->pending.end(), peer) != impl_->pending.end();
    if (over_ || (peer != impl_->peer && !isPending)) return;
    if (channel == kHelloChannel && !verified_) {
        std::string why;
        std::optional<PeerHello> hello = PeerHello::decode(bytes, &why);
        if (hello && pairing_.expectedID && hello->playerID != *pairing_.expectedID)
            why = "the hello names " + hello->playerID + ", not the paired " + *pairing_.expectedID;
        else if (hello && pairing_.secret && !sameSecret(hello->secret, *pairing_.secret))
            why = "the hello of " + hello->playerID + " lacks this pairing's secret";
        else if (hello)
            why.clear();
        if (!hello || !why.empty()) {
            drop(peer, why);
            return;
        }
        remoteHello_ = std::move(*hello);
        if (listening_) {
            impl_->peer = peer;
            std::erase(impl_->pending, peer);
            for (ENetPeer* other : impl_->pending) {
                QM_LOG_WARN("match: peer %s dropped: the match is complete", addressText(other->address).c_str());
                enet_peer_disconnect_now(other, 0);
            }
            impl_->pending.clear();
            impl_->pendingSince.clear();
            impl_->filter.peer = peer->address;  // from now on only the peer is heard
            impl_->filter.active = true;
            sendHello(peer, pairing_.localHello);
            enet_host_flush(impl_->host);
        }
        verified_ = true;
        QM_LOG_INFO("match: %s connected from %s", remoteHello_.playerID.c_str(), addressText(peer->address).c_str());
        if (onVerified_) onVerified_(*this);
        if (listener_ && !over_)
            listener_->matchPlayerDidChangeState(*this, remoteHello_.playerID, GameCenterPlayerState::Connected);
        return;
    }
    if (!verified_ || peer != impl_->peer) {
        QM_LOG_WARN("match: a packet before the hello was dropped");
        return;
    }
    if (bytes.size() > kMaxPacketSize) {
        if (!oversizeLogged_)
            QM_LOG_WARN("match: a packet of %zu bytes from %s was dropped (more than %zu)", bytes.size(),
                        remoteHello_.playerID.c_str(), kMaxPacketSize);
        oversizeLogged_ = true;
        return;
    }
    if (channel != kReliableChannel && channel != kUnreliableChannel) return;
    if (!listener_ || !backlog_.empty()) {
        if (backlog_.size() < kBacklogLimit)
            backlog_.emplace_back(bytes.begin(), bytes.end());
        else
            Log::once("match.backlog", LogLevel::Warning, "match: nobody takes the match's packets; dropping them");
        if (listener_) setListener(listener_);  // the backlog goes first, in order
        return;
    }
    listener_->matchDidReceiveData(*this, std::vector<uint8_t>(bytes.begin(), bytes.end()), remoteHello_.playerID);
}

void EnetMatch::peerLeft(void* from, bool busy) {
    auto* peer = static_cast<ENetPeer*>(from);
    std::erase(impl_->pending, peer);  // a listener waits on for the right peer
    impl_->pendingSince.erase(peer);
    if (peer != impl_->peer) return;
    impl_->peer = nullptr;
    if (over_) return;
    if (verified_) {
        over_ = true;
        QM_LOG_INFO("match: %s disconnected", remoteHello_.playerID.c_str());
        if (listener_)
            listener_->matchPlayerDidChangeState(*this, remoteHello_.playerID, GameCenterPlayerState::Disconnected);
        return;
    }
    if (!listening_ && busy)
        fail(GameCenterErrorCode::Busy, "the peer is in another match");
    else if (!listening_)
        fail("the opponent could not be reached");
}

void EnetMatch::drop(void* from, const std::string& why) {
    auto* peer = static_cast<ENetPeer*>(from);
    QM_LOG_WARN("match: peer %s dropped: %s", addressText(peer->address).c_str(), why.c_str());
    enet_peer_disconnect_now(peer, 0);
    std::erase(impl_->pending, peer);
    impl_->pendingSince.erase(peer);
    if (peer != impl_->peer) return;
    impl_->peer = nullptr;
    if (!listening_) fail(why);
}

void EnetMatch::fail(const std::string& why) { fail(GameCenterErrorCode::Unreachable, why); }

void EnetMatch::fail(GameCenterErrorCode code, const std::string& why) {
    if (over_) return;
    over_ = true;
    GameCenterError error = makeGameCenterError(code, why);
    if (onFailed_) onFailed_(*this, error);
    if (listener_) listener_->matchConnectionWithPlayerDidFail(*this, pairing_.expectedID.value_or(""), error);
}

}  // namespace qm
