/*
 * Runs a configuration through real HTTP requests to a loopback server and checks what is stored,
 * applied and announced. A test sets the reply with serve(), builds the config with make(), starts
 * a download and pumps the main loop with finish(); the reply then shows up in the attributes, in
 * UserDefaults and in the fixture's list of announced statuses. Success and failure blocks wait in
 * separate queues, and several tests follow what stays queued after the opposite outcome. Configs
 * with an empty location need no server and fail on the next turn of the loop.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <mutex>

#include "core/Log.h"
#include "core/NotificationCenter.h"
#include "core/Paths.h"
#include "core/UserDefaults.h"
#include "platform/Platform.h"
#include "libs/localpush/BRMLocalNotificationAsPushModule.h"
#include "libs/remoteconfig/BRMJSONRemoteConfig.h"
#include "platform/headless/HeadlessApp.h"
#include "platform/headless/ScheduledNotifications.h"
#include "platform/desktop/CurlHttp.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

// A component that keeps the last value it was handed.
struct Component : PVBaseRemoteConfigProtocol {
    Value last;
    int calls = 0;
    void setValuesFromKey(const Value& value, const std::string&) override {
        last = value;
        ++calls;
    }
};

// The game's kind of configuration, pointed at the test server.
class ServerConfig : public BRMJSONRemoteConfig {
public:
    ServerConfig(std::string location, std::shared_ptr<Http> http, std::string version = "1.2")
        : location_(std::move(location)), version_(std::move(version)) {
        setHttp(std::move(http));
        registerAttribute("interval", [this](const Value& v) { interval = v.asInt(); });
    }
    std::string remoteFileLocation() const override { return location_; }
    std::string getVersion() const override { return version_; }
    std::filesystem::path embeddedDocumentLocation() const override { return embedded; }
    // The default of 30 differs from every interval the served documents hold, so reading 30 means
    // that no document was applied.
    void setupMapping() override { mapRemoteKeyPathToLocalAttributeDefaultInt("ads.interval", "interval", 30); }

    int64_t interval = 0;
    // Public so that a test can set it between construction and init(), which reads it.
    std::filesystem::path embedded;

private:
    std::string location_;
    std::string version_;
};

class PVBaseRemoteConfigIntegrationTest : public test::VirtualTimeTest {
protected:
    void SetUp() override {
        VirtualTimeTest::SetUp();
        UserDefaults::reset();
        auto& s = server.server();
        // The handler runs on a server thread while the test runs on its own, so the reply fields
        // are read under the mutex that serve() also takes.
        s.Get("/config.json", [this](const httplib::Request& req, httplib::Response& res) {
            ++hits;
            std::lock_guard lock(mutex);
            lastIfNoneMatch = req.get_header_value("If-None-Match");
            // A 304 goes out only when a tag is set and the client sent the same one; it carries
            // no body. With an empty tag the configured status and body are sent each time.
            if (!eTag.empty() && lastIfNoneMatch == eTag) {
                res.status = 304;
                return;
            }
            if (!eTag.empty()) res.set_header("ETag", eTag);
            res.status = status;
            res.set_content(body, "application/json");
        });
        s.Get("/slow.json", [this](const httplib::Request&, httplib::Response& res) {
            ++hits;
            // Holds the reply until a test opens the gate, which keeps a download in flight for as
            // long as needed.
            gate.wait();
            res.set_content(R"({"defaults": {}})", "application/json");
        });
        ASSERT_TRUE(server.start());
        observer = NotificationCenter::defaultCenter().addObserver(
            this, kPVRemoteConfigStatusChangedNotification, [this](const Notification& n) {
                // Reads the status at the moment of the announcement, so statuses keeps
                // short-lived states too. The cast relies on the sender being a
                // PVBaseRemoteConfig.
                statuses.push_back(static_cast<const PVBaseRemoteConfig*>(n.object)->PVRemoteConfigStatus());
            });
        logSink = Log::addSink([this](LogLevel level, const std::string& line) {
            if (level == LogLevel::Error) errors.push_back(line);
        });
    }

    void TearDown() override {
        // The sink writes into this fixture, so it goes first, before the shutdown below can log
        // anything. The gate opens before server.stop(), as a handler still waiting there would
        // hold up its thread.
        Log::removeSink(logSink);
        gate.open();
        config.reset();
        http.reset();
        server.stop();
        UserDefaults::reset();
        VirtualTimeTest::TearDown();
    }

    // Leaving out the tag clears the one set before, so later replies are full ones again.
    void serve(int newStatus, std::string newBody, std::string newETag = {}) {
        std::lock_guard lock(mutex);
        status = newStatus;
        body = std::move(newBody);
        eTag = std::move(newETag);
    }

    // An empty path gives a config with no location at all, whose downloads fail without touching
    // the network.
    std::shared_ptr<ServerConfig> make(const std::string& path = "/config.json") {
        config = PVBaseRemoteConfig::create<ServerConfig>(path.empty() ? "" : server.url(path), http);
        return config;
    }

    // Runs the loop until the download in flight has ended.
    bool finish() {
        // The condition already holds when nothing is being downloaded, so finish() says something
        // only after a call that started a download.
        return RunLoop::main().runUntil(
            [this] { return config->PVRemoteConfigStatus() != PVBaseRemoteConfig::kStatusDownloading; }, 20);
    }

    test::LoopbackHttpServer server;
    test::Gate gate;
    std::shared_ptr<Http> http = std::make_shared<CurlHttp>();
    std::shared_ptr<ServerConfig> config;
    // Atomic because server threads count while the test thread reads.
    std::atomic<int> hits{0};
    std::mutex mutex;
    int status = 200;
    std::string body;
    std::string eTag;
    std::string lastIfNoneMatch;
    // Status numbers in the order announced: 2 when a download starts, 4 when it succeeds, 3 when
    // it fails with no stored copy, and 1 when local values are in force.
    std::vector<int32_t> statuses;
    std::vector<std::string> errors;
    int logSink = 0;
    NotificationCenter::ObserverId observer = 0;
};

// For version 1.2 the interval is 60 from "defaults", then 45 from "1.2"; "1.3+" does not apply.
// The message stands only in "defaults".
const char* kDocument = R"({
    "defaults": {"ads": {"interval": 60}, "LocalNotification": {"message": "base"}},
    "1.2": {"ads": {"interval": 45}},
    "1.3+": {"ads": {"interval": 1}}
})";

TEST_F(PVBaseRemoteConfigIntegrationTest, DownloadIsParsedStoredAppliedAndAnnounced) {
    serve(200, kDocument);
    make();
    auto component = std::make_shared<Component>();
    config->mapRemoteKeyPathToLocalClass("LocalNotification", component);
    int succeeded = 0;
    // This call queues both blocks and also starts the download; no downloadRemoteFile() is
    // needed.
    config->executeBlockWhenDownloadedOnFailure([&] { ++succeeded; }, [](const HTTPError&) { FAIL(); });
    ASSERT_TRUE(finish());

    EXPECT_EQ(statuses, (std::vector<int32_t>{2, 4}));
    EXPECT_EQ(config->responseStatusCode(), 200);
    EXPECT_EQ(config->interval, 45);
    EXPECT_EQ(component->last["message"].asString(), "base");
    EXPECT_EQ(succeeded, 1);
    // A success block is taken off the queue once it has run, so it cannot run again on the next
    // download.
    EXPECT_EQ(config->successBlockCount(), 0u);
    const UserDefaults& defaults = UserDefaults::standard();
    // The document is stored whole, sections included, so a later run can pick the sections for
    // its own version.
    EXPECT_EQ(defaults.objectForKey("is.brm.RemoteConfig.config")["1.2"]["ads"]["interval"].asInt(), 45);
    EXPECT_DOUBLE_EQ(defaults.objectForKey("is.brm.RemoteConfig.lastDownload").asDate().sinceReferenceDate,
                     clock->sinceReferenceDate());

    // The next start applies the stored copy before any download.
    config.reset();
    // Here reset() does not erase what was saved: the new config reads 45 instead of the default
    // 30, and the single status 1 shows that no request was involved.
    UserDefaults::reset();
    statuses.clear();
    make();
    EXPECT_EQ(config->interval, 45);
    EXPECT_EQ(statuses, (std::vector<int32_t>{1}));
}

TEST_F(PVBaseRemoteConfigIntegrationTest, SecondDownloadWhileOneRunsChangesNothing) {
    make("/slow.json");
    config->downloadRemoteFile();
    config->downloadRemoteFile();
    EXPECT_EQ(statuses, (std::vector<int32_t>{2}));
    // Waits until the request is held at the server, so both calls fall within one running
    // download. The ignored second call announces nothing and sends no request.
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return gate.arrived() == 1; }, 10));
    gate.open();
    ASSERT_TRUE(finish());
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(statuses, (std::vector<int32_t>{2, 4}));
}

TEST_F(PVBaseRemoteConfigIntegrationTest, ErrorStatusOrMalformedBodyKeepsTheStoredValues) {
    serve(200, kDocument);
    make();
    config->downloadRemoteFile();
    ASSERT_TRUE(finish());
    struct Case {
        int status;
        const char* body;
    } cases[] = {{404, "not here"}, {500, R"({"defaults": {"ads": {"interval": 2}}})"}, {200, "{\"defaults\": {"}};
    for (const auto& c : cases) {
        const Value stored = UserDefaults::standard().objectForKey("is.brm.RemoteConfig.config");
        const Value storedDate = UserDefaults::standard().objectForKey("is.brm.RemoteConfig.lastDownload");
        serve(c.status, c.body);
        // Moves the clock so that a rewritten download date would differ from storedDate.
        advance(60);
        statuses.clear();
        errors.clear();
        int succeeded = 0;
        std::vector<HTTPError> failures;
        config->executeBlockWhenDownloadedOnFailure([&] { ++succeeded; },
                                                    [&](const HTTPError& e) { failures.push_back(e); });
        ASSERT_TRUE(finish());
        SCOPED_TRACE(c.status);
        // With a stored copy to fall back on, a failed download ends in status 1 and not in 3.
        EXPECT_EQ(statuses, (std::vector<int32_t>{2, 1}));
        EXPECT_EQ(config->interval, 45);
        EXPECT_EQ(succeeded, 0);
        ASSERT_EQ(failures.size(), 1u);
        // The malformed body came with status 200, so its error code is left unchecked.
        if (c.status >= 400) {
            EXPECT_EQ(failures[0].code, c.status);
        }
        EXPECT_FALSE(errors.empty());
        EXPECT_EQ(UserDefaults::standard().objectForKey("is.brm.RemoteConfig.config"), stored);
        EXPECT_EQ(UserDefaults::standard().objectForKey("is.brm.RemoteConfig.lastDownload"), storedDate);
        // The success block stays queued for a later success.
        EXPECT_EQ(config->successBlockCount(), 1u);
        // The good download runs the waiting success block, which also empties the queue. Without
        // it the next case would find two blocks where it expects one.
        serve(200, kDocument);
        config->downloadRemoteFile();
        ASSERT_TRUE(finish());
        EXPECT_EQ(succeeded, 1);
    }
}

TEST_F(PVBaseRemoteConfigIntegrationTest, RefusedConnectionFailsAndALaterDownloadRuns) {
    // Built directly because make() points at the running server, and this test needs a port where
    // nothing listens.
    config = PVBaseRemoteConfig::create<ServerConfig>(
        "http://127.0.0.1:" + std::to_string(test::LoopbackHttpServer::unusedPort()) + "/config.json", http);
    std::vector<HTTPError> failures;
    int succeeded = 0;
    config->executeBlockWhenDownloadedOnFailure([&] { ++succeeded; },
                                                [&](const HTTPError& e) { failures.push_back(e); });
    ASSERT_TRUE(finish());
    // Nothing was ever stored, so the failure ends in 3 and the interval keeps its mapped default.
    EXPECT_EQ(statuses, (std::vector<int32_t>{2, 3}));
    EXPECT_EQ(failures.size(), 1u);
    EXPECT_EQ(succeeded, 0);
    EXPECT_EQ(config->interval, 30);
    EXPECT_EQ(config->successBlockCount(), 1u);
    EXPECT_EQ(config->failureBlockCount(), 0u);
    // A failure must leave the config able to start again: the status turns to downloading at once
    // and the second attempt fails like the first.
    config->downloadRemoteFile();
    EXPECT_EQ(config->PVRemoteConfigStatus(), PVBaseRemoteConfig::kStatusDownloading);
    ASSERT_TRUE(finish());
    EXPECT_EQ(config->PVRemoteConfigStatus(), PVBaseRemoteConfig::kStatusFailed);
}

TEST_F(PVBaseRemoteConfigIntegrationTest, NoLocationFailsInsteadOfStayingBusy) {
    make("");
    int failed = 0;
    config->executeBlockWhenDownloadedOnFailure(nullptr, [&](const HTTPError&) { ++failed; });
    // The failure is not reported inside the call: the status reads downloading until the loop
    // turns. advance(0) runs what is due without moving the clock.
    EXPECT_EQ(config->PVRemoteConfigStatus(), PVBaseRemoteConfig::kStatusDownloading);
    advance(0);
    EXPECT_EQ(config->PVRemoteConfigStatus(), PVBaseRemoteConfig::kStatusFailed);
    EXPECT_EQ(failed, 1);
    config->downloadRemoteFile();
    advance(0);
    EXPECT_EQ(statuses, (std::vector<int32_t>{2, 3, 2, 3}));
}

TEST_F(PVBaseRemoteConfigIntegrationTest, UnchangedDocumentIsRevalidatedByItsEntityTag) {
    serve(200, kDocument, "\"v1\"");
    make();
    config->downloadRemoteFile();
    ASSERT_TRUE(finish());
    // There was no stored tag yet, so the first request carried no If-None-Match header.
    EXPECT_EQ(lastIfNoneMatch, "");
    EXPECT_EQ(UserDefaults::standard().stringForKey("is.brm.RemoteConfig.config.eTag"), "\"v1\"");

    // The server now answers 304 to "v1": the stored copy is applied again as a fresh download.
    config->interval = 0;
    advance(3600);
    statuses.clear();
    config->downloadRemoteFile();
    ASSERT_TRUE(finish());
    EXPECT_EQ(lastIfNoneMatch, "\"v1\"");
    EXPECT_EQ(config->responseStatusCode(), 304);
    // A 304 counts as a successful download: it ends in 4, not in 1, and the download date moves
    // forward by the hour.
    EXPECT_EQ(statuses, (std::vector<int32_t>{2, 4}));
    EXPECT_EQ(config->interval, 45);
    EXPECT_DOUBLE_EQ(UserDefaults::standard().objectForKey("is.brm.RemoteConfig.lastDownload").asDate().sinceReferenceDate,
                     clock->sinceReferenceDate());

    // A changed document under a new tag replaces the stored one.
    serve(200, R"({"defaults": {"ads": {"interval": 12}}})", "\"v2\"");
    config->downloadRemoteFile();
    ASSERT_TRUE(finish());
    // The new document replaces the old one and is not merged with it: a surviving "1.2" section
    // would have put 45 over the 12.
    EXPECT_EQ(config->interval, 12);
    EXPECT_EQ(UserDefaults::standard().stringForKey("is.brm.RemoteConfig.config.eTag"), "\"v2\"");
}

TEST_F(PVBaseRemoteConfigIntegrationTest, SplitBlockListsRunAtTheirOwnOutcome) {
    make("");  // no connection: every download fails
    std::vector<std::string> ran;
    config->executeBlockWhenDownloadedOnFailure([&] { ran.push_back("success A"); },
                                                [&](const HTTPError&) { ran.push_back("failure A"); });
    advance(0);
    EXPECT_EQ(ran, (std::vector<std::string>{"failure A"}));
    // A stored document and loadConfig run the success block queued before the failure.
    UserDefaults::standard().setObject("is.brm.RemoteConfig.config", Value::dictionary());
    config->loadConfig();
    EXPECT_EQ(ran, (std::vector<std::string>{"failure A", "success A"}));
    EXPECT_EQ(config->PVRemoteConfigStatus(), PVBaseRemoteConfig::kStatusLocalValues);
    // A success leaves the earlier failure handler waiting; it runs on the next failed download.
    config->executeBlockWhenDownloadedOnFailure(nullptr, [&](const HTTPError&) { ran.push_back("failure B"); });
    config->loadConfig();
    EXPECT_EQ(config->failureBlockCount(), 1u);
    advance(0);
    EXPECT_EQ(ran, (std::vector<std::string>{"failure A", "success A", "failure B"}));
}

TEST_F(PVBaseRemoteConfigIntegrationTest, LoadDefaultsHandsTheStoredValuesToLateTargets) {
    serve(200, kDocument);
    make();
    config->downloadRemoteFile();
    ASSERT_TRUE(finish());
    auto component = std::make_shared<Component>();
    config->mapRemoteKeyPathToLocalClass("LocalNotification", component);
    // Mapping a component after the download hands it nothing by itself; it gets its value from
    // the next loadDefaults().
    EXPECT_EQ(component->calls, 0);
    statuses.clear();
    config->loadDefaults();
    EXPECT_EQ(statuses, (std::vector<int32_t>{1}));
    EXPECT_EQ(component->last["message"].asString(), "base");
}

TEST_F(PVBaseRemoteConfigIntegrationTest, EmbeddedDocumentServesAFirstStartOffline) {
    auto embedded = *dataDir / "embedded.json";
    {
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before init() reads it.
        std::ofstream(embedded) << R"({"defaults": {"ads": {"interval": 75}}})";
    }
    // Constructed by hand because create() returns a config that is already initialised, too late
    // to set the embedded path.
    config = std::make_shared<ServerConfig>("", http);
    config->embedded = embedded;
    config->init();
    EXPECT_EQ(config->interval, 75);
    EXPECT_EQ(statuses, (std::vector<int32_t>{1}));
    config->downloadRemoteFile();
    advance(0);
    // Unlike a stored copy, embedded values do not turn the failure into status 1, but the
    // interval of 75 stays.
    EXPECT_EQ(config->PVRemoteConfigStatus(), PVBaseRemoteConfig::kStatusFailed);
    EXPECT_EQ(config->interval, 75);
}

TEST_F(PVBaseRemoteConfigIntegrationTest, GameShipsAReadableEmbeddedDocument) {
    config = std::make_shared<ServerConfig>("", http);
    config->embedded = Paths::shared().resource("remote_config.json");
    config->init();
    // An embedded document that could not be read would leave the config without local values, so
    // the status alone is enough to check.
    EXPECT_EQ(config->PVRemoteConfigStatus(), PVBaseRemoteConfig::kStatusLocalValues);
}

TEST_F(PVBaseRemoteConfigIntegrationTest, AnnouncedMessagesBecomeLocalNotifications) {
    serve(200, R"({"defaults": {"LocalNotification": [
        {"message": "Double coins this weekend!", "date": "2030/01/02 03:04:05"},
        {"message": "Long gone", "date": "2020/01/01 00:00:00"}]}})");
    auto app = std::make_shared<HeadlessApp>();
    auto notifications = std::make_shared<ScheduledNotifications>();
    // Platform is shared by the process: the recording service is put in before the app events
    // that use it and removed by the reset at the end.
    Platform::shared().notifications = notifications;
    auto module = std::make_shared<BRMLocalNotificationAsPushModule>(app);
    make();
    config->mapRemoteKeyPathToLocalClass("LocalNotification", module);
    config->downloadRemoteFile();
    ASSERT_TRUE(finish());
    // The module keeps both messages, the past one included. The dates matter only when the app
    // resigns active: just the 2030 entry is scheduled then, and coming back to the front clears
    // it.
    EXPECT_EQ(module->localNotificationsToSchedule().size(), 2u);

    app->send(AppEvent::WillResignActive);
    ASSERT_EQ(notifications->scheduled().size(), 1u);
    EXPECT_EQ(notifications->scheduled()[0].body, "Double coins this weekend!");
    app->send(AppEvent::BecameActive);
    EXPECT_TRUE(notifications->scheduled().empty());
    Platform::reset();
}

}  // namespace
}  // namespace qm
