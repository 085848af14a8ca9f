/*
 * Drives the shared LarkAnalyticsSession through opening, tagging, closing, resuming, uploading
 * and reinstalling, then reads what is left in the SQLite store, the secure store and the log.
 * Session calls queue their work, so the tests call settle() before they look at stored rows. The
 * test clock moves just when told, which makes durations exact and decides whether a resume
 * continues a session or opens the next. Uploads get no answer here, so the batches they stage
 * stay in the store to be inspected.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/Json.h"
#include "core/Log.h"
#include "core/UserDefaults.h"
#include "libs/analytics/LarkAnalyticsDatabase.h"
#include "libs/analytics/LarkAnalyticsSession.h"
#include "platform/App.h"
#include "platform/headless/HeadlessApp.h"
#include "platform/headless/MemorySecureStore.h"
#include "support/AnalyticsTest.h"

namespace qm {
namespace {

constexpr const char* kKey = "com-quietmeridian-free";

class LarkAnalyticsSessionTest : public test::AnalyticsTest {
protected:
    LarkAnalyticsSession& session() { return LarkAnalyticsSession::shared(); }

    // A started client without the start's upload: key accepted, session opened.
    void openFresh(bool installUser = true) {
        session().setIsInstallUser(installUser);
        // A failed ASSERT in a helper leaves the helper alone, so the calling test would still run
        // on from here.
        ASSERT_TRUE(session().larkAnalyticsSession(kKey));
        session().open();
        settle();
        ASSERT_TRUE(session().isSessionOpen());
    }
    void later(double seconds) { clock->advance(seconds); }

    std::vector<Value> recordsOfKind(const std::string& kind) const {
        std::vector<Value> found;
        for (const Value& r : storedRecords())
            if (r["dt"].asString() == kind) found.push_back(r);
        return found;
    }
    std::optional<Value> queuedClose() const {
        auto rows = storeColumn("SELECT queued_close_event_blob FROM lark_analytics_info");
        // A missing info row and an SQL NULL, which arrives as the text NULL, both mean that no
        // close is queued.
        if (rows.empty() || rows[0] == "NULL") return std::nullopt;
        return parseJson(rows[0]);
    }
    std::vector<std::string> headerNumbers() const {
        return storeColumn("SELECT sequence_number FROM upload_headers ORDER BY sequence_number");
    }
};

TEST_F(LarkAnalyticsSessionTest, FirstSessionOfAStoreIsNumberOneOnDayOne) {
    openFresh();
    auto opens = recordsOfKind("s");
    ASSERT_EQ(opens.size(), 1u);
    EXPECT_EQ(opens[0]["u"].asString(), session().sessionUUID());
    EXPECT_EQ(opens[0]["nth"].asInt(), 1);
    EXPECT_EQ(opens[0]["dd"].asString(), "1");
    EXPECT_EQ(opens[0]["sl"].asString(), "0");
    // The clock has not moved since the opening, so the times can be compared exactly.
    EXPECT_EQ(opens[0]["ct"].asInt(), int64_t(clock->now()));
    EXPECT_EQ(storedIdentifier("activation_date"), "2026-01-01");
    EXPECT_EQ(storedIdentifier("fiu"), UserDefaults::standard().stringForKey("_lark_analytics_install_id"));
    EXPECT_EQ(storedIdentifier("dd"), "1");
}

TEST_F(LarkAnalyticsSessionTest, ResumeWithinFifteenSecondsContinuesTheSession) {
    openFresh();
    std::string uuid = session().sessionUUID();
    // The timeline is 100 seconds open, 15 away and 50 open again. Active time is 100 + 50 = 150,
    // while the length from start to last close is 165.
    later(100);
    session().tagEvent("first");
    session().close();
    session().upload();  // no URL loading here: the batch and its flow record stay
    settle();
    ASSERT_EQ(recordsOfKind("f").size(), 1u);
    // Exactly 15 seconds still continues the session; the next test waits 16 and gets a new one.
    later(15);
    session().resume();
    later(50);
    session().close();
    settle();

    EXPECT_EQ(session().sessionUUID(), uuid);
    EXPECT_EQ(session().sessionNumber(), 1);
    EXPECT_DOUBLE_EQ(session().sessionActiveDuration(), 150);
    EXPECT_EQ(recordsOfKind("s").size(), 1u) << "no second open record";
    EXPECT_TRUE(recordsOfKind("f").empty()) << "the background upload's flow record is taken back";
    // The second closing queues the close anew, so its figures cover both active stretches and not
    // just the first 100 seconds.
    auto close = queuedClose();
    ASSERT_TRUE(close);
    EXPECT_EQ((*close)["su"].asString(), uuid);
    EXPECT_EQ((*close)["cta"].asInt(), 150);
    EXPECT_EQ((*close)["ctl"].asInt(), 165);
}

TEST_F(LarkAnalyticsSessionTest, ResumeAfterFifteenSecondsOpensTheNextSession) {
    openFresh();
    std::string first = session().sessionUUID();
    // With 30 seconds open and 16 away, the second start falls 46 seconds after the first. That
    // start-to-start gap is what sl holds below, while cta keeps the 30 active seconds.
    later(30);
    session().close();
    later(16);
    session().resume();
    settle();

    EXPECT_NE(session().sessionUUID(), first);
    auto records = storedRecords();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0]["dt"].asString(), "s");
    // The previous session's close becomes an event at this opening, before the new open record.
    EXPECT_EQ(records[1]["dt"].asString(), "c");
    EXPECT_EQ(records[1]["su"].asString(), first);
    EXPECT_EQ(records[1]["cta"].asInt(), 30);
    EXPECT_EQ(records[2]["dt"].asString(), "s");
    EXPECT_EQ(records[2]["nth"].asInt(), 2);
    EXPECT_EQ(records[2]["sl"].asString(), "46");
    EXPECT_FALSE(records[2].contains("dd")) << "same day as the first session";
    // The queued close was turned into an event, so it must leave the queue or it would be
    // recorded again at a later opening.
    EXPECT_FALSE(queuedClose());
}

TEST_F(LarkAnalyticsSessionTest, ANewDayCountsTheDaysWithASession) {
    openFresh();
    session().close();
    // A whole day later the date differs whatever the hour, so dd goes from 1 to 2, both in the
    // open record and among the stored identifiers.
    later(86400);
    session().resume();
    settle();
    auto opens = recordsOfKind("s");
    ASSERT_EQ(opens.size(), 2u);
    EXPECT_EQ(opens[1]["dd"].asString(), "2");
    EXPECT_EQ(storedIdentifier("dd"), "2");
}

TEST_F(LarkAnalyticsSessionTest, EventsWithoutAnOpenSessionAreDropped) {
    session().tagEvent("before the key");
    ASSERT_TRUE(session().larkAnalyticsSession(kKey));
    session().tagEvent("before the opening");
    // No settle() stands between these calls. An event tagged right after open() must still count
    // as inside the session, and one tagged right after close() as outside it.
    session().open();
    session().tagEvent("");
    session().tagEvent("while open");
    session().close();
    session().tagEvent("in the background");
    settle();
    EXPECT_EQ(storedEventNames(), std::vector<std::string>{"while open"});
}

TEST_F(LarkAnalyticsSessionTest, EventRecordCarriesTheSessionAndItsAttributes) {
    openFresh();
    session().setCustomDimensionValue(3, "tier2");
    // The count goes in as the number 3 and comes back as the string "3". The quotes and the tab
    // in the name must survive storing and parsing, as lastEvent finds the event by that name.
    session().tagEventAttributes("Shop \"big\"\tpack", Value(Value::Dictionary{{"item", "coins"}, {"count", 3}}));
    session().tagEventAttributes("empty", Value::dictionary());
    session().tagEvent("plain");
    settle();
    auto event = lastEvent("Shop \"big\"\tpack");
    ASSERT_TRUE(event);
    EXPECT_EQ((*event)["su"].asString(), session().sessionUUID());
    EXPECT_EQ((*event)["au"].asString(), kKey);
    EXPECT_EQ((*event)["v"].asString(), "0.00");
    EXPECT_FALSE(event->contains("sv"));
    EXPECT_EQ((*event)["c3"].asString(), "tier2");
    EXPECT_EQ((*event)["attrs"], Value(Value::Dictionary{{"item", "coins"}, {"count", "3"}}));
    // An event tagged with an empty dictionary keeps an empty attrs object, while one tagged
    // without attributes has no such key.
    EXPECT_EQ((*lastEvent("empty"))["attrs"], Value::dictionary());
    EXPECT_FALSE(lastEvent("plain")->contains("attrs"));
    EXPECT_FALSE(lastEvent("plain")->contains("lat"));

    // The location is set through a static call and is not tied to one event, so it is put back to
    // 0, 0 afterwards. Settling first makes sure the event has been recorded with its coordinates
    // by then.
    LarkAnalyticsSession::setLocation(38.72, -9.14);
    session().tagEvent("located");
    settle();
    LarkAnalyticsSession::setLocation(0, 0);
    EXPECT_DOUBLE_EQ((*lastEvent("located"))["lat"].asDouble(), 38.72);
    EXPECT_DOUBLE_EQ((*lastEvent("located"))["lng"].asDouble(), -9.14);
}

TEST_F(LarkAnalyticsSessionTest, PurchaseAddsToTheCustomerValue) {
    openFresh();
    session().setValueForIdentifierValue("sv", "1.00");
    // The record carries the customer value from before the purchase, 1.00, and the price in v.
    // The stored total then becomes 1.00 + 0.99 = 1.99.
    session().sendItemPurchasedWithPurchaseStringValueWithLocalCurrency("com.quietmeridian.free.coins", "0.99", "EUR");
    settle();
    auto purchase = lastEvent("iap");
    ASSERT_TRUE(purchase);
    EXPECT_EQ((*purchase)["sv"].asString(), "1.00");
    EXPECT_EQ((*purchase)["v"].asString(), "0.99");
    EXPECT_EQ((*purchase)["attrs"]["i"].asString(), "com.quietmeridian.free.coins");
    EXPECT_EQ((*purchase)["attrs"]["lc"].asString(), "EUR");
    EXPECT_EQ(storedIdentifier("sv"), "1.99");
}

TEST_F(LarkAnalyticsSessionTest, AReturningUserWithoutAKeychainRecordIsDatedTo1970) {
    // Told that the user is not new, and with no earlier record to recover, the client falls back
    // to the start of the Unix epoch instead of today's date.
    openFresh(false);
    EXPECT_EQ(storedIdentifier("activation_date"), "1970-01-01");
}

TEST_F(LarkAnalyticsSessionTest, AReinstallRecoversTheIdentifiersAndNumbersItsFirstUploadTwo) {
    openFresh(true);
    session().setValueForIdentifierValue("sv", "4.99");
    session().tagEvent("first install");
    session().upload();
    settle();
    EXPECT_EQ(headerNumbers(), std::vector<std::string>{"1"});
    // Both identifiers are copied out now because the reinstall empties the store they are read
    // from.
    std::string fiu = *storedIdentifier("fiu");
    std::string dd = *storedIdentifier("dd");

    // Three days on, a fresh activation would be dated 2026-01-04. Finding 2026-01-01 below
    // therefore proves that the date was recovered.
    clock->advance(3 * 86400);
    reinstall();
    EXPECT_TRUE(storedIdentifier("activation_date") == std::nullopt);
    openFresh(true);  // the game's own flag says new: the secure store knows better
    EXPECT_FALSE(session().isInstallUser());
    EXPECT_EQ(storedIdentifier("activation_date"), "2026-01-01");
    EXPECT_EQ(storedIdentifier("fiu"), fiu);
    EXPECT_EQ(storedIdentifier("sv"), "4.99");
    session().tagEvent("second install");
    session().upload();
    settle();
    // The new store holds no earlier header, yet its first batch gets number 2, so it cannot be
    // taken for the first batch of the earlier install.
    EXPECT_EQ(headerNumbers(), std::vector<std::string>{"2"});
    EXPECT_EQ(storedIdentifier("dd"), dd) << "copied back; a store without a previous start adds no day";
}

TEST_F(LarkAnalyticsSessionTest, NoSessionOpensInAStoreOverTheLimit) {
    {
        // The inner scope closes this handle before the session starts to use the store. A single
        // row one byte over the limit is enough, whatever else the file holds.
        LarkAnalyticsDatabase store;
        ASSERT_TRUE(store.addEventWithBlobString(std::string(LarkAnalyticsDatabase::kMaximumSizeBytes + 1, 'x')));
        ASSERT_GT(store.databaseSize(), LarkAnalyticsDatabase::kMaximumSizeBytes);
    }
    session().setIsInstallUser(true);
    ASSERT_TRUE(session().larkAnalyticsSession(kKey));
    session().open();
    session().tagEvent("dropped");
    settle();
    EXPECT_FALSE(session().isSessionOpen());
    // Counted in SQL by the opening text, because the filler row is no JSON and could not be
    // parsed as a record.
    EXPECT_EQ(storeColumn("SELECT count(*) FROM events WHERE blob_string LIKE '{\"dt\":\"s\"%'"),
              std::vector<std::string>{"0"});
}

TEST_F(LarkAnalyticsSessionTest, NamesAndAddressesStayOutOfTheStoreAndTheLog) {
    std::vector<std::string> lines;
    // The sink writes to a local vector by reference, so it has to be removed before the test
    // returns. It is added before logging is switched on, to catch the lines from the start.
    int sink = Log::addSink([&lines](LogLevel, const std::string& line) { lines.push_back(line); });
    session().setLoggingEnabled(true);
    openFresh();
    session().setCustomerEmail("player@example.org");
    session().setCustomerName("Ana Sniper");
    session().setCustomerId("customer-77");
    session().tagEvent("after the identifiers");
    session().upload();
    settle();
    Log::removeSink(sink);

    // Reading the raw file looks beyond single columns and would find the text in whatever table
    // it had been written to.
    std::ifstream file(LarkAnalyticsDatabase::larkAnalyticsDatabasePath(), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes.find("player@example.org"), std::string::npos);
    EXPECT_EQ(bytes.find("Ana Sniper"), std::string::npos);
    // The customer id is treated differently from name and email: it may be in the store, but must
    // not show up in the log.
    EXPECT_EQ(storedIdentifier("customer_id"), "customer-77");

    auto keychain = session().getIdentifiersDictionaryFromKeychain();
    EXPECT_EQ(keychain["email"], "player@example.org");
    EXPECT_EQ(keychain["customer_name"], "Ana Sniper");
    EXPECT_EQ(keychain["customer_id"], "customer-77");
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find("player@example.org"), std::string::npos) << line;
        EXPECT_EQ(line.find("customer-77"), std::string::npos) << line;
        EXPECT_EQ(line.find(keychain["fiu"]), std::string::npos) << line;
    }
}

TEST_F(LarkAnalyticsSessionTest, OptingOutClosesAndKeepsSessionsClosed) {
    openFresh();
    session().setOptIn(false);
    session().tagEvent("after opting out");
    // 60 seconds is past the 15-second limit, so this resume would open a new session if the user
    // had not opted out.
    later(60);
    session().resume();
    settle();
    EXPECT_FALSE(session().isSessionOpen());
    auto opts = recordsOfKind("o");
    ASSERT_EQ(opts.size(), 1u);
    // The record states the opposite of the call: setOptIn(false) is written as out being true.
    EXPECT_EQ(opts[0]["out"], Value(true));
    EXPECT_TRUE(storedEventNames().empty());
}

TEST_F(LarkAnalyticsSessionTest, OpenSessionQueueWaitsUntilResumed) {
    bool ran = false;
    session().openSessionQueue().async([&ran] { ran = true; });
    // settle() returns although the job is still held back, so the check below sees a suspended
    // queue and not one that is merely slow.
    settle();
    EXPECT_FALSE(ran);
    session().openSessionQueue().resume();
    settle();
    EXPECT_TRUE(ran);
}

TEST_F(LarkAnalyticsSessionTest, EnteringTheBackgroundWaitsForTheCriticalWork) {
    openFresh();
    session().close();
    app->send(AppEvent::DidEnterBackground);
    // Read before settling: the background task must be in place as soon as the event has been
    // delivered.
    EXPECT_TRUE(session().isInBackgroundTask());
    settle();
    // After the queues are done, one pass of the main loop lets work posted there run before the
    // state is read.
    RunLoop::main().runPending();
    EXPECT_FALSE(session().isInBackgroundTask());
    EXPECT_EQ(session().criticalTaskCount(), 0);
}

TEST_F(LarkAnalyticsSessionTest, AnInvalidKeyLeavesTheClientOff) {
    EXPECT_FALSE(session().startSession(""));
    // After a refused start, tagging must be harmless: it leaves no record and does not initialise
    // the client.
    session().tagEvent("nothing");
    settle();
    EXPECT_FALSE(session().hasInitialized());
    EXPECT_TRUE(storedRecords().empty());
}

}  // namespace
}  // namespace qm
