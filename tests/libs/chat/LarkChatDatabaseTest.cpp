/*
 * Exercises the shared chat store on real SQLite files: making a new one, upgrading files of
 * schema version 1 and 2, replacing one that can't be read, and keeping messages and per-user
 * boolean settings. The fixture drops the shared instance before and after a test, and store()
 * fetches it anew on each call, so a test can put a file on disk first and let its next store()
 * call open it. writeOldStore() writes such a file through the plain SQLite C API, while
 * versions() reads the result back through the store's own queue.
 */
#include "libs/chat/LarkChatDatabase.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include "core/FileUtil.h"
#include "libs/sqlite/SqliteDatabaseQueue.h"
#include "support/LogCapture.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

class LarkChatDatabaseTest : public test::VirtualTimeTest {
protected:
    // The base fixture is set up before the instance is dropped and torn down after it, so no
    // store outlives the environment it was opened in.
    void SetUp() override {
        VirtualTimeTest::SetUp();
        LarkChatDatabase::resetSharedInstance();
    }
    void TearDown() override {
        LarkChatDatabase::resetSharedInstance();
        VirtualTimeTest::TearDown();
    }
    LarkChatDatabase& store() { return LarkChatDatabase::sharedInstance(); }
    // A failed query gives an empty list instead of an error, so a comparison with {1, 2, 3} fails
    // cleanly. The table holds one row per schema step, which is why an upgraded file lists all
    // three numbers and not just the last.
    std::vector<int64_t> versions() {
        std::vector<int64_t> v;
        auto rows = store().queue().query("SELECT schema_version FROM database_info ORDER BY 1");
        for (auto& row : rows.value_or(std::vector<SqlRow>{})) v.push_back(SqliteDatabaseQueue::integerValue(row[0]));
        return v;
    }
    // A file as an older release left it, built with that release's statements.
    void writeOldStore(int version) {
        std::filesystem::create_directories(LarkChatDatabase::directoryPath());
        sqlite3* db = nullptr;
        sqlite3_open(LarkChatDatabase::databasePath().c_str(), &db);
        sqlite3_exec(db,
                     "CREATE TABLE messages (id INTEGER PRIMARY KEY, sender TEXT, receiver TEXT,message TEXT,status "
                     "TEXT, created_at REAL, updated_at REAL);"
                     "CREATE TABLE database_info (schema_version INTEGER PRIMARY KEY,last_reset_time INTEGER);"
                     "INSERT INTO database_info VALUES (1,0);"
                     "INSERT INTO messages (sender,receiver,message,status) VALUES ('a','b','old','sent');",
                     nullptr, nullptr, nullptr);
        // Version 2 is version 1 plus the read column and a second version row. Neither file has a
        // table for settings.
        if (version == 2)
            sqlite3_exec(db, "ALTER TABLE messages ADD COLUMN read INTEGER DEFAULT 0; INSERT INTO database_info VALUES (2,0);",
                         nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    // Keeps the nine permission bits and drops the file type. The struct starts zeroed, so a path
    // that can't be examined gives 0 and matches neither 0700 nor 0600.
    static mode_t mode(const std::filesystem::path& p) {
        struct stat st{};
        ::stat(p.c_str(), &st);
        return st.st_mode & 0777;
    }
};

TEST_F(LarkChatDatabaseTest, AFreshInstallMakesAPrivateFolderAndFileAtVersionThree) {
    EXPECT_EQ(store().schemaVersion(), 3);
    EXPECT_EQ(versions(), (std::vector<int64_t>{1, 2, 3}));
    EXPECT_EQ(LarkChatDatabase::databasePath().filename(), "larkchatdb.sqlite");
    EXPECT_EQ(LarkChatDatabase::directoryPath().filename(), ".larkchatbdb");
    EXPECT_EQ(mode(LarkChatDatabase::directoryPath()), 0700u);
    EXPECT_EQ(mode(LarkChatDatabase::databasePath()), 0600u);
}

TEST_F(LarkChatDatabaseTest, OlderStoresAreBroughtToVersionThreeKeepingTheirMessages) {
    for (int version : {1, 2}) {
        SCOPED_TRACE(version);
        // The instance left from the previous round is dropped before its folder is deleted;
        // otherwise version 2 would be checked through a store opened on the version 1 file.
        LarkChatDatabase::resetSharedInstance();
        std::filesystem::remove_all(LarkChatDatabase::directoryPath());
        writeOldStore(version);
        EXPECT_EQ(versions(), (std::vector<int64_t>{1, 2, 3}));
        auto messages = store().getMessagesBetweenAndUserLimit("a", "b", 5);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0]["message"].asString(), "old");
        // The old row was written without a read value, so it has to come out as unread after the
        // upgrade.
        EXPECT_FALSE(messages[0]["read"].asBool());
        // Writing and reading a setting shows that the upgrade also made room for settings, which
        // the old files lack.
        store().setBoolSettingForUserAndKeyAndValue("a", "profile_created", true);
        EXPECT_TRUE(store().getBoolSettingForUserAndKey("a", "profile_created"));
    }
}

TEST_F(LarkChatDatabaseTest, AnUnreadableFileIsMovedAsideAndANewStoreMade) {
    std::filesystem::create_directories(LarkChatDatabase::directoryPath());
    // 4096 bytes of 'x' lack the header that SQLite expects at the start of a database file. They
    // must be in place before this test first calls store().
    atomicWriteFile(LarkChatDatabase::databasePath(), std::string(4096, 'x'));
    test::LogCapture log;
    EXPECT_EQ(store().schemaVersion(), 3);
    EXPECT_TRUE(log.contains("moved the unreadable database"));
    // The old file has to be kept under a new name, once. A count of 0 would mean it was lost, 2
    // that opening the store moved files twice.
    int aside = 0;
    for (auto& entry : std::filesystem::directory_iterator(LarkChatDatabase::directoryPath()))
        aside += entry.path().filename().string().find(".corrupt-") != std::string::npos;
    EXPECT_EQ(aside, 1);
}

TEST_F(LarkChatDatabaseTest, InsertsGiveConsecutiveIdsAndMinusOneWhenTheStoreIsReadOnly) {
    int first = store().insertMessageSenderReceiverStatusCreatedAtRead("hi", "me", "you", "sent", 1000, false);
    int second = store().insertMessageSenderReceiverStatusCreatedAtRead("ho", "you", "me", "received", 1001, true);
    EXPECT_GT(first, 0);
    EXPECT_EQ(second, first + 1);
    // query_only makes SQLite refuse writes on this connection while the file stays as it is, so
    // the insert fails inside SQLite and its error text reaches the log.
    ASSERT_TRUE(store().queue().execute("PRAGMA query_only = 1"));
    test::LogCapture log;
    EXPECT_EQ(store().insertMessageSenderReceiverStatusCreatedAtRead("no", "me", "you", "sent", 1002, false), -1);
    EXPECT_TRUE(log.contains("Error inserting message: attempt to write a readonly database"));
}

TEST_F(LarkChatDatabaseTest, AConversationReadsNewestFirstInBothDirectionsTenWhenTheLimitIsZero) {
    // Even numbers go from "me" to "you", odd ones back, one second apart. With a limit of 0 the
    // ten newest of the twelve are returned, m11 down to m2, and m11 is odd, so its sender is
    // "you".
    for (int i = 0; i < 12; ++i) {
        bool mine = i % 2 == 0;
        store().insertMessageSenderReceiverStatusCreatedAtRead("m" + std::to_string(i), mine ? "me" : "you",
                                                               mine ? "you" : "me", mine ? "sent" : "received",
                                                               1000 + i, false);
    }
    store().insertMessageSenderReceiverStatusRead("other", "me", "someone", "sent", false);
    auto messages = store().getMessagesBetweenAndUserLimit("me", "you", 0);
    ASSERT_EQ(messages.size(), 10u);
    EXPECT_EQ(messages[0]["message"].asString(), "m11");
    EXPECT_EQ(messages[9]["message"].asString(), "m2");
    EXPECT_EQ(messages[0]["sender"].asString(), "you");
    // Times go in as seconds since 1970 and come back relative to the reference date, so m11's
    // 1000 + 11 = 1011 is shifted by the offset. The update time is taken from the test clock, not
    // from the caller.
    EXPECT_EQ(messages[0]["createdAt"].asDate().sinceReferenceDate, 1011 - kReferenceDateOffset);
    EXPECT_EQ(messages[0]["updatedAt"].asDate().sinceReferenceDate, clock->now() - kReferenceDateOffset);
    EXPECT_EQ(store().getMessagesBetweenAndUserLimit("you", "me", 3).size(), 3u);

    // The empty dictionary stands for an entry that names no message; it must not keep the real
    // entry beside it from being marked. m10 stays unread.
    Value::Array marked{messages[0], Value::dictionary()};
    store().markMessagesAsRead(marked);
    auto after = store().getMessagesBetweenAndUserLimit("me", "you", 2);
    EXPECT_TRUE(after[0]["read"].asBool());
    EXPECT_FALSE(after[1]["read"].asBool());

    store().removeAllMessagesWithParticipant("you");
    EXPECT_TRUE(store().getMessagesBetweenAndUserLimit("me", "you", 5).empty());
    EXPECT_EQ(store().getMessagesBetweenAndUserLimit("me", "someone", 5).size(), 1u);
}

TEST_F(LarkChatDatabaseTest, EachConversationKeepsOnlyItsNewestMessages) {
    const int kept = LarkChatDatabase::kKeptMessagesPerConversation;
    // A third of the messages go one way and the rest the other, so the cap has to count both
    // directions together. Numbers 0 to kept + 29 are written and the oldest 30 must go, which
    // leaves m30 as the last.
    for (int i = 0; i < kept + 30; ++i) {
        const bool mine = i % 3 == 0;
        store().insertMessageSenderReceiverStatusCreatedAtRead("m" + std::to_string(i), mine ? "me" : "flood",
                                                               mine ? "flood" : "me", "x", 1000 + i, false);
    }
    // At 999 this message is older than all of the flood, so a cap applied to the whole store
    // would delete it first.
    store().insertMessageSenderReceiverStatusCreatedAtRead("kept", "friend", "me", "received", 999, false);
    // The limit is twice the cap, so the size found comes from the trimming and not from the
    // query.
    auto messages = store().getMessagesBetweenAndUserLimit("me", "flood", kept * 2);
    ASSERT_EQ(messages.size(), size_t(kept));
    EXPECT_EQ(messages.front()["message"].asString(), "m" + std::to_string(kept + 29));
    EXPECT_EQ(messages.back()["message"].asString(), "m30");
    EXPECT_EQ(store().getMessagesBetweenAndUserLimit("me", "friend", 5).size(), 1u);  // other conversations stay
}

TEST_F(LarkChatDatabaseTest, BoolSettingsBelongToOneUserAndFallBackToTheDefault) {
    EXPECT_FALSE(store().getBoolSettingForUserAndKey("a", "profile_created"));
    EXPECT_TRUE(store().getBoolSettingForUserAndKeyAndDefault("a", "profile_created", true));
    store().setBoolSettingForUserAndKeyAndValue("a", "profile_created", true);
    EXPECT_TRUE(store().getBoolSettingForUserAndKey("a", "profile_created"));
    EXPECT_FALSE(store().getBoolSettingForUserAndKey("b", "profile_created"));
    store().setBoolSettingForUserAndKeyAndValue("a", "profile_created", false);
    // A stored false wins over a default of true: the default counts when there is no stored
    // value, not when the value is false.
    EXPECT_FALSE(store().getBoolSettingForUserAndKeyAndDefault("a", "profile_created", true));
    LarkChatDatabase::resetSharedInstance();  // survives a restart
    store().setBoolSettingForUserAndKeyAndValue("b", "k", true);
    EXPECT_TRUE(store().getBoolSettingForUserAndKey("b", "k"));
}

}  // namespace
}  // namespace qm
