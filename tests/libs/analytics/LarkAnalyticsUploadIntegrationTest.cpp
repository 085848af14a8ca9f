/*
 * Sends real uploads through curl to a loopback HTTP server and checks both ends: what the server
 * received and what is left in the store. The session stages stored events under a numbered header
 * and posts the batches as gzip, and the status of the answer decides whether they are deleted or
 * kept for the next upload. CollectionServer guards its lists with a mutex, because its handlers
 * run on server threads while the tests read from the main thread. Two tests hold a request at a
 * gate to see what happens while an upload is in flight.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/RunLoop.h"
#include "core/Settings.h"
#include "core/UserDefaults.h"
#include "libs/analytics/GameAnalytics.h"
#include "libs/analytics/LarkAnalyticsDatabase.h"
#include "libs/analytics/LarkAnalyticsSession.h"
#include "libs/analytics/LarkAnalyticsUploader.h"
#include "platform/Platform.h"
#include "platform/desktop/CurlHttp.h"
#include "support/AnalyticsTest.h"
#include "support/LoopbackHttpServer.h"

namespace qm {
namespace {

constexpr const char* kKey = "com-quietmeridian-free";

// The collection service on loopback. The server inflates gzip request bodies
// itself (it refuses a body that is not gzip), so each request is kept as the
// text the client compressed.
class CollectionServer {
public:
    // A copy of what the tests look at, since the library's request object does not outlive its
    // handler.
    struct Request {
        std::string path;
        httplib::Headers headers;
        std::string body;
        std::string header(const std::string& name) const {
            auto it = headers.find(name);
            // Lookup ignores case. An absent header reads as (none), which lets a test assert that
            // it was not sent.
            return it == headers.end() ? std::string("(none)") : it->second;
        }
    };

    CollectionServer() {
        server_.server().Post(R"(/api/v2/applications/([^/]+)/uploads)",
                              [this](const httplib::Request& req, httplib::Response& res) {
                                  // A held request has arrived at the gate but is not listed yet:
                                  // uploads() shows it after the gate opens. The status is read
                                  // later still, so it can be changed while the request waits.
                                  if (holdUploads) gate.wait();
                                  keep(uploads_, req);
                                  res.status = uploadStatus;
                              });
        server_.server().Post(R"(/fb_install/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
            keep(attributions_, req);
            res.status = attributionStatus;
        });
        EXPECT_TRUE(server_.start());
    }
    int port() const { return server_.port(); }
    // Returns a copy made under the lock, so a test can walk through it while a handler adds
    // further requests.
    std::vector<Request> uploads() const {
        std::lock_guard lock(mutex_);
        return uploads_;
    }
    std::vector<Request> attributions() const {
        std::lock_guard lock(mutex_);
        return attributions_;
    }

    // Set by the test thread and read in the handlers, hence atomic.
    std::atomic<int> uploadStatus{200};
    std::atomic<int> attributionStatus{200};
    std::atomic<bool> holdUploads{false};
    test::Gate gate;

private:
    void keep(std::vector<Request>& list, const httplib::Request& req) {
        std::lock_guard lock(mutex_);
        list.push_back({req.path, req.headers, req.body});
    }

    test::LoopbackHttpServer server_;
    // Mutable so that the const readers can lock it too.
    mutable std::mutex mutex_;
    std::vector<Request> uploads_;
    std::vector<Request> attributions_;
};

std::vector<std::string> lines(const std::string& body) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start < body.size()) {
        size_t end = body.find('\n', start);
        EXPECT_NE(end, std::string::npos) << "every record ends with a line feed";
        // Without this break, npos + 1 would wrap to 0 and the loop would start over without end.
        if (end == std::string::npos) break;
        out.push_back(body.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

class LarkAnalyticsUploadTest : public test::AnalyticsTest {
protected:
    void SetUp() override {
        // The base set-up has to run first, as the lines below replace the HTTP client and add the
        // settings of this server.
        AnalyticsTest::SetUp();
        Platform::shared().http = std::make_shared<CurlHttp>();
        // Names below .localhost reach the loopback address, so the key can stand in front of the host.
        Settings::shared().set("analytics.beryl.host", "localhost:" + std::to_string(server.port()));
        // The loopback server speaks plain HTTP.
        Settings::shared().set("analytics.beryl.https", false);
    }

    LarkAnalyticsSession& session() { return LarkAnalyticsSession::shared(); }
    // Unlike opening a session by hand, startSession also uploads. With the server answering, one
    // request carrying batch 1 has been made and handled when this returns.
    void start() {
        session().setIsInstallUser(true);
        ASSERT_TRUE(session().startSession(kKey));
        settle();
    }
    std::vector<std::string> headerNumbers() const {
        return storeColumn("SELECT sequence_number FROM upload_headers ORDER BY sequence_number");
    }
    // A count yields one row even for an empty table, so taking the first element is fine.
    int eventRows() const { return std::stoi(storeColumn("SELECT count(*) FROM events")[0]); }
    // Sequence numbers of the header records in a body.
    static std::vector<int64_t> batchesIn(const std::string& body) {
        std::vector<int64_t> numbers;
        for (const Value& record : parsed(lines(body)))
            if (record["dt"].asString() == "h") numbers.push_back(record["seq"].asInt());
        return numbers;
    }

    // Built together with the fixture, so it is already listening when SetUp asks for its port.
    CollectionServer server;
};

TEST_F(LarkAnalyticsUploadTest, StartUploadsTheFirstBatchAsGzipWithItsHeaders) {
    start();
    auto uploads = server.uploads();
    ASSERT_EQ(uploads.size(), 1u);
    const auto& request = uploads[0];
    EXPECT_EQ(request.path, std::string("/api/v2/applications/") + kKey + "/uploads");
    EXPECT_EQ(request.header("Host"), std::string(kKey) + ".localhost:" + std::to_string(server.port()));
    EXPECT_EQ(request.header("Content-Encoding"), "gzip");
    EXPECT_EQ(request.header("Content-Type"), "application/x-gzip");
    EXPECT_EQ(request.header("x-client-version"), "iOS_2.1.19");
    EXPECT_EQ(request.header("x-install-id"), UserDefaults::standard().stringForKey("_lark_analytics_install_id"));
    EXPECT_EQ(request.header("x-upload-time"), std::to_string(int64_t(clock->now())));
    // This header goes with a pending install attribution, and there is none here; the attribution
    // test sees it as true.
    EXPECT_EQ(request.header("kq-first-session"), "(none)");
    // The body was inflated on arrival, but Content-Length still states what travelled, so the
    // smaller number shows the compression.
    EXPECT_LT(std::stoul(request.header("Content-Length")), request.body.size()) << "compressed on the wire";

    auto records = parsed(lines(request.body));
    ASSERT_EQ(records.size(), 2u);
    // Parsing would hide the order of the keys, so the raw text is checked to begin with the
    // sequence number.
    EXPECT_EQ(request.body.substr(0, 8), "{\"seq\":1");
    EXPECT_EQ(records[0]["dt"].asString(), "h");
    EXPECT_EQ(records[0]["attrs"]["au"].asString(), kKey);
    EXPECT_EQ(records[0]["attrs"]["lv"].asString(), "iOS_2.1.19");
    EXPECT_EQ(records[0]["ids"]["activation_date"].asString(), "2026-01-01");
    EXPECT_EQ(records[1]["dt"].asString(), "s");
    EXPECT_EQ(records[1]["u"].asString(), session().sessionUUID());

    // 200: everything delivered is gone from the store.
    EXPECT_TRUE(headerNumbers().empty());
    EXPECT_EQ(eventRows(), 0);
}

TEST_F(LarkAnalyticsUploadTest, ABodyDecodesToTheRecordsInTheOrderTheyWereWritten) {
    start();
    // Tagged without settling in between, so the comparison below also shows that queued events
    // keep their order.
    for (int i = 0; i < 300; ++i) session().tagEvent("shot " + std::to_string(i));  // well over 16 KiB of text
    session().tagScreen("WorldView");
    clock->advance(40);
    session().close();
    session().upload();
    settle();
    auto uploads = server.uploads();
    ASSERT_EQ(uploads.size(), 2u);
    auto records = parsed(lines(uploads[1].body));
    ASSERT_EQ(records.size(), 302u);  // header, 300 events, flow; the close waits for the next opening
    EXPECT_EQ(records[0]["seq"].asInt(), 2);
    for (int i = 0; i < 300; ++i) EXPECT_EQ(records[size_t(i) + 1]["n"].asString(), "shot " + std::to_string(i));
    EXPECT_EQ(records[301]["dt"].asString(), "f");
    // The flow lists the 300 events and the one screen, hence 301 entries.
    EXPECT_EQ(records[301]["nw"].size(), 301u);
}

TEST_F(LarkAnalyticsUploadTest, ServerErrorKeepsTheBatchesUntilTheNextUploadDeliversThemAll) {
    // While the server refuses, batches pile up: start() sends 1, the next upload 1 and 2, and the
    // one after that 1, 2 and 3. Numbers stay with their batches, so the last body shows three
    // headers.
    server.uploadStatus = 503;
    start();
    session().tagEvent("second batch");
    session().upload();
    settle();
    EXPECT_EQ(headerNumbers(), (std::vector<std::string>{"1", "2"}));
    EXPECT_GT(eventRows(), 0);

    // The next upload (at the next background, foreground or exit) sends both batches and a third.
    server.uploadStatus = 200;
    session().tagEvent("third batch");
    session().upload();
    settle();
    auto uploads = server.uploads();
    ASSERT_EQ(uploads.size(), 3u);
    EXPECT_EQ(batchesIn(uploads[1].body), (std::vector<int64_t>{1, 2}));
    EXPECT_EQ(batchesIn(uploads[2].body), (std::vector<int64_t>{1, 2, 3}));
    EXPECT_TRUE(headerNumbers().empty());
    EXPECT_EQ(eventRows(), 0);
}

TEST_F(LarkAnalyticsUploadTest, WithoutACollectionHostNothingIsSentAndTheEventsStay) {
    Settings::shared().set("analytics.beryl.host", "");
    start();
    session().tagEvent("kept");
    session().upload();
    settle();
    EXPECT_TRUE(server.uploads().empty());
    // Staging happens without a host too: the events already have their header and wait for a
    // later upload.
    EXPECT_FALSE(headerNumbers().empty());
    EXPECT_GT(eventRows(), 0);

    // Once a host is set, the next upload delivers what was kept.
    Settings::shared().set("analytics.beryl.host", "localhost:" + std::to_string(server.port()));
    session().upload();
    settle();
    ASSERT_EQ(server.uploads().size(), 1u);
    EXPECT_EQ(eventRows(), 0);
}

TEST_F(LarkAnalyticsUploadTest, OnlyASuccessDeletesWhatWasSent) {
    struct Case {
        int status;
        bool deleted;
    };
    // 413 can never succeed with a body that only grows: those batches are dropped.
    const Case cases[] = {{200, true}, {204, true}, {302, false}, {400, false}, {404, false},
                          {413, true}, {500, false}, {503, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        restart();
        server.uploadStatus = c.status;
        start();
        // A redirect counts as a failure here, so after 302 the batch stays just as it does after
        // 500.
        EXPECT_EQ(headerNumbers().empty(), c.deleted);
        EXPECT_FALSE(session().uploader().isUploading()) << "the busy flag is cleared on every answer";
        server.uploadStatus = 200;
        session().upload();
        settle();
        // Whatever the first answer was, a following 200 leaves no header behind, neither a kept
        // batch nor the new one.
        EXPECT_TRUE(headerNumbers().empty());
    }
}

TEST_F(LarkAnalyticsUploadTest, NoSecondUploadWhileOneIsInFlight) {
    server.holdUploads = true;
    session().setIsInstallUser(true);
    // Called directly because start() would go on to settle, and the upload cannot finish while
    // the gate is shut.
    ASSERT_TRUE(session().startSession(kKey));
    ASSERT_TRUE(RunLoop::main().runUntil([this] { return server.gate.arrived() == 1; }, 10));
    session().tagEvent("meanwhile");
    session().upload();
    // Waits for the two queues alone. The held request is still open at this point, which is the
    // state under test.
    ASSERT_TRUE(RunLoop::main().runUntil(
        [this] { return session().uploadQueue().isIdle() && session().queue().isIdle(); }, 10));
    EXPECT_EQ(headerNumbers(), std::vector<std::string>{"1"}) << "the second staging stopped at the busy check";

    server.gate.open();
    settle();
    EXPECT_EQ(server.uploads().size(), 1u);
    // The answer deletes the batch that was sent and nothing else. This event was tagged during
    // the upload and belongs to no batch yet.
    EXPECT_EQ(storedEventNames(), std::vector<std::string>{"meanwhile"}) << "not staged, so not deleted";

    session().upload();
    settle();
    auto uploads = server.uploads();
    ASSERT_EQ(uploads.size(), 2u);
    // Batch 1 is already gone from the store, yet numbering goes on with 2.
    EXPECT_EQ(batchesIn(uploads[1].body), std::vector<int64_t>{2});
    EXPECT_NE(uploads[1].body.find("\"n\":\"meanwhile\""), std::string::npos);
}

TEST_F(LarkAnalyticsUploadTest, InstallAttributionIsPostedAsAFormUntilAccepted) {
    // Set before the start, so that the text is there when the client looks for an attribution.
    LarkAnalyticsDatabase::setAttributionPasteboard([] { return std::optional<std::string>("fb://ad?id=7&x=a b"); });
    // The two statuses are independent: here the events are accepted while the attribution is
    // refused.
    server.attributionStatus = 503;
    start();
    auto attributions = server.attributions();
    ASSERT_EQ(attributions.size(), 1u);
    EXPECT_EQ(attributions[0].path, std::string("/fb_install/") + kKey);
    std::string installId = UserDefaults::standard().stringForKey("_lark_analytics_install_id");
    std::string created = std::to_string(int64_t(LarkAnalyticsDatabase().createdTimestamp()));
    // The form value is percent-encoded throughout: the colon becomes %3A, a slash %2F, the
    // ampersand %26 and the space %20, not a plus sign. An unencoded ampersand would begin a new
    // form field.
    EXPECT_EQ(attributions[0].body, "fb_attrib_first=fb%3A%2F%2Fad%3Fid%3D7%26x%3Da%20b&fb_attrib_first_date=" +
                                        created + "&install_id=" + installId);
    EXPECT_EQ(server.uploads()[0].header("kq-first-session"), "true");
    EXPECT_TRUE(session().facebookAttribution());

    // Not accepted: sent again with the next upload; accepted: cleared in the store and the session.
    server.attributionStatus = 200;
    session().upload();
    settle();
    EXPECT_EQ(server.attributions().size(), 2u);
    EXPECT_FALSE(session().facebookAttribution());
    EXPECT_EQ(storeColumn("SELECT fb_attribution FROM lark_analytics_info"), std::vector<std::string>{"NULL"});
    session().upload();
    settle();
    // The third upload adds no attribution request, so the count stays at two.
    EXPECT_EQ(server.attributions().size(), 2u);
}

TEST_F(LarkAnalyticsUploadTest, FinishingTheSessionWaitsForTheUploadToBeAnswered) {
    GameAnalytics::startSessionWithFirstSession(true);
    // Lets the upload made at the start finish first, so that the hold set below catches the one
    // made at the end.
    settle();
    session().tagEvent("last shot");
    server.holdUploads = true;
    // Answers the held request once it has arrived; the main thread is inside finishSession meanwhile.
    std::thread answer([this] {
        while (server.gate.arrived() == 0) std::this_thread::yield();
        server.gate.open();
    });
    // Blocks until the upload is answered. The gate therefore has to be opened from the other
    // thread, as this one could not get to it.
    GameAnalytics::finishSession();
    // Joined before the checks, since the thread uses the fixture's server by reference and must
    // be finished before the test ends.
    answer.join();
    EXPECT_EQ(session().criticalTaskCount(), 0);
    // One request from the start and one from finishing, which carried the last event.
    EXPECT_EQ(server.uploads().size(), 2u);
    EXPECT_TRUE(headerNumbers().empty()) << "the answer was handled before finishSession returned";
    EXPECT_TRUE(storedEventNames().empty());
}

}  // namespace
}  // namespace qm
