// The ranking's two stores answer alike: the tests' memory and the server's SQLite file.
#include "publisher/RankingStore.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/FileUtil.h"
#include "support/RankingServer.h"
#include "support/TestSupport.h"

namespace qm::server {
namespace {

// The bool parameter picks the store: true opens an SQLite file in the temporary folder, false
// builds the memory store. Keep dir declared before store, since members are destroyed in reverse
// order and the store must go before the folder holding its file.
class RankingStoreTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        if (GetParam()) {
            std::string error;
            store = SqliteRankingStore::open(dir.path() / "ranking.sqlite", &error);
            // A fatal failure in SetUp keeps the test body from running, so no test dereferences a
            // null store.
            ASSERT_TRUE(store) << error;
        } else {
            store = std::make_unique<MemoryRankingStore>();
        }
    }
    test::TempDir dir;
    std::unique_ptr<RankingStore> store;
};

TEST_P(RankingStoreTest, PlayersAreFoundRankedAndChanged) {
    const auto a = store->insert({0, "G:a", "", 900});
    const auto b = store->insert({0, "G:b", "fb-b", 1200});
    const auto c = store->insert({0, "G:c", "", 900});
    ASSERT_TRUE(a && b && c);
    EXPECT_NE(a->id, b->id);
    EXPECT_EQ(store->count(), 3);
    EXPECT_EQ(store->byGameCenterId("G:b")->score, 1200);
    EXPECT_EQ(store->byFacebookId("fb-b")->gameCenterId, "G:b");
    EXPECT_FALSE(store->byFacebookId(""));
    EXPECT_FALSE(store->byGameCenterId("G:nobody"));
    // Most trophies first, equal ones by age; ranks count the better players.
    const auto top = store->top(2);
    // a and c tie at 900; a was inserted first and takes second place, and the limit of 2 cuts c
    // off.
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(top[0].gameCenterId, "G:b");
    EXPECT_EQ(top[1].gameCenterId, "G:a");
    // The comparison is strict: of 900, 1200 and 900, only 1200 is above 900.
    EXPECT_EQ(store->countAbove(900), 1);
    // The copy keeps a's id, which is how update finds the player; 1500 then passes b's 1200.
    RankedPlayer changed = *a;
    changed.score = 1500;
    EXPECT_TRUE(store->update(changed));
    EXPECT_EQ(store->top(1)[0].gameCenterId, "G:a");
    EXPECT_EQ(store->byId(a->id)->score, 1500);
    changed.id = 999;
    EXPECT_FALSE(store->update(changed)) << "no such player";
    // The update for an unknown id must not have inserted a fourth player.
    EXPECT_EQ(store->all().size(), 3u);
}

TEST(SqliteRankingStoreTest, AFileThatIsNoDatabaseIsRefused) {
    test::TempDir dir;
    const auto file = dir.path() / "ranking.sqlite";
    ASSERT_TRUE(atomicWriteFile(file, std::string(4096, 'x')));
    std::string error;
    EXPECT_FALSE(SqliteRankingStore::open(file, &error));
    EXPECT_FALSE(error.empty());
}

TEST(SqliteRankingStoreTest, ADamagedDatabaseIsRefusedAndLeftAsItIs) {
    test::TempDir dir;
    const auto file = dir.path() / "ranking.sqlite";
    test::writeDamagedRanking(file);
    // The bytes are taken before the open, so the last check shows that refusing the file neither
    // repaired nor rewrote it.
    const std::string damaged = *readFile(file);
    std::string error;
    EXPECT_FALSE(SqliteRankingStore::open(file, &error));
    EXPECT_NE(error.find("damaged"), std::string::npos) << error;
    EXPECT_EQ(*readFile(file), damaged);
}

INSTANTIATE_TEST_SUITE_P(Stores, RankingStoreTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Sqlite" : "Memory"; });

}  // namespace
}  // namespace qm::server
