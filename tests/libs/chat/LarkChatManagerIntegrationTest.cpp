/*
 * Runs LarkChatManager against a live XMPP server, whose port and CA file come from environment
 * variables, and checks logins, messages, the roster and profiles. Manager events are handled
 * while the main run loop turns, so a test acts, then turns the loop with waitFor() until a
 * condition holds, or with settle() to give unwanted events time to show. StreamProxy sits between
 * manager and server and PlainStreamServer takes the server's place, both on their own threads;
 * Watcher is a second client driven by hand from the wait conditions. Counters, log captures and
 * recorders collect what is then compared.
 */
#include "libs/chat/LarkChatManager.h"

#include <arpa/inet.h>
#include <gloox/client.h>
#include <gloox/connectionlistener.h>
#include <gloox/presencehandler.h>
#include <gloox/subscriptionhandler.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "core/Clock.h"
#include "core/NotificationCenter.h"
#include "core/Paths.h"
#include "core/RunLoop.h"
#include "core/Settings.h"
#include "libs/chat/LarkChatDatabase.h"
#include "libs/chat/LarkChatTls.h"
#include "libs/chat/XmlElement.h"
#include "support/ChatRecorder.h"
#include "support/LogCapture.h"
#include "support/RequiredServices.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

using test::LogCapture;

// A loopback listener on a free port; accept() waits at most the given time.
class Listener {
public:
    Listener() {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        int one = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        // The address starts zeroed, so the port is 0 and the kernel picks a free one.
        // getsockname() then reads back which one it was, for port() to report.
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd_, 8);
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
    }
    ~Listener() { ::close(fd_); }
    int port() const { return port_; }
    // Returns -1 on a timeout as well as on an error, and otherwise a descriptor that the caller
    // must close. A timeout of 0 just looks whether a client is waiting.
    int accept(int timeoutMs) {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) <= 0) return -1;
        return ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
    }

private:
    int fd_ = -1;
    int port_ = 0;
};

// Returns a connected descriptor that the caller owns, or -1, in which case nothing is left open.
int connectLoopback(int port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Forwards loopback connections to the chat server until told to cut them all.
class StreamProxy {
public:
    explicit StreamProxy(int targetPort) : target_(targetPort), thread_([this] { run(); }) {}
    ~StreamProxy() {
        // The flag is set before the join, since run() ends by seeing it. Joining here also keeps
        // the thread from touching members that are about to be destroyed.
        stop_ = true;
        thread_.join();
    }
    int port() const { return listener_.port(); }
    // Just leaves a request; the proxy thread closes the sockets at the start of its next pass,
    // because it alone owns them. Connections accepted after that are forwarded as usual, which
    // lets a reconnect through.
    void cutAll() { cut_ = true; }
    int connections() const { return connections_; }

private:
    void run() {
        sigset_t pipe;  // a side that is gone gives EPIPE here, not a signal
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
        // Client and server descriptors of the open connections, local to this thread and so in
        // need of no lock.
        std::vector<std::pair<int, int>> pairs;
        while (!stop_) {
            // Reading and clearing the flag in one step means that a cut requested later in this
            // pass is still seen in the next one.
            if (cut_.exchange(false)) {
                for (auto [a, b] : pairs) ::close(a), ::close(b);
                pairs.clear();
            }
            // An unused entry comes first so that data() + 1 is valid even with no connections.
            // Pair i then has its client at 1 + 2 * i and its server one further: the server of
            // pair 1 is at 1 + 2 + 1 = 4. The 20 ms wait sets the pace of the loop and bounds how
            // long a stop, a cut or a new client goes unnoticed.
            std::vector<pollfd> fds{{-1, 0, 0}};
            for (auto [a, b] : pairs) fds.push_back({a, POLLIN, 0}), fds.push_back({b, POLLIN, 0});
            ::poll(fds.data() + 1, fds.size() - 1, 20);
            // A connection that one side ends is ended on the other side too, and only it: the
            // next one may already be open (a login refused, then the registration).
            std::vector<std::pair<int, int>> open;
            for (size_t i = 0; i < pairs.size(); ++i) {
                bool ended = false;
                // Side 0 carries client to server, side 1 the reverse. Once one side has ended the
                // other isn't read any more, as both are about to be closed.
                for (int side = 0; side < 2 && !ended; ++side) {
                    if (!(fds[1 + 2 * i + side].revents & (POLLIN | POLLHUP | POLLERR))) continue;
                    char buf[16384];
                    int from = side ? pairs[i].second : pairs[i].first;
                    int to = side ? pairs[i].first : pairs[i].second;
                    ssize_t n = ::read(from, buf, sizeof buf);
                    // End of stream, a read error and a write that fails or falls short all end
                    // the pair; going on after a short write would leave a hole in the byte
                    // stream.
                    ended = n <= 0 || ::write(to, buf, size_t(n)) != n;
                }
                if (ended) ::close(pairs[i].first), ::close(pairs[i].second);
                else open.push_back(pairs[i]);
            }
            pairs.swap(open);
            // New clients are taken after the forwarding, so the indices in fds still match pairs
            // while that runs. At most one is accepted per pass, without waiting.
            int client = listener_.accept(0);
            if (client < 0) continue;
            int server = connectLoopback(target_);
            if (server < 0) {
                ::close(client);
                continue;
            }
            pairs.emplace_back(client, server);
            // Counts connections that reached the server. It isn't lowered when one ends, so a
            // test can tell how many were made in all.
            ++connections_;
        }
        for (auto [a, b] : pairs) ::close(a), ::close(b);
    }

    Listener listener_;
    int target_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> cut_{false};
    std::atomic<int> connections_{0};
    // Declared last because members are built in this order: the thread starts running at once and
    // uses the listener and the flags above.
    std::thread thread_;
};

// A loopback "chat server" that offers SASL but no STARTTLS and keeps every byte it is sent.
class PlainStreamServer {
public:
    PlainStreamServer() : thread_([this] { run(); }) {}
    ~PlainStreamServer() {
        stop_ = true;
        thread_.join();
    }
    int port() const { return listener_.port(); }
    std::string received() {
        // The server thread appends to the same string, so the caller gets a copy made under the
        // lock.
        std::lock_guard lock(mutex_);
        return received_;
    }

private:
    void run() {
        // Serves a single connection. Waiting in steps of 20 ms lets the destructor end the thread
        // even if no client ever comes.
        int fd = -1;
        while (!stop_ && fd < 0) fd = listener_.accept(20);
        bool answered = false;
        while (!stop_ && fd >= 0) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            char buf[4096];
            ssize_t n = ::read(fd, buf, sizeof buf);
            if (n <= 0) break;
            std::lock_guard lock(mutex_);
            received_.append(buf, size_t(n));
            // The search covers all bytes received so far, not the last read, since the opening
            // tag may be split between two reads. The answered flag keeps the reply from being
            // sent again when more data arrives.
            if (!answered && received_.find("<stream:stream") != std::string::npos) {
                answered = true;
                // The feature list names PLAIN as the sole login mechanism and has no starttls
                // element. The loop goes on reading after it, so whatever the client sends in
                // response is recorded too.
                std::string reply =
                    "<?xml version='1.0'?><stream:stream xmlns='jabber:client' "
                    "xmlns:stream='http://etherx.jabber.org/streams' id='s1' from='localhost' version='1.0'>"
                    "<stream:features><mechanisms xmlns='urn:ietf:params:xml:ns:xmpp-sasl'>"
                    "<mechanism>PLAIN</mechanism></mechanisms></stream:features>";
                if (::write(fd, reply.data(), reply.size()) < 0) break;
            }
        }
        if (fd >= 0) ::close(fd);
    }

    Listener listener_;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::string received_;
    // Last for the same reason as in StreamProxy: run() uses the members above as soon as the
    // thread exists.
    std::thread thread_;
};

// A second player's plain client: approves subscription requests and notes the
// presences it sees. The test polls it from its wait loop.
class Watcher : public gloox::ConnectionListener, public gloox::PresenceHandler, public gloox::SubscriptionHandler {
public:
    Watcher(const std::string& local, const std::string& password, int port, const std::string& caFile)
        : client_(gloox::JID(local + "@localhost"), password, port) {
        client_.setTls(gloox::TLSRequired);
        client_.setEncryptionImpl(new LarkChatTls(&client_, "localhost", caFile));  // gloox's own leaks
        client_.registerConnectionListener(this);
        client_.registerPresenceHandler(this);
        client_.registerSubscriptionHandler(this);
        // With false the call returns without waiting for the login, which then proceeds through
        // poll(). The handlers are registered first so that they miss no event.
        client_.connect(false);
    }
    ~Watcher() override { client_.disconnect(); }
    // gloox takes the timeout in microseconds, so one call waits at most about 10 ms for data and
    // leaves the run loop time to work.
    void poll() { client_.recv(10000); }
    bool online() const { return online_; }
    void subscribeTo(const std::string& bare) {
        client_.send(gloox::Subscription(gloox::Subscription::Subscribe, gloox::JID(bare)));
    }
    bool subscribed() const { return subscribed_; }
    std::vector<std::string> presences;  // "bare available" or "bare unavailable"

    void onConnect() override { online_ = true; }
    void onDisconnect(gloox::ConnectionError) override { online_ = false; }
    // Returning false makes gloox give up the connection, so a certificate with any problem keeps
    // online() false.
    bool onTLSConnect(const gloox::CertInfo& info) override { return info.status == gloox::CertOk; }
    // The resource is dropped from the address, so entries can be compared without knowing it. Any
    // subtype other than Unavailable is noted as available.
    void handlePresence(const gloox::Presence& p) override {
        presences.push_back(p.from().bare() +
                            (p.subtype() == gloox::Presence::Unavailable ? " unavailable" : " available"));
    }
    // Covers both ends of a subscription: a request is approved at once, and an approval of this
    // client's own request sets subscribed_.
    void handleSubscription(const gloox::Subscription& s) override {
        if (s.subtype() == gloox::Subscription::Subscribe)
            client_.send(gloox::Subscription(gloox::Subscription::Subscribed, s.from().bareJID()));
        if (s.subtype() == gloox::Subscription::Subscribed) subscribed_ = true;
    }
    // Looks through everything noted since construction, not the latest state: an "available"
    // entry still counts after the contact has left. Whole entries are compared, so "unavailable"
    // doesn't pass for "available".
    bool saw(const std::string& entry) const {
        return std::find(presences.begin(), presences.end(), entry) != presences.end();
    }

private:
    gloox::Client client_;
    bool online_ = false;
    bool subscribed_ = false;
};

// Prepares an empty data folder, settings that point at the server, and counters for login
// notifications. logins and failures run through the whole test, over reconnects and over several
// managers, so expected values are totals.
class LarkChatManagerIntegrationTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* port = std::getenv("QM_TEST_XMPP_PORT");
        const char* ca = std::getenv("QM_TEST_XMPP_CA_FILE");
        // Without both variables there is no server to talk to, and the rest of the setup is left
        // out. TearDown() still runs then, with chat empty.
        if (!port || !ca) return test::missingChatServer();
        serverPort = std::atoi(port);
        caFile = ca;
        Clock::setShared(nullptr);
        RunLoop::resetMain(nullptr);
        NotificationCenter::resetDefault();
        // The data folder is set before the shared store is dropped, so a store opened by the test
        // doesn't come from an earlier test's environment.
        dataDir = std::make_unique<test::TempDir>();
        Paths::shared().setDataDir(dataDir->path());
        Settings::reset();
        Settings::shared().set("chat.host", "localhost");
        Settings::shared().set("chat.port", serverPort);
        Settings::shared().set("chat.caFile", caFile);
        LarkChatDatabase::resetSharedInstance();
        // The observers are added after resetDefault(), so they are on the center that this test's
        // managers use.
        auto& center = NotificationCenter::defaultCenter();
        center.addObserver(this, "LoginSuccessNotification", [this](const Notification&) { ++logins; });
        center.addObserver(this, "LoginFailedNotification", [this](const Notification&) { ++failures; });
    }
    void TearDown() override {
        // The manager goes first, while the store, the notification center, the settings and the
        // run loop it works with are still those of the test.
        chat.reset();
        LarkChatDatabase::resetSharedInstance();
        NotificationCenter::resetDefault();
        Paths::reset();
        Settings::reset();
        RunLoop::resetMain(nullptr);
    }

    std::unique_ptr<LarkChatManager> newChat() {
        auto manager = std::make_unique<LarkChatManager>();
        // The token becomes the front of the account name: id "7" logs in as "larkrow_vessel_7".
        // It has to be set before connecting.
        manager->setAppToken("larkrow_vessel");
        return manager;
    }
    // An id no earlier run of this server has seen.
    static std::string freshId(const std::string& tag) {
        static int counter = 0;
        // Accounts stay on the server after a run, and process ids come round again, so the time
        // in milliseconds is added. For tag "new", process 4321, the first call and a clock at
        // 1700000000.5 s, the id is "new4321x1x500".
        return tag + std::to_string(::getpid()) + "x" + std::to_string(++counter) + "x" +
               std::to_string(uint64_t(Clock::shared().now() * 1000) % 1000000);
    }
    // Returns whether the condition came true in time. The condition is evaluated repeatedly, so
    // tests also use it to poll their watchers.
    bool waitFor(const std::function<bool()>& done, double seconds = 10) {
        return RunLoop::main().runUntil(done, seconds);
    }
    // The condition can't come true, so the loop turns for the whole time. Checks that something
    // did not happen need this, as an event still on its way would otherwise be missed.
    void settle(double seconds) { RunLoop::main().runUntil([] { return false; }, seconds); }

    int serverPort = 0;
    std::string caFile;
    std::unique_ptr<test::TempDir> dataDir;
    std::unique_ptr<LarkChatManager> chat;
    int logins = 0;
    int failures = 0;
};

TEST_F(LarkChatManagerIntegrationTest, ANewPlayerRegistersGoesOnlineOnceAndTheNextRunOnlyLogsIn) {
    std::string id = freshId("new");
    {
        LogCapture log(LogLevel::Info);
        chat = newChat();
        // Two levels: the outer optional is empty until the handler is called, the inner one is
        // empty when it was called without an error.
        std::optional<std::optional<LarkChatError>> answer;
        chat->connectWithIDAndNicknameWithCompletionHandler(id, "Nick", [&](auto e) { answer = e; });
        ASSERT_TRUE(waitFor([&] { return chat->isConnected(); }));
        // Gives a second success notification time to arrive before the count is compared with 1.
        settle(0.3);
        EXPECT_EQ(logins, 1);
        ASSERT_TRUE(answer.has_value());
        EXPECT_FALSE(answer->has_value());
        EXPECT_TRUE(log.contains("LarkChat: Registering new user"));
        EXPECT_EQ(std::count_if(log.lines().begin(), log.lines().end(),
                                [](auto& l) { return l.find("Status is online") != std::string::npos; }),
                  1);
        // rfind() with position 0 tests for a prefix. What follows the slash is the resource,
        // which isn't compared.
        EXPECT_EQ(chat->myJID().rfind("larkrow_vessel_" + id + "@localhost/", 0), 0u) << chat->myJID();
        // The password is derived again from the same id and looked for in the captured lines, so
        // that no log call can print it unnoticed.
        for (const auto& line : log.lines())
            EXPECT_EQ(line.find(chat->generatePassword(chat->formatLogin(id))), std::string::npos) << line;
        chat->disconnect();
        EXPECT_TRUE(chat->isDisconnected());
        // Disconnecting forgets the id but keeps the nickname.
        EXPECT_EQ(chat->user(), "");
        EXPECT_EQ(chat->nickname(), "Nick");
    }
    // Stands for the next start of the game: a new manager has nothing but the id to go on. The
    // account exists by now, so the login must succeed without a registration.
    chat.reset();
    LogCapture log(LogLevel::Info);
    chat = newChat();
    ASSERT_TRUE(chat->connectWithIDAndNickname(id, "Nick"));
    ASSERT_TRUE(waitFor([&] { return chat->isConnected(); }));
    EXPECT_FALSE(log.contains("Registering new user"));
    EXPECT_EQ(logins, 2);
}

TEST_F(LarkChatManagerIntegrationTest, AChangedSaltEndsInLoginFailedAndStaysDisconnected) {
    std::string id = freshId("salt");
    chat = newChat();
    ASSERT_TRUE(chat->connectWithIDAndNickname(id, "Nick"));
    ASSERT_TRUE(waitFor([&] { return chat->isConnected(); }));
    chat->disconnect();

    // The salt enters into the derived password, so the same id now logs in with a wrong one. The
    // manager then tries to register, and that fails too because the account name is taken.
    Settings::shared().set("chat.passwordSalt", "Another/salt/123");
    LogCapture log(LogLevel::Info);
    std::optional<std::optional<LarkChatError>> answer;
    chat->connectWithIDAndNicknameWithCompletionHandler(id, "Nick", [&](auto e) { answer = e; });
    ASSERT_TRUE(waitFor([&] { return failures == 1; }));
    EXPECT_FALSE(chat->isConnected());
    EXPECT_TRUE(chat->isDisconnected());
    EXPECT_TRUE(log.contains("LarkChat: Could not register"));
    ASSERT_TRUE(answer && answer->has_value());
    EXPECT_EQ(answer->value().code, 0);
    // 1.5 s is longer than the first back-off of 1 s, so a wrongly scheduled retry would show up
    // in the counters.
    settle(1.5);  // nothing retries on its own
    EXPECT_EQ(logins, 1);
    EXPECT_EQ(failures, 1);
}

TEST_F(LarkChatManagerIntegrationTest, ACaFileThatDoesNotVouchForTheServerRefusesIt) {
    // Makes a well-formed certificate that has nothing to do with the server's. The file can be
    // loaded, so the refusal comes from checking the server against it. This needs the openssl
    // command on the machine running the tests.
    std::filesystem::path otherCa = dataDir->path() / "other-ca.pem";
    std::string command = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=other -keyout " +
                          (dataDir->path() / "other.key").string() + " -out " + otherCa.string() +
                          " >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    Settings::shared().set("chat.caFile", otherCa.string());
    LogCapture log(LogLevel::Error);
    chat = newChat();
    ASSERT_TRUE(chat->connectWithIDAndNickname(freshId("ca"), "Nick"));
    ASSERT_TRUE(waitFor([&] { return failures == 1; }));
    EXPECT_TRUE(chat->isDisconnected());
    EXPECT_TRUE(log.contains("certificate")) << (log.lines().empty() ? "" : log.lines().back());
    EXPECT_EQ(logins, 0);
}

TEST_F(LarkChatManagerIntegrationTest, AServerOfferingNoStartTlsReceivesNoCredentials) {
    PlainStreamServer server;
    Settings::shared().set("chat.port", server.port());
    LogCapture log(LogLevel::Error);
    chat = newChat();
    std::string id = freshId("plain");
    ASSERT_TRUE(chat->connectWithIDAndNickname(id, "Nick"));
    ASSERT_TRUE(waitFor([&] { return failures == 1; }));
    // One copy for all the checks below, so they look at the same bytes.
    std::string received = server.received();
    // Shows that the client did get as far as opening a stream; without this the checks for
    // missing data would pass on an empty string.
    EXPECT_NE(received.find("<stream:stream"), std::string::npos);
    // PLAIN sends the password in Base64 inside the auth element, where a search for the password
    // itself wouldn't find it. Looking for the element covers that form, the next check the
    // unencoded one.
    EXPECT_EQ(received.find("<auth"), std::string::npos) << received;
    EXPECT_EQ(received.find(chat->generatePassword(chat->formatLogin(id))), std::string::npos);
    EXPECT_TRUE(log.contains("STARTTLS"));
}

TEST_F(LarkChatManagerIntegrationTest, ANewRawIdWhileOnlineMovesThePresence) {
    std::string oldId = freshId("old"), newId = freshId("moved"), watcherId = freshId("watcher");
    chat = newChat();
    // Connecting once registers each account, which the Watcher clients need because they can just
    // log in. newId is left out and gets registered during the switch.
    for (const std::string& id : {watcherId, oldId}) {  // both accounts exist
        ASSERT_TRUE(chat->connectWithIDAndNickname(id, "Nick"));
        ASSERT_TRUE(waitFor([&] { return chat->isConnected(); }));
        chat->disconnect();
    }
    // Watcher logs in by account name, so the token prefix is added by hand here. The block below
    // is closed before the game logs in as oldId, so the client that approved the request is no
    // longer online under that account.
    std::string watcherLocal = "larkrow_vessel_" + watcherId, oldLocal = "larkrow_vessel_" + oldId;
    {
        // The old account approves the watcher's subscription while the game is away.
        Watcher old(oldLocal, chat->generatePassword(chat->formatLogin(oldId)), serverPort, caFile);
        Watcher watcher(watcherLocal, chat->generatePassword(chat->formatLogin(watcherId)), serverPort, caFile);
        // Both clients are polled in the condition, since each one handles its traffic in its own
        // poll() call.
        ASSERT_TRUE(waitFor([&] { old.poll(); watcher.poll(); return old.online() && watcher.online(); }));
        watcher.subscribeTo(oldLocal + "@localhost");
        ASSERT_TRUE(waitFor([&] { old.poll(); watcher.poll(); return watcher.subscribed(); }));
    }
    // A new client starts with an empty presence list, so the "available" awaited below can't be
    // left over from the block above.
    Watcher watcher(watcherLocal, chat->generatePassword(chat->formatLogin(watcherId)), serverPort, caFile);
    ASSERT_TRUE(waitFor([&] { watcher.poll(); return watcher.online(); }));
    ASSERT_TRUE(chat->connectWithIDAndNickname(oldId, "Nick"));
    ASSERT_TRUE(waitFor([&] { watcher.poll(); return watcher.saw(oldLocal + "@localhost available"); }));

    EXPECT_TRUE(chat->connectWithIDAndNickname(oldId, "Nick"));  // the same id changes nothing
    EXPECT_TRUE(chat->isConnected());
    ASSERT_TRUE(chat->connectWithIDAndNickname(newId, "Nick"));
    // The id changes as soon as the call returns, before the new login has finished.
    EXPECT_EQ(chat->user(), newId);
    // Waiting for this entry shows that the server was told about the old account going offline,
    // and not just that the manager dropped its own state.
    ASSERT_TRUE(waitFor([&] { watcher.poll(); return watcher.saw(oldLocal + "@localhost unavailable"); }));
    ASSERT_TRUE(waitFor([&] { watcher.poll(); return chat->isConnected(); }));
    EXPECT_EQ(chat->myJID().rfind("larkrow_vessel_" + newId + "@", 0), 0u);
}

TEST_F(LarkChatManagerIntegrationTest, AfterTheStreamIsCutItIsOnlineAgainAfterTheFirstBackOff) {
    // The manager is given the proxy's port, so its stream can be broken without stopping the
    // server.
    StreamProxy proxy(serverPort);
    Settings::shared().set("chat.port", proxy.port());
    LogCapture log(LogLevel::Warning);
    chat = newChat();
    ASSERT_TRUE(chat->connectWithIDAndNickname(freshId("cut"), "Nick"));
    ASSERT_TRUE(waitFor([&] { return chat->isConnected(); }));
    proxy.cutAll();
    // The loss has to be seen first; the wait for isConnected() further down would otherwise be
    // met by the old connection.
    ASSERT_TRUE(waitFor([&] { return !chat->isConnected(); }));
    // While a retry is pending both isConnected() and isDisconnected() are false: the latter is
    // for a manager that has given up or was told to stop.
    EXPECT_FALSE(chat->isDisconnected());
    EXPECT_TRUE(log.contains("trying again in 1 s"));
    // 8 s leave room for the 1 s back-off and a full login after it.
    ASSERT_TRUE(waitFor([&] { return chat->isConnected(); }, 8));
    EXPECT_EQ(logins, 2);
    EXPECT_EQ(proxy.connections(), 4);  // login, registration, login, then one after the cut
}

TEST_F(LarkChatManagerIntegrationTest, DisconnectAbandonsAWaitingLoginWithAnError) {
    chat = newChat();
    std::optional<std::optional<LarkChatError>> answer;
    chat->connectWithIDAndNicknameWithCompletionHandler(freshId("gone"), "Nick", [&](auto e) { answer = e; });
    // The run loop hasn't turned since the connect call, so the handler must be called with its
    // error from within disconnect() itself.
    chat->disconnect();
    ASSERT_TRUE(answer && answer->has_value());
    settle(1.0);  // the abandoned attempt's events are dropped
    EXPECT_EQ(logins, 0);
    EXPECT_TRUE(chat->isDisconnected());
}

// Two (or more) players online at once, each with its own recorder.
class LarkChatTwoPlayersTest : public LarkChatManagerIntegrationTest {
protected:
    // Held through a unique_ptr, so the recorder keeps its address when the player is handed
    // around. The manager is given that address as a delegate.
    struct Player {
        std::string id;
        std::unique_ptr<LarkChatManager> chat;
        test::ChatRecorder recorder;
    };
    // Returns when the player is online. A different token puts the player into another
    // application on the same server. The checks are EXPECT because ASSERT can't be used in a
    // function that returns a value, so a player is returned even if the login failed.
    std::unique_ptr<Player> online(const std::string& tag, const std::string& token = "larkrow_vessel") {
        auto p = std::make_unique<Player>();
        p->id = freshId(tag);
        p->chat = std::make_unique<LarkChatManager>();
        p->chat->setAppToken(token);
        p->chat->addMessageDelegate(&p->recorder);
        p->chat->addContactsDelegate(&p->recorder);
        EXPECT_TRUE(p->chat->connectWithIDAndNickname(p->id, "Nick " + tag));
        EXPECT_TRUE(waitFor([&] { return p->chat->isConnected(); })) << tag;
        return p;
    }
    // Builds a raw stanza for sendElement(), which lets a test send what sendMessageTo() has no
    // parameter for, such as a type of its own. Nothing is escaped, so the inner text must already
    // be valid XML.
    static std::string message(const std::string& type, const std::string& to, const std::string& inner) {
        return "<message type='" + type + "' to='" + to + "'>" + inner + "</message>";
    }
};

TEST_F(LarkChatTwoPlayersTest, ChatAndCustomMessagesArriveWithTheirRowsAndDictionaries) {
    auto a = online("ma");
    auto b = online("mb");
    test::ChatRecorder second;
    b->chat->addMessageDelegate(&second);
    ASSERT_TRUE(a->chat->sendMessageTo("hello <there> & you", b->id));
    // There is no wait before this check: the sender's delegate is told during the call. A
    // player's own message counts as read from the start.
    ASSERT_EQ(a->recorder.sent.size(), 1u);
    EXPECT_EQ(a->recorder.sent[0].asDictionary().at("receiver").asString(), b->id);
    EXPECT_TRUE(a->recorder.sent[0].asDictionary().at("read").asBool());
    EXPECT_TRUE(a->chat->sendMessageTo("", b->id));  // nothing sent, nothing stored

    XmlElement payload("invite", "urn:x:duel");
    payload.setAttribute("token", "t-1");
    ASSERT_TRUE(a->chat->sendCustomMessageWithTypeTo(payload, "match_accept", b->id));
    // An empty type is allowed and must arrive as an empty kind, not be dropped.
    ASSERT_TRUE(a->chat->sendCustomMessageWithTypeTo(payload, "", b->id));
    // Waits for both delegates of b. The chat message was sent before the two custom ones, so it
    // has been handled by the time they are in.
    ASSERT_TRUE(waitFor([&] { return b->recorder.kinds.size() == 2 && second.kinds.size() == 2; }));
    ASSERT_EQ(b->recorder.received.size(), 1u);
    EXPECT_EQ(second.received.size(), 1u);
    EXPECT_EQ(b->recorder.kinds, (std::vector<std::string>{"match_accept", ""}));
    const auto& m = b->recorder.received[0].asDictionary();
    EXPECT_EQ(m.at("message").asString(), "hello <there> & you");
    EXPECT_EQ(m.at("sender").asString(), a->id);
    EXPECT_NEAR(m.at("createdAt").asDate().sinceReferenceDate, Clock::shared().sinceReferenceDate(), 5);
    // The body travels as XML text, so it is parsed again to show that the namespace and the
    // attribute survived the trip.
    auto body = XmlElement::parse(b->recorder.custom[0].asDictionary().at("body").asString());
    ASSERT_TRUE(body);
    EXPECT_EQ(body->child("invite", "urn:x:duel")->attribute("token"), "t-1");
    EXPECT_EQ(a->recorder.customSent.size(), 2u);
    EXPECT_EQ(b->recorder.offThread + second.offThread + a->recorder.offThread, 0);

    auto rows = LarkChatDatabase::sharedInstance().getMessagesBetweenAndUserLimit(a->id, b->id, 10);
    // One row was written by the sender and one by the receiver for the same chat message. The two
    // custom messages and the empty one leave no rows.
    ASSERT_EQ(rows.size(), 2u);  // both players keep their rows in this one process's store
    // The two rows describe the same message, so their order isn't relied on; a multiset compares
    // the statuses without it.
    std::multiset<std::string> statuses;
    for (const auto& row : rows) {
        EXPECT_EQ(row.asDictionary().at("sender").asString(), a->id);
        EXPECT_EQ(row.asDictionary().at("receiver").asString(), b->id);
        statuses.insert(row.asDictionary().at("status").asString());
    }
    EXPECT_EQ(statuses, (std::multiset<std::string>{"received", "sent"}));
}

TEST_F(LarkChatTwoPlayersTest, SendersOfAnotherApplicationOrServerAndGroupChatsGetNothingThrough) {
    auto b = online("fb");
    std::string bAddress = b->chat->formatLogin(b->id);
    auto other = online("fo", "otherapp");
    other->chat->sendElement(message("chat", bAddress, "<body>psst</body>"));
    // A dropped message reaches no delegate, so localSender() is used as the sign that it arrived
    // and was looked at. Without it the checks for empty recorders could pass too early.
    ASSERT_TRUE(waitFor([&] { return b->chat->localSender() == other->chat->formatLogin(other->id); }));

    // The account domain changes while the connection still goes to this machine, so this player
    // belongs to another domain. farAddress is taken before the setting is put back, just as
    // bAddress was taken under "localhost".
    Settings::shared().set("chat.host", "elsewhere.localhost");
    Settings::shared().set("chat.serverAddress", "127.0.0.1");
    auto far = online("fe");
    std::string farAddress = far->chat->formatLogin(far->id);
    Settings::shared().set("chat.host", "localhost");
    far->chat->sendElement(message("chat", bAddress, "<body>psst</body>"));
    far->chat->sendElement(message("custom_match_invite", bAddress, "<body><invite/></body>"));
    ASSERT_TRUE(waitFor([&] { return b->chat->localSender() == farAddress; }));

    auto a = online("fa");
    // Sent to the full address including the resource, since XMPP servers don't deliver group chat
    // messages sent to a bare account address.
    a->chat->sendElement(message("groupchat", b->chat->myJID(), "<body>room talk</body>"));
    // Goes out after the group chat message on the same stream, so its arrival means that the
    // earlier one has been through b's filter as well.
    ASSERT_TRUE(a->chat->sendMessageTo("direct", b->id));
    ASSERT_TRUE(waitFor([&] { return !b->recorder.received.empty(); }));
    settle(0.3);
    ASSERT_EQ(b->recorder.received.size(), 1u);
    EXPECT_EQ(b->recorder.received[0].asDictionary().at("message").asString(), "direct");
    EXPECT_TRUE(b->recorder.custom.empty());
    EXPECT_TRUE(LarkChatDatabase::sharedInstance().getMessagesBetweenAndUserLimit(far->id, b->id, 10).empty());
}

TEST_F(LarkChatTwoPlayersTest, FriendsAreAcceptedStrangersWaitUntilAddedAndTheRosterIsReported) {
    auto a = online("ra");
    auto b = online("rb");
    auto c = online("rc");
    auto s = online("rs");
    // b and c approve a and nobody else, s approves nobody. That gives a two contacts who accept
    // at once and one who keeps the request waiting.
    for (Player* p : {b.get(), c.get()})
        p->chat->setSubscriptionApprover([id = a->id](const std::string& rawId) { return rawId == id; });
    s->chat->setSubscriptionApprover([](const std::string&) { return false; });

    LogCapture log(LogLevel::Info);
    const std::string toB = "to='" + a->chat->formatLogin(b->id) + "'";
    int approvalsToB = 0;
    // Counts approvals as they leave a, by recipient. Looking at b's side wouldn't show a second
    // approval sent for nothing.
    a->chat->setSendObserver([&](const std::string& xml) {
        if (xml.find("type='subscribed'") != std::string::npos && xml.find(toB) != std::string::npos) ++approvalsToB;
    });
    a->chat->addBuddies({b->id, c->id});
    ASSERT_TRUE(waitFor([&] { return a->recorder.hasStatus(b->id + " available") &&
                                     a->recorder.hasStatus(c->id + " available"); }));
    ASSERT_GE(a->recorder.names.size(), 2u);
    EXPECT_EQ(a->recorder.names[0], b->id + " -");  // pending, in list order
    EXPECT_EQ(a->recorder.names[1], c->id + " -");

    a->chat->addBuddies({s->id});
    // The log line shows that the request has reached s; the half second after it gives a wrong
    // approval time to come back.
    ASSERT_TRUE(waitFor([&] { return log.contains("waits until the player adds him"); }));
    settle(0.5);
    EXPECT_FALSE(a->recorder.hasStatus(s->id + " available"));
    // Adding a is what releases the waiting request, although the approver of s still answers
    // false.
    s->chat->addBuddies({a->id});
    ASSERT_TRUE(waitFor([&] { return a->recorder.hasStatus(s->id + " available"); }));

    // b's item at a is now "to": a granted b in advance, so b's own request is
    // approved by the server without reaching a. Granted once, though the server
    // pushes the entry again after every approval.
    settle(0.5);
    EXPECT_EQ(approvalsToB, 1);
    b->chat->addBuddies({a->id});
    ASSERT_TRUE(waitFor([&] { return b->recorder.hasStatus(a->id + " available"); }));
    EXPECT_FALSE(log.contains("Presence subscription request from larkrow_vessel_" + b->id));
    EXPECT_EQ(a->recorder.offThread, 0);
}

TEST_F(LarkChatTwoPlayersTest, APublishedProfileReachesAContactAndTheNodeIsCreatedOnce) {
    auto a = online("pa");
    auto b = online("pb");
    // A login also creates the profile node and then stores this flag. The wait makes sure that
    // the node exists before anything is published to it.
    ASSERT_TRUE(waitFor([&] {
        return LarkChatDatabase::sharedInstance().getBoolSettingForUserAndKey(a->id, "profile_created");
    }));
    // Both approve each other and both add the other, and the test waits for presence in both
    // directions before publishing.
    a->chat->setSubscriptionApprover([id = b->id](const std::string& rawId) { return rawId == id; });
    b->chat->setSubscriptionApprover([id = a->id](const std::string& rawId) { return rawId == id; });
    b->chat->addBuddies({a->id});
    a->chat->addBuddies({b->id});
    ASSERT_TRUE(waitFor([&] { return a->recorder.hasStatus(b->id + " available") &&
                                     b->recorder.hasStatus(a->id + " available"); }));
    a->chat->publishProfile({{"k", Value(Value::Array{1, 2})}});
    ASSERT_TRUE(waitFor([&] { return !b->recorder.profiles.empty(); }));
    // Values are reduced to text on the way, and an array to its first element: {"k": [1, 2]}
    // arrives as {"k": "1"}.
    EXPECT_EQ(b->recorder.profiles.back().first, Value(Value::Dictionary{{"k", "1"}}));
    EXPECT_EQ(b->recorder.profiles.back().second, a->id);

    // This capture starts after the first login, so a "create profile" line in it could come just
    // from the second one. The stored flag has to prevent that.
    LogCapture log(LogLevel::Info);
    a->chat->disconnect();
    ASSERT_TRUE(a->chat->connectWithIDAndNickname(a->id, "Nick"));
    ASSERT_TRUE(waitFor([&] { return a->chat->isConnected(); }));
    settle(0.3);
    EXPECT_FALSE(log.contains("create profile"));
}

}  // namespace
}  // namespace qm
