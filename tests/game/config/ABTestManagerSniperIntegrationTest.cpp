/*
 * Polls a loopback HTTP server through the shared connection and curl, then checks the groups the
 * manager holds and the property list it leaves on disk. A test sets the next answer with serve,
 * moves the virtual clock up to or past the hourly gate, asks for a poll and lets settle run the
 * main loop until the answer is in. The server's handlers run on other threads than the test, so
 * the answer fields are shared under one mutex.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>

#include "core/FileUtil.h"
#include "core/Log.h"
#include "core/PropertyList.h"
#include "core/RunLoop.h"
#include "core/Settings.h"
#include "game/shell/AppDelegate.h"
#include "game/config/ABTestManagerSniper.h"
#include "libs/http/AsyncronousConnection.h"
#include "platform/desktop/CurlHttp.h"
#include "support/LogCapture.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

// Holds the shared connection busy with a request of its own.
struct OtherClient : AsyncronousConnectionDelegate {
    void dataReceived(const std::vector<uint8_t>&) override { done = true; }
    void responseLocationReceived(const std::string&) override { done = true; }
    void noInformationReturned() override { done = true; }
    bool done = false;
};

class ABTestManagerSniperIntegrationTest : public test::VirtualTimeTest {
protected:
    void SetUp() override {
        VirtualTimeTest::SetUp();
        // Forgets which once-only messages were already logged, so the test that counts a single
        // warning does not depend on what ran before it.
        Log::resetOnce();
        ABTestManagerSniper::resetShared();
        AppDelegate::reset();
        AsyncronousConnection::resetShared();
        connection().setHttp(std::make_shared<CurlHttp>());
        auto& s = server.server();
        s.Get("/free/config/ab.json", [this](const httplib::Request& req, httplib::Response& res) {
            ++hits;
            std::lock_guard lock(mutex);
            lastIfNoneMatch = req.get_header_value("If-None-Match");
            if (!eTag.empty()) res.set_header("ETag", eTag);
            // An empty tag switches this branch off. A missing If-None-Match reads as an empty
            // string, so without the check it would match an empty tag and get 304 instead of the
            // body.
            if (!eTag.empty() && lastIfNoneMatch == eTag) {
                res.status = 304;
                return;
            }
            res.status = status;
            res.set_content(body, "application/json");
        });
        s.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            gate.wait();
            res.set_content("late", "text/plain");
        });
        ASSERT_TRUE(server.start());
        // Only the free address has a handler behind it, so a rising hit count also shows that the
        // manager chose that one.
        Settings::shared().set("publisher.freeBaseUrl", server.url("/free/"));
        Settings::shared().set("publisher.paidBaseUrl", server.url("/paid/"));
    }

    void TearDown() override {
        // Releases a handler still waiting in /slow, which could otherwise keep the server from
        // stopping.
        gate.open();
        ABTestManagerSniper::resetShared();
        AsyncronousConnection::resetShared();
        server.stop();
        AppDelegate::reset();
        VirtualTimeTest::TearDown();
    }

    static AsyncronousConnection& connection() { return AsyncronousConnection::sharedAsyncronousConnection(); }
    static ABTestManagerSniper& manager() { return ABTestManagerSniper::sharedABTestManager(); }

    // Replaces all three fields under one lock, so a request sees either the old answer or the new
    // one and not a mix.
    void serve(int newStatus, std::string newBody, std::string newETag) {
        std::lock_guard lock(mutex);
        status = newStatus;
        body = std::move(newBody);
        eTag = std::move(newETag);
    }
    std::string ifNoneMatch() {
        std::lock_guard lock(mutex);
        return lastIfNoneMatch;
    }
    // Runs the main loop until the shared connection is idle again.
    static bool settle() {
        return RunLoop::main().runUntil([] { return !connection().isUploading(); }, 20);
    }
    static Value storedFile() {
        auto bytes = readFile(ABTestManagerSniper::filePath());
        return bytes ? parsePropertyList(*bytes).value_or(Value()) : Value();
    }

    test::LoopbackHttpServer server;
    test::Gate gate;
    std::atomic<int> hits{0};
    std::mutex mutex;
    int status = 200;
    std::string body;
    std::string eTag;
    std::string lastIfNoneMatch;
};

const char* kFirst = R"({"kABTest_rocketWeapon": {"percentage": {"2": 100}, "version": 1}})";
// Moves a player from group 2 to 3 only because it has both a higher version and a reset.
const char* kSecond = R"({"kABTest_rocketWeapon": {"percentage": {"3": 100}, "version": 2, "reset": true}})";

TEST_F(ABTestManagerSniperIntegrationTest, PollsAtMostHourlyWithTheEntityTagOfTheLastDocument) {
    serve(200, kFirst, "\"e1\"");
    manager().setNewUserOfApp(true);  // the retention manager does this right after creating it
    // The first document has no reset, so only a new user draws a group from it. The flag
    // therefore has to be set before the main loop delivers the answer.
    ASSERT_TRUE(settle());
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(ifNoneMatch(), "");
    EXPECT_EQ(manager().getTestForTestKey(kABTest_rocketWeapon), 2);
    EXPECT_EQ(storedFile()["eTagSaved"].asString(), "\"e1\"");

    // 1800 + 1800 = 3600 seconds still holds the poll back; the one second added further down
    // makes 3601 and lets it through.
    advance(1800);
    manager().updateInformationFromServer();
    advance(1800);  // exactly an hour is not more than an hour
    manager().updateInformationFromServer();
    EXPECT_FALSE(connection().isUploading());
    EXPECT_EQ(hits, 1);

    advance(1);
    manager().updateInformationFromServer();
    ASSERT_TRUE(settle());
    EXPECT_EQ(hits, 2);
    EXPECT_EQ(ifNoneMatch(), "\"e1\"");  // answered "not modified"
    EXPECT_EQ(manager().getTestForTestKey(kABTest_rocketWeapon), 2);

    // The request still carries e1, which no longer matches, so the server sends the whole
    // document.
    serve(200, kSecond, "\"e2\"");
    advance(3601);
    manager().updateInformationFromServer();
    ASSERT_TRUE(settle());
    EXPECT_EQ(manager().getTestForTestKey(kABTest_rocketWeapon), 3);
    EXPECT_EQ(storedFile()["eTagSaved"].asString(), "\"e2\"");
    EXPECT_EQ(storedFile()["currentTestVersion"][kABTest_rocketWeapon].asInt(), 2);
}

TEST_F(ABTestManagerSniperIntegrationTest, FailedAndMalformedAnswersKeepTheStoredGroups) {
    serve(200, kFirst, "\"e1\"");
    manager().setNewUserOfApp(true);
    ASSERT_TRUE(settle());
    const Value stored = storedFile();
    ASSERT_EQ(manager().getTestForTestKey(kABTest_rocketWeapon), 2);

    // A server error: the connection tries four times, then the manager waits.
    serve(500, kSecond, "");
    advance(3601);
    manager().updateInformationFromServer();
    ASSERT_TRUE(settle());
    // One hit from the first poll plus four attempts. The 500 carries a document that would move
    // the player to group 3, so a group of 2 shows that the body of a failed answer is not used.
    EXPECT_EQ(hits, 5);
    EXPECT_EQ(manager().getTestForTestKey(kABTest_rocketWeapon), 2);
    EXPECT_EQ(storedFile(), stored);
    // Its retry passes the same hourly gate, counted from that request.
    advance(ABTestManagerSniper::kMinRetryDelay);
    EXPECT_FALSE(connection().isUploading());
    EXPECT_EQ(hits, 5);

    // Created only now, so that messages from the server error above are not counted.
    test::LogCapture errors;
    // The JSON breaks off inside the word true. Its tag e3 must not be kept: sent with the next
    // poll, it would bring a 304 and the groups would stay out of date.
    serve(200, R"({"kABTest_rocketWeapon": {"percentage": {"3": 100}, "version": 2, "reset": tru)", "\"e3\"");
    advance(3601);
    manager().updateInformationFromServer();
    ASSERT_TRUE(settle());
    EXPECT_EQ(hits, 6);
    EXPECT_EQ(errors.lines().size(), 1u);
    EXPECT_EQ(manager().getTestForTestKey(kABTest_rocketWeapon), 2);
    EXPECT_EQ(manager().eTagSaved(), std::optional<std::string>("\"e1\""));
    EXPECT_EQ(storedFile(), stored);
}

TEST_F(ABTestManagerSniperIntegrationTest, APollRefusedByTheBusyConnectionIsRetriedWithinSeconds) {
    serve(200, kFirst, "\"e1\"");
    OtherClient other;
    // The connection keeps a pointer to this delegate, so it has to outlive the request.
    connection().httpRequestDelegate(server.url("/slow"), &other);
    ASSERT_TRUE(connection().isUploading());

    manager().setNewUserOfApp(true);  // its first poll is refused at once
    EXPECT_EQ(hits, 0);
    // The delay for a further refusal has already doubled, while the retry now pending still comes
    // after the single minimum delay.
    EXPECT_EQ(ABTestManagerSniper::retryDelay(), 2 * ABTestManagerSniper::kMinRetryDelay);
    // The slow request must finish before the clock moves, or the retry would find the connection
    // busy again.
    gate.open();
    ASSERT_TRUE(settle());
    EXPECT_TRUE(other.done);

    // This is well short of an hour, yet the retry reaches the server: a refused poll does not
    // start the hourly gate.
    advance(ABTestManagerSniper::kMinRetryDelay);
    ASSERT_TRUE(settle());
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(manager().getTestForTestKey(kABTest_rocketWeapon), 2);
}

TEST_F(ABTestManagerSniperIntegrationTest, WithoutAHostNothingIsAskedAndThatIsSaidOnce) {
    Settings::shared().set("publisher.freeBaseUrl", "");
    test::LogCapture warnings(LogLevel::Warning);
    manager();
    // Two hours rule out the hourly gate as the reason why nothing is sent.
    advance(7200);
    manager().updateInformationFromServer();
    EXPECT_FALSE(connection().isUploading());
    EXPECT_EQ(hits, 0);
    EXPECT_EQ(warnings.lines().size(), 1u);
    EXPECT_EQ(manager().getTestForTestKey(kABTest_rocketWeapon), 0);
}

}  // namespace
}  // namespace qm
