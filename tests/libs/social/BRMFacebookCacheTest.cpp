/*
 * Checks the SQLite store that keeps users, friend links and pictures between runs. The tests go
 * through the single shared instance, which opens the store on first use; resetInstance() drops
 * it, so the next call to cache() opens the files again as a new run would. Some tests also write
 * to the tables through the cache's own queue, to plant values its methods would not store. A
 * virtual clock supplies the dates, so the ages of entries are exact.
 */
#include "libs/social/BRMFacebookCache.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "core/FileUtil.h"
#include "core/Iso8601.h"
#include "libs/sqlite/SqliteDatabaseQueue.h"
#include "support/LogCapture.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

// cache() asks for the instance on each call, so no test holds a reference across resetInstance().
class BRMFacebookCacheTest : public test::VirtualTimeTest {
protected:
    void SetUp() override {
        VirtualTimeTest::SetUp();
        BRMFacebookCache::resetInstance();
    }
    void TearDown() override {
        BRMFacebookCache::resetInstance();
        VirtualTimeTest::TearDown();
    }
    BRMFacebookCache& cache() { return BRMFacebookCache::instance(); }
    static unsigned mode(const std::filesystem::path& path) {
        struct stat st {};
        stat(path.c_str(), &st);
        // The mask keeps the permission bits and drops the file type. If stat fails, the zeroed
        // struct gives 0, which matches none of the expected modes.
        return st.st_mode & 0777;
    }
    static Image square(uint8_t red) {
        Image image;
        image.width = image.height = 2;
        // Two by two pixels of four bytes each make 16. Filling with 255 first leaves every alpha
        // byte opaque, as the loop sets only red, green and blue.
        image.rgba.resize(16, 255);
        for (size_t i = 0; i < 16; i += 4) image.rgba[i] = red, image.rgba[i + 1] = 20, image.rgba[i + 2] = 30;
        return image;
    }
};

TEST_F(BRMFacebookCacheTest, APrivateStoreWithItsSchemaMadeOnceAndDatesToTheSecond) {
    // The fraction of .75 tells cutting from rounding: the stored date must read 00:00:00, where
    // rounding would give 00:00:01.
    clock->setWallTime(1767225600.75);  // 2026-01-01T00:00:00.75Z
    cache().insertUserInDatabaseByIdName("10", "Ada");
    EXPECT_EQ(cache().schemaVersion(), 1);
    EXPECT_EQ(BRMFacebookCache::databasePath().filename(), "brmfbdb.sqlite");
    EXPECT_EQ(BRMFacebookCache::directoryPath().filename(), ".brmfbdb");
    EXPECT_EQ(mode(BRMFacebookCache::directoryPath()), 0700u);
    EXPECT_EQ(mode(BRMFacebookCache::databasePath()), 0600u);

    auto rows = cache().queue().query("SELECT created_at, updated_at FROM users WHERE facebookId = ?", {"10"});
    ASSERT_TRUE(rows && rows->size() == 1);
    EXPECT_EQ(SqliteDatabaseQueue::textValue((*rows)[0][1]), "2026-01-01T00:00:00Z");
    auto user = cache().getUserInDatabaseById("10");
    ASSERT_TRUE(user);
    EXPECT_EQ(user->name(), "Ada");
    EXPECT_EQ(user->updatedAt(), 1767225600.0);
    EXPECT_EQ(user->createdAt(), 1767225600.0);

    // The next run opens the version-1 store as it is.
    test::LogCapture errors;
    BRMFacebookCache::resetInstance();
    EXPECT_EQ(cache().schemaVersion(), 1);
    EXPECT_TRUE(cache().getUserInDatabaseById("10"));
    EXPECT_TRUE(errors.lines().empty());
}

TEST_F(BRMFacebookCacheTest, EntriesAgeFreshStaleThenExpiredAndAnUnreadableDateIsExpired) {
    cache().insertUserInDatabaseByIdName("10", "Ada");
    const double week = 604800, threeDays = 259200;
    struct Case {
        double age;
        BRMFacebookCacheState state;
    } cases[] = {{0, BRMFacebookCacheStateFresh},
                 {threeDays, BRMFacebookCacheStateFresh},
                 {threeDays + 1, BRMFacebookCacheStateStale},
                 {week, BRMFacebookCacheStateStale},
                 {week + 1, BRMFacebookCacheStateExpired}};
    double at = 0;
    for (const Case& c : cases) {
        // The ages are absolute but the clock moves by steps, so only the difference is added:
        // from 259200 to 259201 it advances by 1.
        clock->advance(c.age - at);
        at = c.age;
        EXPECT_EQ(cache().getUserInDatabaseById("10")->getCacheStatedBasedOnExpireTimeAndRenewTime(week, threeDays),
                  c.state)
            << c.age;
    }
    // Text that is no date leaves the user readable but without an update time, and an unknown age
    // counts as expired.
    cache().queue().execute("UPDATE users SET updated_at = 'last tuesday'");
    auto user = cache().getUserInDatabaseById("10");
    EXPECT_FALSE(user->updatedAt());
    EXPECT_EQ(user->getCacheStatedBasedOnExpireTimeAndRenewTime(week, threeDays), BRMFacebookCacheStateExpired);
}

TEST_F(BRMFacebookCacheTest, FriendsByNameAndPicturesAsPng) {
    // Added neither in name order nor in rising id order, so Ada before Zoe below can only come
    // from sorting by name.
    cache().insertUserInDatabaseByIdName("30", "Zoe");
    cache().insertUserInDatabaseByIdName("20", "Ada");
    cache().insertUserInDatabaseByIdName("10", "Bo");
    cache().insertUserInDatabaseByIdFriendIdIsFriendAppUser("1", "30", true);
    cache().insertUserInDatabaseByIdFriendIdIsFriendAppUser("1", "20", true);
    cache().insertUserInDatabaseByIdFriendIdIsFriendAppUser("1", "10", false);
    auto withApp = cache().getOrderedFriendsListByUserIdWithApp("1", true);
    ASSERT_TRUE(withApp);
    ASSERT_EQ(withApp->size(), 2u);
    EXPECT_EQ((*withApp)[0]->name(), "Ada");
    EXPECT_EQ((*withApp)[1]->name(), "Zoe");
    // The flag selects one group exactly: false returns only Bo's id, not all friends. The call
    // without a flag returns all three.
    EXPECT_EQ(cache().getFriendsIdListFromUserByIdIsAppUser("1", false), std::vector<std::string>{"10"});
    EXPECT_EQ(cache().getFriendsIdListFromUserById("1").size(), 3u);
    cache().deleteUserFromDatabaseByUserIdFriendId("1", "30");
    EXPECT_EQ(cache().getOrderedFriendsListByUserIdWithApp("1", true)->size(), 1u);

    cache().insertUserImageInDatabaseByIdImage("20", square(200));
    cache().insertUserImageInDatabaseByIdImage("30", Image{});  // nothing to keep
    auto picture = cache().getUserImageInDatabaseById("20");
    ASSERT_TRUE(picture);
    // PNG is lossless, so the pixels must come back byte for byte.
    EXPECT_EQ(picture->rgba, square(200).rgba);
    EXPECT_FALSE(cache().getUserImageInDatabaseById("30"));
    cache().queue().execute("UPDATE users_picture SET facebookSquareImage = ?", {SqlBlob{{1, 2, 3}}});
    EXPECT_FALSE(cache().getUserImageInDatabaseById("20"));  // undecodable: as if absent
    cache().deleteUserImageFromDatabaseById("20");
    // Only the row of "20" was deleted, so an empty table also shows that the empty image for "30"
    // never made a row.
    EXPECT_FALSE(cache().queue().query("SELECT * FROM users_picture")->size());
}

TEST_F(BRMFacebookCacheTest, ADamagedStoreIsMovedAsideForANewOne) {
    std::filesystem::create_directories(BRMFacebookCache::directoryPath());
    // Written before the first call to cache(), so the store meets the damage when it opens. A run
    // of 'x' lacks the header that SQLite files begin with.
    ASSERT_TRUE(atomicWriteFile(BRMFacebookCache::databasePath(), std::string(4096, 'x')));
    test::LogCapture errors;
    EXPECT_EQ(cache().schemaVersion(), 1);
    cache().insertUserInDatabaseByIdName("10", "Ada");
    EXPECT_TRUE(cache().getUserInDatabaseById("10"));
    EXPECT_FALSE(errors.lines().empty());
    int aside = 0;
    // Each comparison adds 0 or 1, so aside counts the files set apart; exactly one means the
    // damaged store was kept and moved only once.
    for (const auto& entry : std::filesystem::directory_iterator(BRMFacebookCache::directoryPath()))
        aside += entry.path().filename().string().find(".corrupt-") != std::string::npos;
    EXPECT_EQ(aside, 1);
}

}  // namespace
}  // namespace qm
