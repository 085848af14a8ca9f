/*
 * Runs the ConfigController over real HTTP against a server on the loopback interface. A request
 * goes from the controller through the shared AsyncronousConnection and CurlHttp to the server,
 * and the document that comes back is copied into the record. Tests set the answer with serve(),
 * send the request, wait in settle() and only then look at the record and the hit counters. The
 * server's handlers read the answer under a mutex, which lets a test replace it between requests.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>

#include "core/RunLoop.h"
#include "core/Settings.h"
#include "game/config/RemoteConfig.h"
#include "game/records/RecordsManager.h"
#include "game/services/ConfigController.h"
#include "libs/http/AsyncronousConnection.h"
#include "platform/desktop/CurlHttp.h"
#include "support/LoopbackHttpServer.h"
#include "support/RecordsTestSupport.h"

namespace qm {
namespace {

class ConfigControllerIntegrationTest : public test::RecordsTest {
protected:
    void SetUp() override {
        RecordsTest::SetUp();
        RecordsManager::sharedRecordsManager().reset();
        ConfigController::resetRetryDelay();
        AsyncronousConnection::resetShared();
        // The connection is a singleton, so it is reset first and then given the real HTTP client
        // in place of whatever an earlier test installed.
        AsyncronousConnection::sharedAsyncronousConnection().setHttp(std::make_shared<CurlHttp>());
        // Both folders serve the same body, so only the two counters show which edition's address
        // was asked.
        auto serveFolder = [this](const char* folder, std::atomic<int>* folderHits) {
            server.server().Get(std::string("/") + folder + "/config/config.json",
                                [this, folderHits](const httplib::Request&, httplib::Response& res) {
                                    ++*folderHits;
                                    std::lock_guard lock(mutex);
                                    res.status = status;
                                    res.set_content(body, "application/json");
                                });
        };
        serveFolder("free", &freeHits);
        serveFolder("paid", &paidHits);
        // The server has to run before its address is put into the settings below.
        ASSERT_TRUE(server.start());
        // One base address ends in a slash and the other does not; both must lead to the same path
        // below the folder.
        Settings::shared().set("publisher.freeBaseUrl", server.url("/free/"));
        Settings::shared().set("publisher.paidBaseUrl", server.url("/paid"));
    }
    void TearDown() override {
        // The controller goes before the connection it sends through, and the server stops after
        // both.
        controller.reset();
        RemoteConfig::resetSharedInstance();
        AsyncronousConnection::resetShared();
        server.stop();
        RecordsTest::TearDown();
    }

    void serve(int newStatus, std::string newBody) {
        std::lock_guard lock(mutex);
        status = newStatus;
        body = std::move(newBody);
    }
    // Drives the main run loop until the connection is idle, with 20 as the limit. The callers
    // assert the result, so a request that hangs ends the test there.
    static bool settle() {
        return RunLoop::main().runUntil(
            [] { return !AsyncronousConnection::sharedAsyncronousConnection().isUploading(); }, 20);
    }

    test::LoopbackHttpServer server;
    std::unique_ptr<ConfigController> controller = std::make_unique<ConfigController>();
    std::mutex mutex;
    int status = 200;
    std::string body;
    // Atomic because the handlers count while the test reads, without taking the mutex.
    std::atomic<int> freeHits{0};
    std::atomic<int> paidHits{0};
};

TEST_F(ConfigControllerIntegrationTest, TheEditionsDocumentIsFetchedAndApplied) {
    serve(200, R"({"Lives": {"maxLives": 7}, "LarkChat": {"room": "free_room"}})");
    controller->requestDataFromServer();
    ASSERT_TRUE(settle());
    EXPECT_EQ(freeHits, 1);
    EXPECT_TRUE(controller->hasReceivedData());
    EXPECT_EQ(relaunch().maxLives(), 7);
    EXPECT_EQ(RecordsManager::sharedRecordsManager().larkChatRoom(), "free_room");

    usePaidEdition();
    serve(200, R"({"Lives": {"maxLives": 9}})");
    // The same controller now asks the paid folder, so the address is worked out for each request
    // and not once at construction.
    controller->requestDataFromServer();
    ASSERT_TRUE(settle());
    EXPECT_EQ(paidHits, 1);
    EXPECT_EQ(RecordsManager::sharedRecordsManager().maxLives(), 9);
}

TEST_F(ConfigControllerIntegrationTest, AFailedRequestIsRetriedAfter4To256SecondsThenNoMore) {
    serve(500, "{}");
    controller->requestDataFromServer();
    ASSERT_TRUE(settle());
    // The connection repeats a failed request by itself, so one request of the controller shows up
    // as several hits.
    const int triesPerRequest = 1 + AsyncronousConnection::kMaxRetries;
    EXPECT_EQ(freeHits, triesPerRequest);
    int requests = 1;
    for (double delay : {4, 8, 16, 32, 64, 128, 256}) {
        SCOPED_TRACE(delay);
        // Half a second before the delay ends nothing new may have arrived; the other half second
        // must bring exactly one more request. The first request and seven repeats make 8.
        advance(delay - 0.5);
        ASSERT_TRUE(settle());
        EXPECT_EQ(freeHits, requests * triesPerRequest);
        advance(0.5);
        ASSERT_TRUE(settle());
        ++requests;
        EXPECT_EQ(freeHits, requests * triesPerRequest);
    }
    advance(3600);
    ASSERT_TRUE(settle());
    EXPECT_EQ(freeHits, requests * triesPerRequest);
    EXPECT_FALSE(controller->hasReceivedData());

    // The game's own next request (a return to the foreground) still gets through.
    serve(200, R"({"Lives": {"maxLives": 3}})");
    controller->requestDataFromServer();
    ASSERT_TRUE(settle());
    EXPECT_EQ(RecordsManager::sharedRecordsManager().maxLives(), 3);
}

TEST_F(ConfigControllerIntegrationTest, AMalformedDocumentKeepsTheValues) {
    serve(200, R"({"Lives": {"maxLives": 7}})");
    controller->requestDataFromServer();
    ASSERT_TRUE(settle());
    // Price is a number where an object is expected. Copying ends there, before Lives is reached,
    // so maxLives keeps 7 and does not become 2.
    serve(200, R"({"Lives": {"maxLives": 2}, "Price": 3})");
    controller->requestDataFromServer();
    ASSERT_TRUE(settle());
    EXPECT_EQ(relaunch().maxLives(), 7);
    EXPECT_TRUE(controller->hasReceivedData());
}

TEST_F(ConfigControllerIntegrationTest, TheRemoteConfigurationLivesInTheEditionsFolder) {
    RemoteConfig& config = RemoteConfig::sharedInstance();
    EXPECT_EQ(config.remoteFileLocation(), server.url("/free/config/remote_config.json"));
    usePaidEdition();
    // The same object answers with the new folder, so the location is not fixed when the instance
    // is created.
    EXPECT_EQ(config.remoteFileLocation(), server.url("/paid/config/remote_config.json"));
    // Until a download, the document shipped with the game is in use.
    EXPECT_EQ(config.PVRemoteConfigStatus(), PVBaseRemoteConfig::kStatusLocalValues);
    EXPECT_TRUE(std::filesystem::exists(config.embeddedDocumentLocation()));
}

}  // namespace
}  // namespace qm
