#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/RunLoop.h"
#include "platform/GameCenter.h"
#include "platform/desktop/PeerHello.h"

namespace qm {

// A two-player match over an ENet data channel: channel 0 carries the hello and
// then the reliable packets, 1 the unreliable ones. One side listens, the other
// connects; each sends its hello and the other is counted connected only once its
// hello is verified: the protocol version, and where this pairing names them, the
// player id and the secret. Any other hello, a second peer, and packets over
// kMaxPacketSize are dropped and logged. Serviced without waiting on every pass of
// the main run loop; every event is raised there.
class EnetMatch : public GameCenterMatch, public std::enable_shared_from_this<EnetMatch> {
public:
    struct Pairing {
        PeerHello localHello;                    // what this side says
        std::optional<std::string> expectedID;   // the only id accepted; none: taken on trust
        std::optional<PeerHello::Secret> secret; // the only secret accepted; none: not checked
    };
    // Raised before the listener hears of the connected player.
    using VerifiedHandler = std::function<void(EnetMatch&)>;
    // Raised when the other side could not be reached, or left before its hello was verified.
    using FailedHandler = std::function<void(EnetMatch&, const GameCenterError&)>;

    static constexpr double kServiceInterval = 0.001;

    // Binds host:port (port 0: any free one); nothing with the reason when it cannot.
    static std::shared_ptr<EnetMatch> listen(const std::string& host, uint16_t port, Pairing pairing,
                                             std::string* error = nullptr);
    // Connects to host:port.
    static std::shared_ptr<EnetMatch> connect(const std::string& host, uint16_t port, Pairing pairing,
                                              std::string* error = nullptr);
    ~EnetMatch() override;

    void setVerifiedHandler(VerifiedHandler handler) { onVerified_ = std::move(handler); }
    void setFailedHandler(FailedHandler handler) { onFailed_ = std::move(handler); }
    uint16_t boundPort() const { return boundPort_; }
    bool isListening() const { return listening_; }
    bool isVerified() const { return verified_; }
    const PeerHello& remoteHello() const { return remoteHello_; }

    int expectedPlayerCount() const override { return verified_ || over_ ? 0 : 1; }
    std::vector<std::string> playerIDs() const override;
    // Packets that came while nobody listened (a match found but not yet handed over)
    // reach the next listener, on the next pass of the run loop.
    void setListener(GameCenterMatchListener* listener) override;
    GameCenterMatchListener* listener() const override { return listener_; }
    bool sendDataToAllPlayers(std::span<const uint8_t> data, GameCenterSendMode mode,
                              GameCenterError* error = nullptr) override;
    void disconnect() override;

    // The pairing fell through before the other side's hello: the connection fails.
    void abandon(const std::string& why) {
        if (!verified_) fail(why);
    }

    // One non-blocking pass over the channel (the run loop calls it).
    void service();

private:
    struct Impl;
    explicit EnetMatch(Pairing pairing);
    bool open(bool listen, const std::string& host, uint16_t port, std::string* error);
    void connected(void* peer);
    void dropSilentPeers();
    void receive(void* peer, uint8_t channel, std::span<const uint8_t> bytes);
    void peerLeft(void* peer, bool busy);
    void fail(const std::string& why);
    void fail(GameCenterErrorCode code, const std::string& why);
    void drop(void* peer, const std::string& why);

    std::unique_ptr<Impl> impl_;
    Pairing pairing_;
    PeerHello remoteHello_;
    GameCenterMatchListener* listener_ = nullptr;
    VerifiedHandler onVerified_;
    FailedHandler onFailed_;
    TimerId serviceTimer_ = 0;
    uint16_t boundPort_ = 0;
    bool listening_ = false;
    bool verified_ = false;
    bool over_ = false;  // disconnected, failed or left: nothing more is raised
    bool oversizeLogged_ = false;
    bool secondPeerLogged_ = false;
    std::vector<std::vector<uint8_t>> backlog_;  // packets that came while nobody listened
};

}  // namespace qm
