// The free-gun gift on the virtual clock and real files: its archive and
// backup, the waits, the donor notifications in their own group, and the
// departure that drops a gun the player can afford.
#include "game/shop/GiveGunForFree.h"

#include <gtest/gtest.h>

#include "core/FileUtil.h"
#include "core/KeyedArchive.h"
#include "game/config/ABTestManagerSniper.h"
#include "game/records/RecordsManager.h"
#include "game/support/AbstractFileSaver.h"
#include "game/support/LocalNotification.h"
#include "platform/Platform.h"
#include "platform/headless/ScheduledNotifications.h"
#include "support/RecordsTestSupport.h"

namespace qm {
namespace {

// Runs the gift against loaded records, a headless schedule and the files of the test. Calling
// GiveGunForFree::init() again reads those files, which is how the tests imitate a new launch.
class GiveGunForFreeTest : public test::RecordsTest {
protected:
    void SetUp() override {
        RecordsTest::SetUp();
        notifications = std::make_shared<ScheduledNotifications>();
        Platform::shared().notifications = notifications;
        record().load();
        // Far below the 4000 coins of GUN_SILENCED, because a gun the player can afford is dropped
        // on leaving and most waits could not be tested.
        record().setMoney(100);
    }
    void TearDown() override {
        Platform::shared().notifications.reset();
        RecordsTest::TearDown();
    }
    RecordsManager& record() { return RecordsManager::sharedRecordsManager(); }
    // The fire dates of the donor notifications, as delays from now.
    std::vector<double> donorDelays() const {
        // Delays are measured from the current virtual time, so they equal the waits only while
        // the clock has not moved since leavingApp().
        std::vector<double> delays;
        for (const auto& n : notifications->scheduled())
            if (n.body == GiveGunForFree::kDonorText) delays.push_back(n.fireDate - clock->now());
        return delays;
    }
    // The saver returns both paths together, the main file at index 0 and the backup at index 1.
    static std::filesystem::path mainFile() { return AbstractFileSaver::filePathString(GiveGunForFree::kFileName)[0]; }
    static std::filesystem::path backupFile() { return AbstractFileSaver::filePathString(GiveGunForFree::kFileName)[1]; }

    std::shared_ptr<ScheduledNotifications> notifications;
};

TEST_F(GiveGunForFreeTest, ItsArchiveKeepsTheThreeKeysAndADamagedOneFallsBackToTheBackupElseStartsAfresh) {
    auto gift = GiveGunForFree::init();
    // The values of an untouched gift: -1 means the player has not left yet, and an empty key
    // means no gun is wanted.
    EXPECT_EQ(gift->lastTimeLeftApp(), -1);
    EXPECT_EQ(gift->weaponToGive(), "");
    EXPECT_FALSE(gift->numberOfTimesGaveFreeGun());
    EXPECT_TRUE(std::filesystem::exists(mainFile()));  // a new one is saved at once

    gift->triedToEnterChapterButDoesntHaveEnoughMoneyForGun("GUN_SILENCED");
    gift->leavingApp();  // the second save
    const double left = gift->lastTimeLeftApp();
    gift->save();        // the third, with its backup
    auto again = GiveGunForFree::init();
    EXPECT_EQ(again->weaponToGive(), "GUN_SILENCED");
    EXPECT_DOUBLE_EQ(again->lastTimeLeftApp(), left);

    // With the main file unreadable, the values can only come from the backup, which holds the gun
    // and the departure time.
    ASSERT_TRUE(atomicWriteFile(mainFile(), "garbage"));
    auto restored = GiveGunForFree::init();
    EXPECT_EQ(restored->weaponToGive(), "GUN_SILENCED");
    EXPECT_DOUBLE_EQ(restored->lastTimeLeftApp(), left);

    // The main file is damaged again in case the restore has rewritten it, so that neither file
    // can be read and the defaults must return.
    ASSERT_TRUE(atomicWriteFile(mainFile(), "garbage"));
    ASSERT_TRUE(atomicWriteFile(backupFile(), "more garbage"));
    auto fresh = GiveGunForFree::init();
    EXPECT_EQ(fresh->weaponToGive(), "");
    EXPECT_EQ(fresh->lastTimeLeftApp(), -1);
    EXPECT_FALSE(loggedErrors().empty());
}

TEST_F(GiveGunForFreeTest, AStoredKeyThatIsNoTextIsNoKeyAndAnyNonZeroCountIsAGiftGiven) {
    // Taken before the load, so that the check at the end finds exactly one new error, the one for
    // the key that is not text.
    const size_t errors = loggedErrors().size();
    ASSERT_TRUE(atomicWriteFile(mainFile(), KeyedArchive::archive([] {
        Value root = Value::dictionary();
        // The archive has the normal layout but a number as the gun key. The other two fields must
        // still load, and the count of 3 is read as a plain yes.
        root.set("self", KeyedArchive::object(GiveGunForFree::kFileName, {{"lastTimeLeftApp", Value(5.0)},
                                                                            {"gunTriedToBuy", Value(int64_t(7))},
                                                                            {"numberOfTimesGaveFreeGun", Value(int64_t(3))}}));
        return root;
    }())));
    auto gift = GiveGunForFree::init();
    EXPECT_EQ(gift->weaponToGive(), "");
    EXPECT_TRUE(gift->numberOfTimesGaveFreeGun());
    // Twice the first wait of 86400 seconds, because a gun counts as already given.
    EXPECT_DOUBLE_EQ(gift->getTimeToGiveWeapon(), 172800);
    EXPECT_EQ(loggedErrors().size(), errors + 1);
}

TEST_F(GiveGunForFreeTest, TheGunIsDueOnlyAfterMoreThanTheWaitWhichDoublesOnceAGunWasGiven) {
    auto gift = GiveGunForFree::init();
    gift->triedToEnterChapterButDoesntHaveEnoughMoneyForGun("GUN_SILENCED");
    EXPECT_FALSE(gift->shouldGiveWeapon());  // never left yet
    gift->leavingApp();
    // Exactly the wait is not enough; the comparison is strict, so the gun is due one second
    // later.
    advance(86400);
    EXPECT_FALSE(gift->shouldGiveWeapon());
    advance(1);
    EXPECT_TRUE(gift->shouldGiveWeapon());
    gift->gaveWeaponAsGift();
    // Giving the gun clears both the key and the departure time, so another gift needs a new
    // attempt and a new departure.
    EXPECT_EQ(gift->weaponToGive(), "");
    EXPECT_EQ(gift->lastTimeLeftApp(), -1);

    gift->triedToEnterChapterButDoesntHaveEnoughMoneyForGun("GUN_CARBINE");
    gift->leavingApp();
    advance(86401);
    EXPECT_FALSE(gift->shouldGiveWeapon());
    // Brings the total to exactly 172800 seconds, the doubled wait, which again is one second
    // short.
    advance(172800 - 86401);
    EXPECT_FALSE(gift->shouldGiveWeapon());
    advance(1);
    EXPECT_TRUE(gift->shouldGiveWeapon());
}

TEST_F(GiveGunForFreeTest, TheDonorNotificationsFormTheirOwnGroupAtOneThreeSevenFifteenAndThirtyOneWaits) {
    // A reminder outside any group, there to show which of the two clearings removes it.
    LocalNotification::sendNotificationButtonAfterTime("a return reminder", "Play", 3600);
    auto gift = GiveGunForFree::init();
    gift->triedToEnterChapterButDoesntHaveEnoughMoneyForGun("GUN_SILENCED");
    gift->leavingApp();
    // Multiples of the first wait of one day. The gaps between them double: 2, 4, 8 and 16 days.
    EXPECT_EQ(donorDelays(), (std::vector<double>{86400, 3 * 86400, 7 * 86400, 15 * 86400, 31 * 86400}));
    for (const auto& n : notifications->scheduled()) EXPECT_EQ(n.action, "Play");
    // The return reminders' clearing leaves them; the gift's own leaves the others.
    LocalNotification::clearNotificationsOutsideGroups();
    EXPECT_EQ(donorDelays().size(), 5u);
    // The clearing above removed the first one, so it is scheduled again to be the single survivor
    // of cameBackToApp().
    LocalNotification::sendNotificationButtonAfterTime("a return reminder", "Play", 3600);
    gift->cameBackToApp();
    EXPECT_TRUE(donorDelays().empty());
    EXPECT_EQ(notifications->scheduled().size(), 1u);
}

TEST_F(GiveGunForFreeTest, ShortOrUnknownKeysAreNeverGivenNorAnnounced) {
    // One key is too short, the other long enough but no known gun, so both ways of refusing are
    // covered.
    for (const char* key : {"ab", "GUN_BOGUS"}) {
        SCOPED_TRACE(key);
        auto gift = GiveGunForFree::init();
        gift->triedToEnterChapterButDoesntHaveEnoughMoneyForGun(key);
        gift->leavingApp();
        EXPECT_TRUE(donorDelays().empty());
        // Longer than even the doubled wait, so the refusal can only come from the key.
        advance(3 * 86400);
        EXPECT_FALSE(gift->shouldGiveWeapon());
    }
}

TEST_F(GiveGunForFreeTest, AGunThePlayerCanAffordOrOwnsAtDepartureIsDropped) {
    // 4000 coins buy the gun and 3999 do not, which pins the limit at the price itself. The other
    // two rows drop it because it is owned or because of the test group.
    struct Case {
        int32_t coins;
        bool owned;
        int group;
        bool dropped;
    } cases[] = {{4000, false, 0, true}, {100, true, 0, true}, {100, false, 1, true}, {3999, false, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.coins << " " << c.owned << " " << c.group);
        notifications->cancelAll();
        record().setMoney(c.coins);
        record().setUnlocked_silenced(c.owned);
        ABTestManagerSniper::sharedABTestManager().setTestForTestKey(kABTest_snipergiveweapon, c.group);
        auto gift = GiveGunForFree::init();
        // init() loads what the previous case saved, including the mark that a gun was given, so
        // that has to be wiped first.
        gift->reset();
        gift->triedToEnterChapterButDoesntHaveEnoughMoneyForGun("GUN_SILENCED");
        gift->leavingApp();
        EXPECT_EQ(gift->weaponToGive().empty(), c.dropped);
        // A dropped gun is also marked as given, although the player received nothing from the
        // gift.
        EXPECT_EQ(gift->numberOfTimesGaveFreeGun(), c.dropped);
        EXPECT_EQ(donorDelays().size(), c.dropped ? 0u : 5u);
        // Saved either way.
        EXPECT_EQ(GiveGunForFree::init()->weaponToGive(), gift->weaponToGive());
    }
}

}  // namespace
}  // namespace qm
