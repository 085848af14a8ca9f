/*
 * Gives each records test a clean set of shared game objects and settings, and reads and writes
 * the stored record through the same file saver settings. SetUp builds on SaverTest and TearDown
 * undoes it in the opposite order.
 */
#include "support/RecordsTestSupport.h"

#include "core/Calendar.h"
#include "core/Settings.h"
#include "game/shell/AppDelegate.h"
#include "game/config/ABTestManagerSniper.h"
#include "game/records/RecordsManager.h"
#include "game/records/WeeklyChallenge.h"
#include "game/screens/map/WorldViewController.h"
#include "libs/filesaver/LarkFileSaver.h"

namespace qm::test {

void RecordsTest::SetUp() {
    // Must come first: it resets Settings, which would wipe the bundle identifiers set below.
    SaverTest::SetUp();
    // zone is read only here, so a test that wants another one has to assign it before SetUp runs.
    Calendar::setTimeZone(zone);
    Settings::shared().set("app.bundleIdentifier", "com.example.free");
    Settings::shared().set("app.paidBundleIdentifier", "com.example.paid");
    ABTestManagerSniper::resetShared();
    AppDelegate::reset();
    WorldViewController::setNtpOffset(0);
    WorldViewController::setNtpOffset_retrieved(false);
    RecordsManager::resetSharedRecordsManager();
    WeeklyChallenge::resetSharedInstance();
    WeeklyChallenge::setAlertPresenter(nullptr);
}

void RecordsTest::TearDown() {
    // Dropped first, so a presenter that refers to a test's own objects is not kept beyond the
    // test.
    WeeklyChallenge::setAlertPresenter(nullptr);
    WeeklyChallenge::resetSharedInstance();
    RecordsManager::resetSharedRecordsManager();
    AppDelegate::reset();
    ABTestManagerSniper::resetShared();
    Calendar::setTimeZone("");
    SaverTest::TearDown();
}

void RecordsTest::usePaidEdition() { Settings::shared().set("app.bundleIdentifier", "com.example.paid"); }

void RecordsTest::storeRecord(const Value& dictionary) {
    // File type and cryptography flag must stay the same as in storedRecord(), which reads this
    // back.
    auto saver = LarkFileSaver::initWithFileTypeToSaveUseCryptography(LarkFileSaver::kFileTypeFile, false);
    ASSERT_TRUE(saver->saveObjectWithKey(dictionary, RecordsManager::kRecordKey));
}

Value RecordsTest::storedRecord() const {
    auto saver = LarkFileSaver::initWithFileTypeToSaveUseCryptography(LarkFileSaver::kFileTypeFile, false);
    return saver->recoverObjectWithKey(RecordsManager::kRecordKey).value_or(Value());
}

RecordsManager& RecordsTest::relaunch() {
    // References taken before this call belong to the earlier object; use the returned one.
    RecordsManager::resetSharedRecordsManager();
    auto& record = RecordsManager::sharedRecordsManager();
    record.load();
    return record;
}

}  // namespace qm::test
