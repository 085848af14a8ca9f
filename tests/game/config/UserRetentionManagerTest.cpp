/*
 * Follows a player's install date, offer dates and return-day events from one launch to the next.
 * Calling init() stands for a launch: it reads what an earlier one left in the main or backup
 * file, or starts a new user if there is nothing. Tests prepare those files by saving a manager or
 * by writing an archive by hand, move the virtual clock and compare the dates and the analytics
 * events sent. The manager also passes the new-user flag to the shared A/B test manager, which is
 * reset around each test for that reason.
 */
#include "game/config/UserRetentionManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "core/FileUtil.h"
#include "core/KeyedArchive.h"
#include "game/config/ABTestManagerSniper.h"
#include "libs/analytics/GameAnalytics.h"
#include "platform/Platform.h"
#include "platform/headless/FixedDevice.h"
#include "support/SaverTestSupport.h"

namespace qm {
namespace {

// Day 6 is left out, and the boundary test uses it as a day without an event.
const std::vector<int> kReturnDays = {1, 2, 3, 4, 5, 7, 10, 14, 21, 28, 35, 42};
constexpr double kHour = 3600;

struct SentEvent {
    std::string name;
    Value parameters;
};

class UserRetentionManagerTest : public test::SaverTest {
protected:
    void SetUp() override {
        SaverTest::SetUp();
        const char* tz = std::getenv("TZ");
        // Copies the text, because the pointer from getenv may not survive the setenv call that
        // follows.
        savedTz_ = tz ? std::optional<std::string>(tz) : std::nullopt;
        // The return event carries the install date as text and the name of the time zone, so a
        // fixed zone is needed to compare them on any machine.
        setenv("TZ", "UTC", 1);
        tzset();
        ABTestManagerSniper::resetShared();
        GameAnalytics::setListener([this](const std::string& name, const Value& parameters) {
            events.push_back({name, parameters});
        });
    }
    void TearDown() override {
        GameAnalytics::setListener(nullptr);
        ABTestManagerSniper::resetShared();
        // Puts back the earlier value, or removes the variable if there was none; tzset then makes
        // the C library read it again.
        if (savedTz_) setenv("TZ", savedTz_->c_str(), 1);
        else unsetenv("TZ");
        tzset();
        SaverTest::TearDown();
    }

    // The virtual clock moves only when a test advances it, so dates can be compared for exact
    // equality.
    Value::Date now() const { return Value::Date{clock->sinceReferenceDate()}; }
    std::vector<std::string> eventNames() const {
        std::vector<std::string> names;
        for (const auto& e : events) names.push_back(e.name);
        return names;
    }
    // Writes an archive of the manager's fields by hand, as an earlier launch would have.
    void writeArchive(const std::filesystem::path& path, Value::Dictionary fields) {
        Value root = Value::dictionary();
        // The object sits under "self" with its class name, the form init() reads back. Fields not
        // passed in are simply absent, which is how the tests below create gaps.
        root.set("self", KeyedArchive::object("UserRetentionManager", std::move(fields)));
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_TRUE(atomicWriteFile(path, KeyedArchive::archive(root)));
    }
    // The saver lists its paths with the main file first and the backup second.
    std::filesystem::path mainFile() const { return AbstractFileSaver::filePathString("UserRetentionManager")[0]; }
    std::filesystem::path backupFile() const { return AbstractFileSaver::filePathString("UserRetentionManager")[1]; }

    std::vector<SentEvent> events;

private:
    std::optional<std::string> savedTz_;
};

TEST_F(UserRetentionManagerTest, FirstLaunchMakesANewUser) {
    auto manager = UserRetentionManager::init();
    EXPECT_TRUE(manager->considerNewUserOfApp());
    EXPECT_TRUE(manager->isUserBeingConsideredForRetention());
    EXPECT_EQ(eventNames(), std::vector<std::string>{"Return Rate Init"});
    EXPECT_TRUE(ABTestManagerSniper::sharedABTestManager().newUserOfApp());
    for (auto date : {manager->timeInstalledApp(), manager->timeToFinishOfferAfterIAP(),
                      manager->timeToFinishOfferRocket(), manager->lastTimeShowedBonusRound(),
                      manager->timeUnlockedGiftCard5(), manager->timeUnlockedGiftCard10(),
                      manager->lastTimeOfferedDailyBonus()})
        EXPECT_EQ(date, now());
    EXPECT_EQ(manager->saveCount(), 2);  // once by setNewUserOfApp, once by reset
    EXPECT_TRUE(std::filesystem::exists(mainFile()));
}

TEST_F(UserRetentionManagerTest, LaterLaunchReadsTheArchive) {
    auto first = UserRetentionManager::init();
    Value::Date installed = first->timeInstalledApp();
    // Two hours after installation differs from both the install date and the later launch time,
    // so the value can only come from the file.
    first->setTimeToFinishOfferRocket(Value::Date{installed.sinceReferenceDate + 7200});
    first->save();
    // The first launch set the new-user flag on the shared manager; without this reset the last
    // check would see that leftover.
    ABTestManagerSniper::resetShared();
    events.clear();
    clock->advance(3 * 86400);

    auto later = UserRetentionManager::init();
    EXPECT_FALSE(later->considerNewUserOfApp());
    EXPECT_TRUE(later->isUserBeingConsideredForRetention());
    EXPECT_EQ(later->timeInstalledApp(), installed);
    EXPECT_EQ(later->timeToFinishOfferRocket().sinceReferenceDate, installed.sinceReferenceDate + 7200);
    EXPECT_EQ(later->saveCount(), 0);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(ABTestManagerSniper::sharedABTestManager().newUserOfApp());
}

TEST_F(UserRetentionManagerTest, ReturnDayBoundaries) {
    struct Case {
        double hoursAfterInstall;
        const char* event;  // nullptr: none
    };
    // The day is the time since installation rounded to the nearest whole day: 12 / 24 = 0.5
    // counts as day 1, 35.9 / 24 is just under 1.5 and stays day 1, and 36 / 24 = 1.5 becomes day
    // 2. Day 7 thus begins at 156 hours, and 42 days and 11.9 hours still count as day 42.
    const Case cases[] = {
        {11 + 59.0 / 60, nullptr},  // still day 0
        {12, "Return Rate 1"},
        {35.9, nullptr},  // day 1 again: already sent
        {36, "Return Rate 2"},
        {6 * 24, nullptr},  // day 6 is not a return day
        {7 * 24 - 12, "Return Rate 7"},
        {42 * 24 + 11.9, "Return Rate 42"},
        {43 * 24, nullptr},
    };
    auto manager = UserRetentionManager::init();
    events.clear();
    double elapsed = 0;
    for (const auto& c : cases) {
        // The table counts hours from installation, so the clock moves by the difference: from 12
        // to 35.9 it advances 23.9 hours.
        clock->advance(c.hoursAfterInstall * kHour - elapsed);
        elapsed = c.hoursAfterInstall * kHour;
        manager->userHasEnteredApplicationWithTimeToSendEvent(kReturnDays);
        if (c.event) {
            ASSERT_EQ(events.size(), 1u) << c.hoursAfterInstall;
            EXPECT_EQ(events[0].name, c.event);
        } else {
            // The streamed text is evaluated only when the check fails, and then the list has a
            // first element.
            EXPECT_TRUE(events.empty()) << c.hoursAfterInstall << " " << events[0].name;
        }
        events.clear();
    }
    // Sent days are kept under the day number as text; a day that is not in the list leaves no
    // mark.
    EXPECT_FALSE(manager->eventsSend().contains("6"));
    EXPECT_TRUE(manager->eventsSend().contains("7"));
}

TEST_F(UserRetentionManagerTest, ReturnDayEventCarriesTheInstallDateAndIsRememberedAcrossLaunches) {
    auto device = std::make_shared<FixedDevice>();
    device->setAppVersion("1.4.2");
    Platform::shared().device = device;
    // The returned manager is dropped on purpose: the launches below share nothing but the file.
    UserRetentionManager::init();
    events.clear();
    clock->advance(24 * kHour);
    UserRetentionManager::init()->userHasEnteredApplicationWithTimeToSendEvent(kReturnDays);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "Return Rate 1");
    // A day has passed since, so this is the stored install date and not the current one.
    EXPECT_EQ(events[0].parameters["installDate"], Value("2026-01-01 00:00"));
    EXPECT_EQ(events[0].parameters["timeZone"], Value("UTC"));
    EXPECT_EQ(events[0].parameters["appVersion"], Value("1.4.2"));

    events.clear();
    // The clock has not moved, so it is still day 1. No event shows that the call before it saved
    // the sent day.
    UserRetentionManager::init()->userHasEnteredApplicationWithTimeToSendEvent(kReturnDays);
    EXPECT_TRUE(events.empty());
}

TEST_F(UserRetentionManagerTest, UserNotConsideredSendsNothing) {
    writeArchive(mainFile(), {{"timeInstalledApp", Value(now())}, {"isUserBeingConsideredForRetention", Value(false)}});
    auto manager = UserRetentionManager::init();
    // A full day would bring the day 1 event if the flag were true.
    clock->advance(24 * kHour);
    manager->userHasEnteredApplicationWithTimeToSendEvent(kReturnDays);
    EXPECT_TRUE(events.empty());
}

TEST_F(UserRetentionManagerTest, MissingDateBecomesTheMomentOfLoading) {
    // Five days back keeps the stored date apart from the moment of loading, which is what a
    // missing date turns into.
    Value::Date installed{now().sinceReferenceDate - 5 * 86400};
    writeArchive(mainFile(), {{"timeInstalledApp", Value(installed)},
                              {"eventsSend", Value::dictionary()},
                              {"isUserBeingConsideredForRetention", Value(true)}});
    auto manager = UserRetentionManager::init();
    EXPECT_EQ(manager->timeInstalledApp(), installed);
    EXPECT_EQ(manager->lastTimeOfferedDailyBonus(), now());
    EXPECT_TRUE(manager->isUserBeingConsideredForRetention());
}

TEST_F(UserRetentionManagerTest, MissingDateComesFromTheBackupWhenItHasIt) {
    Value::Date installed{now().sinceReferenceDate - 5 * 86400};
    // The main file is readable and lacks only the date, so the backup is consulted for single
    // fields too, not just when the main file is damaged.
    writeArchive(mainFile(), {{"isUserBeingConsideredForRetention", Value(true)}});
    writeArchive(backupFile(), {{"timeInstalledApp", Value(installed)}, {"isUserBeingConsideredForRetention", Value(true)}});
    auto manager = UserRetentionManager::init();
    EXPECT_EQ(manager->timeInstalledApp(), installed);
    EXPECT_EQ(manager->timeToFinishOfferRocket(), now());  // in neither file
}

TEST_F(UserRetentionManagerTest, DamagedMainFileRecoversTheInstallDateFromTheBackup) {
    auto manager = UserRetentionManager::init();
    Value::Date installed = manager->timeInstalledApp();
    // A first launch saves twice, so this call is the third save and the backup now holds the
    // install date.
    manager->save();  // the third save writes the backup
    ASSERT_TRUE(std::filesystem::exists(backupFile()));
    // The length is given because the bytes contain a zero, at which a plain C string would end.
    // The header looks like a binary property list, but nothing usable follows.
    ASSERT_TRUE(atomicWriteFile(mainFile(), std::string("bplist00\x00\x01", 10)));
    events.clear();
    // Without this day the recovered date would equal the current time and prove nothing.
    clock->advance(86400);

    auto loaded = UserRetentionManager::init();
    EXPECT_FALSE(loaded->considerNewUserOfApp());
    EXPECT_EQ(loaded->timeInstalledApp(), installed);
    EXPECT_TRUE(events.empty());  // not mistaken for a new installation
}

TEST_F(UserRetentionManagerTest, WrongTypedFieldsFallBackSafely) {
    // Each field holds a readable value of the wrong type. A date falls back to the moment of
    // loading, the sent events to a dictionary, and the flag to false, which stops return events
    // for this player.
    writeArchive(mainFile(), {{"timeInstalledApp", Value("yesterday")},
                              {"eventsSend", Value("all of them")},
                              {"isUserBeingConsideredForRetention", Value(Value::Array{})}});
    auto manager = UserRetentionManager::init();
    EXPECT_EQ(manager->timeInstalledApp(), now());
    EXPECT_TRUE(manager->eventsSend().isDictionary());
    EXPECT_FALSE(manager->isUserBeingConsideredForRetention());
}

}  // namespace
}  // namespace qm
