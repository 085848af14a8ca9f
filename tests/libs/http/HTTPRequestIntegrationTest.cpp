/*
 * Tests HTTPRequest over real HTTP against a loopback server: what its completion handler gets,
 * how often the server is asked, and when it gives up. Tests go through start(), which stores the
 * handler's arguments in an Outcome, then finish(), which runs the main loop until the handler has
 * been called. Time is virtual, so the watchdog is tested by advancing the clock. Data and error
 * are independent here: a failed request can still deliver the body the server sent with its
 * status.
 */
#include "libs/http/HTTPRequest.h"

#include <gtest/gtest.h>

#include <atomic>

#include "core/Clock.h"
#include "core/RunLoop.h"
#include "platform/desktop/CurlHttp.h"
#include "support/LoopbackHttpServer.h"

namespace qm {
namespace {

struct Outcome {
    // Counted rather than flagged, so that a handler called twice is noticed.
    int calls = 0;
    std::optional<std::vector<uint8_t>> data;
    std::optional<HTTPError> error;
    // The marker keeps missing data apart from a body that is merely empty.
    std::string body() const { return data ? std::string(data->begin(), data->end()) : "<nothing>"; }
};

class HTTPRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        RunLoop::resetMain(std::make_shared<VirtualClock>());
        auto& s = server.server();
        s.Get("/picture", [this](const httplib::Request&, httplib::Response& res) {
            ++hits;
            res.set_content("PNGDATA", "image/png");
        });
        s.Get("/tiny", [this](const httplib::Request&, httplib::Response& res) {
            ++hits;
            res.set_content("ok", "text/plain");
        });
        s.Get("/missing", [this](const httplib::Request&, httplib::Response& res) {
            ++hits;
            res.status = 404;
            res.set_content("not here", "text/plain");
        });
        s.Get("/busy", [this](const httplib::Request&, httplib::Response& res) {
            ++hits;
            res.status = 503;
            res.set_content("busy", "text/plain");
        });
        s.Get("/recovering", [this](const httplib::Request&, httplib::Response& res) {
            // The first request is turned away and later ones succeed, so one retry is enough.
            if (++hits == 1) {
                res.status = 503;
                return;
            }
            res.set_content("back", "text/plain");
        });
        s.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            ++hits;
            gate.wait();
            res.set_content("late", "text/plain");
        });
        s.Get(R"(/path with space/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
            ++hits;
            // The server matches the decoded path, so "a%20b" in the URL arrives here as "a b".
            res.set_content(req.matches[1].str(), "text/plain");
        });
        ASSERT_TRUE(server.start());
    }

    void TearDown() override {
        // Frees a handler still held by /slow before the server is stopped.
        gate.open();
        http.reset();  // closes the kept-alive connections, so the server stops at once
        server.stop();
        RunLoop::resetMain();
    }

    // Starts a request; the caller may drop what it returns: the request keeps itself alive.
    std::shared_ptr<HTTPRequest> start(const std::string& url, Outcome& outcome, bool withLoader = true) {
        auto request = HTTPRequest::init();
        if (withLoader) request->setHttp(http);
        // The outcome is held by reference, so it has to outlive the request, even one whose
        // returned pointer was dropped.
        request->httpRequestWithCompletionHandler(url, [&outcome](auto data, auto error) {
            ++outcome.calls;
            outcome.data = std::move(data);
            outcome.error = std::move(error);
        });
        return request;
    }

    bool finish(Outcome& outcome) {
        return RunLoop::main().runUntil([&] { return outcome.calls > 0; }, 20);
    }

    test::LoopbackHttpServer server;
    test::Gate gate;
    // Shared by the requests of a test. TearDown lets go of it before stopping the server.
    std::shared_ptr<Http> http = std::make_shared<CurlHttp>();
    std::atomic<int> hits{0};
};

TEST_F(HTTPRequestTest, BodyArrivesWithoutError) {
    Outcome outcome;
    start(server.url("/picture"), outcome);
    ASSERT_TRUE(finish(outcome));
    EXPECT_EQ(outcome.body(), "PNGDATA");
    EXPECT_FALSE(outcome.error);
}

TEST_F(HTTPRequestTest, ShortBodyIsStillDelivered) {
    Outcome outcome;
    start(server.url("/tiny"), outcome);
    ASSERT_TRUE(finish(outcome));
    EXPECT_EQ(outcome.body(), "ok");
    EXPECT_FALSE(outcome.error);
}

// A 404 is final: one request, and the handler gets both the server's text and an error with the
// status as its code.
TEST_F(HTTPRequestTest, NotFoundIsNotRetriedAndReportsItsStatus) {
    Outcome outcome;
    start(server.url("/missing"), outcome);
    ASSERT_TRUE(finish(outcome));
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(outcome.body(), "not here");
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->code, 404);
    EXPECT_EQ(outcome.error->domain, HTTPRequest::kErrorStatus);
}

TEST_F(HTTPRequestTest, UnavailableIsTriedFourTimesThenReportedOnce) {
    Outcome outcome;
    start(server.url("/busy"), outcome);
    ASSERT_TRUE(finish(outcome));
    // Gives a mistaken second call of the handler the chance to show before the calls are counted.
    RunLoop::main().runPending();
    EXPECT_EQ(hits, 4);
    EXPECT_EQ(outcome.calls, 1);
    ASSERT_TRUE(outcome.error);
    // After the retries the error has its own domain and the code 1, not 503. The body of the
    // refusal is still handed over.
    EXPECT_EQ(*outcome.error, (HTTPError{"Exceeded the max number of retries", 1}));
    EXPECT_EQ(outcome.body(), "busy");
}

TEST_F(HTTPRequestTest, UnavailableThenAvailableDeliversTheBody) {
    Outcome outcome;
    start(server.url("/recovering"), outcome);
    ASSERT_TRUE(finish(outcome));
    EXPECT_EQ(hits, 2);
    EXPECT_EQ(outcome.body(), "back");
    EXPECT_FALSE(outcome.error);
}

TEST_F(HTTPRequestTest, RefusedConnectionIsRetriedThenReported) {
    int port = test::LoopbackHttpServer::unusedPort();
    Outcome outcome;
    // The request is kept this time, because its attempt number and status are read afterwards.
    // Three is the last of the attempts 0 to 3.
    auto request = start("http://127.0.0.1:" + std::to_string(port) + "/x", outcome);
    ASSERT_TRUE(finish(outcome));
    EXPECT_EQ(request->requestAttempt(), 3);
    // Without an HTTP reply the status field holds the loader's error code.
    EXPECT_EQ(request->responseStatusCode(), int(HttpErrorCode::CannotConnectToHost));
    EXPECT_EQ(outcome.error->domain, HTTPRequest::kExceededRetries);
    EXPECT_FALSE(request->isUploading());
}

// The limit is 90 seconds, reached as 89 and 1. Unlike a refused connection, silence is not tried
// again, though the error domain is the same.
TEST_F(HTTPRequestTest, WatchdogEndsASilentRequestWithoutRetry) {
    Outcome outcome;
    start(server.url("/slow"), outcome);
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return gate.arrived() == 1; }, 10));
    RunLoop::main().advance(89);
    EXPECT_EQ(outcome.calls, 0);
    RunLoop::main().advance(1);
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_EQ(outcome.error->domain, HTTPRequest::kExceededRetries);
    // Lets the late answer through after the request was given up; it must not reach the handler
    // as a second call.
    gate.open();
    RunLoop::main().advance(200);
    RunLoop::main().runPending();
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_EQ(hits, 1);
}

TEST_F(HTTPRequestTest, UrlIsEscapedBeforeItIsLoaded) {
    Outcome outcome;
    auto request = start(server.url("/path with space/a%20b"), outcome);
    // Spaces become %20, while the %20 already there stays as it is and does not turn into %2520.
    // The URL can be read as soon as the request has started.
    EXPECT_EQ(request->getRequestUrl(), server.url("/path%20with%20space/a%20b"));
    ASSERT_TRUE(finish(outcome));
    EXPECT_EQ(outcome.body(), "a b");
}

TEST_F(HTTPRequestTest, WithoutAnyLoaderTheBlockGetsAConnectionProblem) {
    Outcome outcome;
    start(server.url("/picture"), outcome, false);
    // The handler has run before start() returned, so no waiting is needed. There is no data, and
    // the error differs from the one for used-up retries.
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_FALSE(outcome.data);
    EXPECT_EQ(*outcome.error, (HTTPError{"Problem connection", 1}));
}

}  // namespace
}  // namespace qm
