/*
 * Runs the shared AsyncronousConnection over real HTTP against a loopback server and compares the
 * exact list of messages its delegate receives. Requests go through CurlHttp, the answers come
 * back on the main RunLoop, and the recording delegates turn each one into a short string.
 * Timeouts are driven by a virtual clock, which tests move with advance, so a minute of silence
 * costs no real time. Since the connection is shared and takes one request at a time, it is reset
 * around each test, and most tests wait until it is idle before asking again or checking.
 */
#include "libs/http/AsyncronousConnection.h"

#include <gtest/gtest.h>

#include <atomic>

#include "core/Clock.h"
#include "core/RunLoop.h"
#include "platform/desktop/CurlHttp.h"
#include "support/LoopbackHttpServer.h"

namespace qm {
namespace {

// Writes down every message it gets, in order.
class RecordingDelegate : public AsyncronousConnectionDelegate {
public:
    void dataReceived(const std::vector<uint8_t>& data) override {
        events.push_back("data:" + std::string(data.begin(), data.end()));
    }
    void responseLocationReceived(const std::string& location) override { events.push_back("location:" + location); }
    void noInformationReturned() override { events.push_back("none"); }
    void eTagReceived(const std::string& eTag) override { events.push_back("etag:" + eTag); }

    std::vector<std::string> events;
};

// Also says that it handles failure statuses. The plain recorder does not, and for it a failing
// server ends in "none" after the retries.
class StatusDelegate : public RecordingDelegate {
public:
    bool respondsToHandleConnectionFailureWithStatusCode() const override { return true; }
    void handleConnectionFailureWithStatusCode(int32_t status) override {
        events.push_back("status:" + std::to_string(status));
    }
};

class AsyncronousConnectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        RunLoop::resetMain(std::make_shared<VirtualClock>());
        // The old shared object goes first, because the loader set below must land in the one the
        // test will use.
        AsyncronousConnection::resetShared();
        connection().setHttp(std::make_shared<CurlHttp>());
        auto& s = server.server();
        s.Get("/doc", [this](const httplib::Request& req, httplib::Response& res) {
            ++hits;
            // Set before the tag is compared, so the 304 answer carries it too.
            res.set_header("Etag", "\"abc\"");
            if (req.get_header_value("If-None-Match") == "\"abc\"") {
                res.status = 304;
                return;
            }
            res.set_content("{\"x\":1}", "application/json");
        });
        s.Get("/plain", [this](const httplib::Request&, httplib::Response& res) {
            ++hits;
            res.set_content("plain", "text/plain");
        });
        s.Get("/created", [this](const httplib::Request&, httplib::Response& res) {
            ++hits;
            res.status = 201;
            res.set_header("Location", "/things/7");
            // This body must not show up in the events, as the Location header takes its place.
            res.set_content("ignored", "text/plain");
        });
        s.Get("/moved", [this](const httplib::Request&, httplib::Response& res) {
            ++hits;
            res.set_redirect("/plain");
        });
        s.Get("/fail", [this](const httplib::Request&, httplib::Response& res) {
            ++hits;
            res.status = 500;
        });
        s.Get("/missing", [this](const httplib::Request&, httplib::Response& res) {
            ++hits;
            res.status = 404;
        });
        s.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            ++hits;
            // Blocks the server's handler until the gate opens, which makes the request look
            // silent to the client.
            gate.wait();
            res.set_content("late", "text/plain");
        });
        auto echo = [this](const httplib::Request& req, httplib::Response& res) {
            ++hits;
            // Sends back what arrived: a PUT of [1] becomes "PUT|application/json|[1]".
            res.set_content(req.method + "|" + req.get_header_value("Content-Type") + "|" + req.body, "text/plain");
        };
        s.Post("/echo", echo);
        s.Put("/echo", echo);
        ASSERT_TRUE(server.start());
    }

    void TearDown() override {
        // Opened first, because a handler still waiting at the gate would keep the server from
        // stopping.
        gate.open();
        AsyncronousConnection::resetShared();
        server.stop();
        RunLoop::resetMain();
    }

    static AsyncronousConnection& connection() { return AsyncronousConnection::sharedAsyncronousConnection(); }

    bool waitIdle() {
        // Returns true once no request is under way, retries included; that can be before anything
        // was sent if the request failed at once.
        return RunLoop::main().runUntil([] { return !connection().isUploading(); }, 20);
    }

    test::LoopbackHttpServer server;
    test::Gate gate;
    // Atomic because the server's handlers count on their own threads while the test reads.
    std::atomic<int> hits{0};
};

TEST_F(AsyncronousConnectionTest, SecondRequestWhileBusyIsRefusedAtOnce) {
    RecordingDelegate first, second;
    connection().httpRequestDelegate(server.url("/plain"), &first);
    connection().httpRequestDelegate(server.url("/plain"), &second);
    // Checked before the loop has run: the refusal comes from inside the call. The first request
    // goes on undisturbed, and the server sees just that one.
    EXPECT_EQ(second.events, (std::vector<std::string>{"none"}));
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(first.events, (std::vector<std::string>{"data:plain"}));
    EXPECT_EQ(hits, 1);
}

TEST_F(AsyncronousConnectionTest, EntityTagThenNotModified) {
    RecordingDelegate delegate;
    connection().httpRequestEtagDelegate(server.url("/doc"), std::nullopt, &delegate);
    ASSERT_TRUE(waitIdle());
    // The tag is reported before the data, so a delegate knows it when the body arrives.
    EXPECT_EQ(delegate.events, (std::vector<std::string>{"etag:\"abc\"", "data:{\"x\":1}"}));

    delegate.events.clear();
    connection().httpRequestEtagDelegate(server.url("/doc"), std::string("\"abc\""), &delegate);
    ASSERT_TRUE(waitIdle());
    // A 304 arrives as empty data after the same tag. The delegate is not told the status, so the
    // empty body is its sign that nothing changed.
    EXPECT_EQ(delegate.events, (std::vector<std::string>{"etag:\"abc\"", "data:"}));
}

TEST_F(AsyncronousConnectionTest, LocationIsReportedInsteadOfTheBody) {
    RecordingDelegate delegate;
    connection().httpRequestDelegate(server.url("/created"), &delegate);
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(delegate.events, (std::vector<std::string>{"location:/things/7"}));
}

TEST_F(AsyncronousConnectionTest, RedirectIsFollowedToTheDocument) {
    RecordingDelegate delegate;
    connection().httpRequestDelegate(server.url("/moved"), &delegate);
    ASSERT_TRUE(waitIdle());
    // A redirect has a Location header as well, but it is followed and no location event is sent,
    // unlike the 201 above.
    EXPECT_EQ(delegate.events, (std::vector<std::string>{"data:plain"}));
}

TEST_F(AsyncronousConnectionTest, ServerErrorWithoutHandlerIsTriedFourTimes) {
    RecordingDelegate delegate;
    connection().httpRequestDelegate(server.url("/fail"), &delegate);
    ASSERT_TRUE(waitIdle());
    // One first try and three retries, with a single message at the end.
    EXPECT_EQ(hits, 4);
    EXPECT_EQ(delegate.events, (std::vector<std::string>{"none"}));
    EXPECT_FALSE(connection().hasConnection());
}

TEST_F(AsyncronousConnectionTest, ServerErrorWithHandlerIsReportedOnce) {
    StatusDelegate delegate;
    connection().httpRequestDelegate(server.url("/missing"), &delegate);
    ASSERT_TRUE(waitIdle());
    // With a handler for statuses, the 404 is passed on after one request and no "none" follows.
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(delegate.events, (std::vector<std::string>{"status:404"}));
}

TEST_F(AsyncronousConnectionTest, RefusedConnectionIsTriedFourTimesThenGivenUp) {
    // Nothing listens on this port, so each try fails without an HTTP status.
    int port = test::LoopbackHttpServer::unusedPort();
    RecordingDelegate delegate;
    connection().httpRequestDelegate("http://127.0.0.1:" + std::to_string(port) + "/", &delegate);
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(delegate.events, (std::vector<std::string>{"none"}));
    EXPECT_EQ(connection().requestAttempt(), 3);  // the first try and three retries
}

// Each try gets 60 seconds of its own: after 59 nothing has been reported, and one more second
// ends it. The first three times a new try follows, after the fourth the delegate hears "none".
TEST_F(AsyncronousConnectionTest, WatchdogGivesUpEachSilentTry) {
    RecordingDelegate delegate;
    connection().httpRequestDelegate(server.url("/slow"), &delegate);
    for (int attempt = 1; attempt <= 4; ++attempt) {
        // The try must have reached the server before the clock moves, or the time would not count
        // against it. Earlier tries still wait at the gate, so arrived() grows by one each round.
        ASSERT_TRUE(RunLoop::main().runUntil([&] { return gate.arrived() == attempt; }, 10)) << attempt;
        // requestAttempt counts from zero, so the fourth try is number 3.
        EXPECT_EQ(connection().requestAttempt(), attempt - 1);
        RunLoop::main().advance(59);
        EXPECT_TRUE(delegate.events.empty());
        RunLoop::main().advance(1);
    }
    EXPECT_EQ(delegate.events, (std::vector<std::string>{"none"}));
    EXPECT_FALSE(connection().isUploading());
}

// A watchdog left over from the first request would fire at 60 s. The second request starts at 30
// s, so its own is not due before 90 s, and at 70 s it must still be on its first try.
TEST_F(AsyncronousConnectionTest, AnEarlierRequestsWatchdogDoesNotCutALaterOneShort) {
    RecordingDelegate delegate;
    connection().httpRequestDelegate(server.url("/plain"), &delegate);
    ASSERT_TRUE(waitIdle());
    RunLoop::main().advance(30);
    connection().httpRequestDelegate(server.url("/slow"), &delegate);
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return gate.arrived() == 1; }, 10));
    RunLoop::main().advance(40);  // 70 s after the first request began
    // Still attempt zero and one arrival: nothing was cut off and sent again.
    EXPECT_EQ(connection().requestAttempt(), 0);
    EXPECT_EQ(gate.arrived(), 1);
    gate.open();
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(delegate.events, (std::vector<std::string>{"data:plain", "data:late"}));
}

TEST_F(AsyncronousConnectionTest, PostAndPutSendJson) {
    RecordingDelegate delegate;
    connection().httpRequestPostWithValueDelegate(server.url("/echo"), "{\"k\":\"v\"}", &delegate);
    ASSERT_TRUE(waitIdle());
    connection().httpRequestPutWithValueDelegate(server.url("/echo"), "[1]", &delegate);
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(delegate.events, (std::vector<std::string>{"data:POST|application/json|{\"k\":\"v\"}",
                                                         "data:PUT|application/json|[1]"}));
}

TEST_F(AsyncronousConnectionTest, WithoutAnyLoaderTheRequestFailsAtOnce) {
    connection().setHttp(nullptr);
    RecordingDelegate delegate;
    connection().httpRequestDelegate(server.url("/plain"), &delegate);
    // As with the refusal when busy, the answer comes inside the call, without the loop running.
    EXPECT_EQ(delegate.events, (std::vector<std::string>{"none"}));
    EXPECT_FALSE(connection().isUploading());
}

// Asks again from inside the answer, as a poller would.
class ChainingDelegate : public RecordingDelegate {
public:
    void dataReceived(const std::vector<uint8_t>& data) override {
        RecordingDelegate::dataReceived(data);
        // Asks just once more, as the second answer makes the size 2; without the test it would go
        // on for ever. The connection must count as free by the time it calls the delegate, or
        // this request would be refused with "none".
        if (events.size() == 1) AsyncronousConnection::sharedAsyncronousConnection().httpRequestDelegate(next, this);
    }
    std::string next;
};

TEST_F(AsyncronousConnectionTest, DelegateMayAskAgainFromItsCallback) {
    ChainingDelegate delegate;
    delegate.next = server.url("/plain");
    connection().httpRequestDelegate(server.url("/plain"), &delegate);
    // Waits for the second event and not for idleness, since the answer itself starts new work.
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return delegate.events.size() == 2; }, 10));
    EXPECT_EQ(delegate.events, (std::vector<std::string>{"data:plain", "data:plain"}));
}

TEST_F(AsyncronousConnectionTest, DelegateThatGoesAwayIsNotCalled) {
    {
        RecordingDelegate delegate;
        // The delegate is destroyed at the end of this block, before the loop has run to deliver
        // the answer.
        connection().httpRequestDelegate(server.url("/plain"), &delegate);
    }
    ASSERT_TRUE(waitIdle());  // would crash on a dangling delegate under the sanitizers
    // The request itself was still carried out.
    EXPECT_EQ(hits, 1);
}

}  // namespace
}  // namespace qm
