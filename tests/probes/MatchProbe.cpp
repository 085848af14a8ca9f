// One player of the two-player match layer in a process of its own, for the
// integration tests: signs in, searches a match (through the lobby on the chat
// server, or straight to --peer), and once the match has started sends numbered
// packets both ways and says on standard output what arrived:
//   login id=G:…             signed in
//   found                    a match was found (the opponent may still be connecting)
//   started opponent=G:… alias=…
//   received reliable=N inorder=0|1 unreliable=K duplicates=D
//   error domain=… code=C    what the screen listener heard
//   ended                    what the match listener heard
//   alone                    no match within --wait seconds
// With --retry S a failed search is asked again S seconds later, as the find-match screen does.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <thread>

#include "core/Clock.h"
#include "core/Paths.h"
#include "core/RunLoop.h"
#include "core/Settings.h"
#include "game/multiplayer/DelegateMultiplayerMatch.h"
#include "game/multiplayer/DelegateMultiplayerViewController.h"
#include "game/multiplayer/SingletonGameCenter.h"
#include "libs/gamecenter/XmppLobbyGameCenter.h"
#include "platform/Platform.h"
#include "platform/desktop/DirectPeerGameCenter.h"
#include "platform/headless/FixedDevice.h"
#include "platform/headless/MemorySecureStore.h"

namespace {

using namespace qm;

constexpr uint8_t kReliable = 1;
constexpr uint8_t kUnreliable = 2;

struct Options {
    uint32_t group = 0;
    std::string peer;
    std::string host = "localhost";
    int xmppPort = 0;
    std::string ca;
    int packets = 200;
    double wait = 30;  // for a match
    double hold = 3;   // after everything arrived
    double retry = -1;  // seconds before a failed search is asked again; below 0: it ends the run
};

void say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

class Probe : public DelegateMultiplayerMatch, public DelegateMultiplayerViewController {
public:
    explicit Probe(const Options& o) : options_(o) {}

    bool done = false;
    int status = 0;

    void inviteReceived() override {}
    void matchStarted() override {
        if (started_) return;  // heard on both interfaces
        started_ = true;
        SingletonGameCenter& gc = SingletonGameCenter::getInstance();
        say("started opponent=" + gc.getFriendID().value_or("none") + " alias=" + gc.getFriendAlias().value_or(""));
        for (int i = 0; i < options_.packets; ++i) {
            std::vector<uint8_t> packet(40, uint8_t(i));
            packet[0] = kReliable;
            std::memcpy(packet.data() + 1, &i, sizeof i);
            gc.sendRawData(packet);
            packet[0] = kUnreliable;
            gc.sendRawUnreliableData(std::vector<uint8_t>(packet.begin(), packet.begin() + 5));
        }
    }
    void matchEnded() override {
        say("ended");
        done = true;
    }
    void matchDidReceiveDataFromPlayer(GameCenterMatch*, const std::vector<uint8_t>& data,
                                       const std::string&) override {
        if (data.size() < 5) return;
        int seq;
        std::memcpy(&seq, data.data() + 1, sizeof seq);
        if (data[0] == kReliable) {
            inOrder_ = inOrder_ && seq == reliable_ && data.size() == 40;
            ++reliable_;
            if (reliable_ == options_.packets) {
                // Unreliable ones still on their way get a moment.
                RunLoop::main().after(0.5, [this] {
                    say("received reliable=" + std::to_string(reliable_) + " inorder=" + (inOrder_ ? "1" : "0") +
                        " unreliable=" + std::to_string(unreliable_.size()) +
                        " duplicates=" + std::to_string(duplicates_));
                    RunLoop::main().after(options_.hold, [this] { done = true; });
                });
            }
        } else if (data[0] == kUnreliable) {
            if (!unreliable_.insert(seq).second) ++duplicates_;
        }
    }
    bool opponentFinished() override { return false; }
    void connectionSuccess() override { say("found"); }
    void connectionError(const GameCenterError& error) override {
        say("error domain=" + error.domain + " code=" + std::to_string(error.code));
        if (!started_ && !done && options_.retry >= 0) {
            RunLoop::main().after(options_.retry, [this] {
                if (!started_ && !done) SingletonGameCenter::getInstance().findMatchForTier(options_.group);
            });
            return;
        }
        if (!started_ && !done) {
            status = 1;
            done = true;
        }
    }
    void loginSuccessful() override {
        say("login id=" + SingletonGameCenter::getInstance().getPlayerID().value_or("none"));
        SingletonGameCenter::getInstance().findMatchForTier(options_.group);
    }
    void playerConnected(const std::string&) override {}
    bool started() const { return started_; }

private:
    Options options_;
    bool started_ = false;
    int reliable_ = 0;
    bool inOrder_ = true;
    std::set<int> unreliable_;
    int duplicates_ = 0;
};

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i], value = argv[i + 1];
        if (key == "--group") o.group = uint32_t(std::stoul(value));
        else if (key == "--peer") o.peer = value;
        else if (key == "--host") o.host = value;
        else if (key == "--xmpp-port") o.xmppPort = std::stoi(value);
        else if (key == "--ca") o.ca = value;
        else if (key == "--packets") o.packets = std::stoi(value);
        else if (key == "--wait") o.wait = std::stod(value);
        else if (key == "--hold") o.hold = std::stod(value);
        else if (key == "--retry") o.retry = std::stod(value);
        else if (key == "--alias") Settings::shared().set("player.alias", Value(value));
        else if (key == "--data-dir") Paths::shared().setDataDir(value);
        else return false;
    }
    return argc % 2 == 1;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) {
        std::fprintf(stderr, "usage: qm_match_probe [--group N] [--peer HOST:PORT] [--xmpp-port P --ca FILE] ...\n");
        return 2;
    }
    Settings& settings = Settings::shared();
    if (o.xmppPort) {
        settings.set("chat.host", Value(o.host));
        settings.set("chat.serverAddress", Value("127.0.0.1"));
        settings.set("chat.port", Value(int64_t(o.xmppPort)));
        settings.set("chat.caFile", Value(o.ca));
    } else {
        settings.set("chat.host", Value(std::string()));
    }
    Platform platform;
    platform.device = std::make_shared<FixedDevice>();
    platform.secureStore = std::make_shared<MemorySecureStore>();
    if (!o.peer.empty()) {
        const size_t colon = o.peer.rfind(':');
        platform.gameCenter = std::make_shared<DirectPeerGameCenter>(
            o.peer.substr(0, colon), uint16_t(std::stoi(o.peer.substr(colon + 1))), platform.secureStore);
    } else {
        platform.gameCenter = std::make_shared<XmppLobbyGameCenter>(platform.secureStore);
    }
    Platform::install(platform);

    auto probe = std::make_shared<Probe>(o);
    {
        SingletonGameCenter& gc = SingletonGameCenter::getInstance();
        gc.setDelegate(probe);
        gc.setViewDelegate(probe);
        gc.authenticateLocalUser();
    }
    const double start = Clock::shared().monotonic();
    while (!probe->done) {
        RunLoop::main().runPending();
        if (!probe->started() && Clock::shared().monotonic() - start > o.wait) {
            say("alone");
            probe->done = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    if (probe->started())
        SingletonGameCenter::getInstance().endMatch();
    else
        SingletonGameCenter::getInstance().cancelFindMatch();
    // The leave goes out before the process does.
    const double leaving = Clock::shared().monotonic();
    while (Clock::shared().monotonic() - leaving < 0.3) {
        RunLoop::main().runPending();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    SingletonGameCenter::resetInstance();
    Platform::reset();
    return probe->status;
}
