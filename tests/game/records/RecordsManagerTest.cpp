/*
 * Checks the shared record's defaults, its stored form, and what loading does when the record file
 * or its backup is old, damaged or missing. A typical test changes the record or writes a file by
 * hand, calls relaunch to load again from the same files, and inspects the record that relaunch
 * returns. Values come from the record file first, from the backup where progress cannot be read,
 * and from the defaults last. Saving is part of the contract too: a file that could not be read is
 * put aside, and a backup is not replaced by a record that loaded incompletely. The last tests
 * cover contact lists and experiment groups.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "core/FileUtil.h"
#include "core/KeyedArchive.h"
#include "core/Paths.h"
#include "core/PropertyList.h"
#include "core/Random.h"
#include "game/config/ABTestManagerSniper.h"
#include "game/records/RecordsManager.h"
#include "libs/chat/Contact.h"
#include "libs/filesaver/LarkFileSaver.h"
#include "libs/filesaver/LarkSecureUDID.h"
#include "support/LogCapture.h"
#include "support/RecordsTestSupport.h"

namespace qm {
namespace {

class RecordsManagerTest : public test::RecordsTest {
protected:
    RecordsManager& record() { return RecordsManager::sharedRecordsManager(); }

    // The name is derived from the id, so "friend-1" becomes "Name friend-1" and a test can tell
    // whether the right contact came back.
    static std::shared_ptr<Contact> contact(const std::string& id) {
        auto c = std::make_shared<Contact>();
        c->setId(id);
        c->setName("Name " + id);
        return c;
    }
};

TEST_F(RecordsManagerTest, FreshRecordHasTheDefaults) {
    auto& r = record();
    // Nothing is stored yet, so every value below comes from the defaults and not from a file.
    r.load();
    EXPECT_EQ(r.money(), 200);
    EXPECT_EQ(r.buck(), 350);
    EXPECT_EQ(r.diamante(), 250);
    EXPECT_EQ(r.spins(), 3);
    EXPECT_EQ(r.aim(), 0);
    EXPECT_EQ(r.unlocked_chapter_forced(), -1);
    EXPECT_EQ(r.gunOfTheWeek_status(), 1);
    EXPECT_EQ(r.weekly_chances(), 5);
    EXPECT_EQ(r.weekly_status(), -1);
    EXPECT_EQ(r.fastTrackChapter(), 3);
    EXPECT_EQ(r.energy(), 10);
    EXPECT_EQ(r.livesRemaining(), 10);
    EXPECT_EQ(r.livesFreeRemaining(), 10);
    EXPECT_DOUBLE_EQ(r.firstLifeUsedTime(), -1.0);
    EXPECT_TRUE(r.playMusic());
    EXPECT_TRUE(r.shouldAksRating());
    EXPECT_TRUE(r.shouldShowNewLevel12());
    EXPECT_FALSE(r.unlocked_fastReload());
    EXPECT_FALSE(r.unlocked_silenced());
    EXPECT_FALSE(r.unlocked_nightVision3());
    EXPECT_FALSE(r.achievement_ponzi());
    EXPECT_FALSE(r.alreadyPlayed_briefingTeste4Facil());
    EXPECT_FLOAT_EQ(r.multiplayer_ratingsystem_FABAngularCoefficient(), 0.04f);
    // The tiers are held as strings, not numbers, and the order is part of the value.
    EXPECT_EQ(r.multiplayer_ratingsystem_tiers(), (Value::Array{"500", "900", "1200", "10000"}));
    EXPECT_EQ(r.ratingAlertTitle(), "Congratulations!\nThat's a clean headshot!");
    EXPECT_EQ(r.chapters().size(), 19u);
    EXPECT_TRUE(r.chapters()[0]->isUnlocked());
    EXPECT_FALSE(r.chapters()[1]->isUnlocked());
    EXPECT_FLOAT_EQ(r.getTimeToGiveLife(), 480.0f);
}

TEST_F(RecordsManagerTest, ThePaidEditionOwnsTheFirstWeaponsAndChapters) {
    // The edition has to be chosen before reset, because reset is what fills in the weapons and
    // chapters that belong to it.
    usePaidEdition();
    auto& r = record();
    r.reset();
    EXPECT_TRUE(r.unlocked_fastReload());
    EXPECT_TRUE(r.unlocked_windAndDistance());
    EXPECT_TRUE(r.unlocked_silenced());
    EXPECT_FALSE(r.unlocked_magic());
    EXPECT_EQ(r.money(), 200);
    for (int n = 1; n <= 19; ++n)
        EXPECT_EQ(r.chapters()[size_t(n - 1)]->isUnlocked(), n <= 6 || n >= 18) << "chapter " << n;
}

TEST_F(RecordsManagerTest, ResetFillsTheLivesFromTheResetMaximum) {
    auto& r = record();
    r.reset();
    // A raised maximum and a low count make the order inside reset visible: the maximum goes back
    // to 10 first and the lives are filled from it. Filling first would leave 15 lives.
    r.setMaxLives(15);
    r.setLivesRemaining(3);
    r.setShowedBonusInThisSession(true);
    // Time moves on so that the countdown's start can be told apart from an earlier stamp; reset
    // must take the present moment.
    clock->advance(100);
    r.reset();
    EXPECT_EQ(r.livesRemaining(), 10);
    EXPECT_EQ(r.livesFreeRemaining(), 10);
    EXPECT_FALSE(r.showedBonusInThisSession());
    EXPECT_DOUBLE_EQ(r.startBonusSessionCountdown(), clock->sinceReferenceDate());
}

TEST_F(RecordsManagerTest, ArchiveHas332KeysWithTheOddOnesSpelledAsStored) {
    auto keys = RecordsManager::archiveKeys();
    EXPECT_EQ(keys.size(), 332u);
    // A set drops repeats, so equal sizes prove that no two fields share a key. With a shared key
    // one field would overwrite the other.
    EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()).size(), keys.size());
    record().reset();
    const Value stored = record().toDictionary();
    EXPECT_EQ(stored.size(), 332u);
    // Some keys differ from the field names: buck is stored as multiplayer_money, diamante as
    // diamond, and shouldAksRating as shouldAskRating. Changing a key here would make values in
    // existing records look absent, and they would load as defaults.
    for (const char* key : {"shouldAskRating", "multiplayer_money", "diamond", "multiplayer_gamecenter_id",
                            "targetArea", "item9", "is_upgrading", "ratingAlertLinkPaiedIOS7"})
        EXPECT_TRUE(stored.contains(key)) << key;
    for (const char* field : {"buck", "diamante", "shouldAksRating", "level_item1", "adMob", "livesFreeRemaining"})
        EXPECT_FALSE(stored.contains(field)) << field;
    // The stored type matters as much as the key, since a value of the wrong type is refused on
    // loading.
    EXPECT_TRUE(stored["is_upgrading"].isBool());
    EXPECT_TRUE(stored["money"].isInteger());
    EXPECT_TRUE(stored["upgrade_finish_time"].isReal());
}

TEST_F(RecordsManagerTest, FreshInstallWritesNothingUntilTheFirstSave) {
    record().load();
    EXPECT_TRUE(documentsStartingWith("").empty());
    EXPECT_TRUE(record().save());
    // The backup's name begins with "recordsManager" as well, so a count of one also shows that
    // the first save writes no backup.
    EXPECT_EQ(documentsStartingWith("recordsManager").size(), 1u);
}

TEST_F(RecordsManagerTest, SaveAndLoadRoundTripEveryKindOfValue) {
    auto& r = record();
    r.load();
    r.setMoney(12345);
    r.setBuck(7);
    r.setShouldAksRating(false);
    // 0.04 has no exact binary form, and the check after loading is for exact equality, so storing
    // it must not change the float at all.
    r.setMultiplayer_ratingsystem_FABAngularCoefficient(0.04f);
    r.setPriceMultiplyFactor2(1.5f);
    r.setUpgrade_finish_time(8.125e8);
    r.setMultiplayer_gamecenterID("G:1234");
    r.setNotifyMessage("line one\nline two");
    r.setLevel_item7(31);
    r.setIs_upgrading_weapon_multiplayer(true);
    r.setAchievement_july4Fireworks(true);
    // A dictionary inside a list checks that nested values survive, not just plain fields.
    r.multiplayer_pending_matchs().push_back(Value(Value::Dictionary{{"friendID", "G:9"}, {"result", 1}}));
    r.chapters()[2]->setNStars(2);
    r.chapters()[2]->setRewarded1(true);
    r.chapters()[2]->setRewarded2(true);
    r.chapters()[2]->setHighestLevelBeaten(5);
    r.chapters()[3]->setIsUnlocked(true);
    auto added = contact("friend-1");
    added->setNick("nick-1");
    added->setPicture("https://pictures.example/1.png");
    added->setOnline(true);  // neither flag is stored
    added->setHidden(true);
    // This call also saves the record; the test has no save of its own. The changes that must
    // survive the relaunch therefore have to come before it.
    ASSERT_TRUE(r.addContact(added));
    r.setAdMob("changed");  // not stored

    auto& back = relaunch();
    EXPECT_EQ(back.money(), 12345);
    EXPECT_EQ(back.buck(), 7);
    EXPECT_FALSE(back.shouldAksRating());
    EXPECT_EQ(back.multiplayer_ratingsystem_FABAngularCoefficient(), 0.04f);
    EXPECT_EQ(back.priceMultiplyFactor2(), 1.5f);
    EXPECT_DOUBLE_EQ(back.upgrade_finish_time(), 8.125e8);
    EXPECT_EQ(back.multiplayer_gamecenterID(), "G:1234");
    EXPECT_EQ(back.notifyMessage(), "line one\nline two");
    EXPECT_EQ(back.level_item7(), 31);
    EXPECT_TRUE(back.is_upgrading_weapon_multiplayer());
    EXPECT_TRUE(back.achievement_july4Fireworks());
    EXPECT_EQ(back.multiplayer_ratingsystem_tiers(), (Value::Array{"500", "900", "1200", "10000"}));
    ASSERT_EQ(back.multiplayer_pending_matchs().size(), 1u);
    EXPECT_EQ(back.multiplayer_pending_matchs()[0]["friendID"].asString(), "G:9");
    EXPECT_EQ(back.chapters()[2]->nStars(), 2);
    EXPECT_TRUE(back.chapters()[2]->rewarded2());
    EXPECT_FALSE(back.chapters()[2]->rewarded3());
    EXPECT_EQ(back.chapters()[2]->highestLevelBeaten(), 5);
    EXPECT_TRUE(back.chapters()[3]->isUnlocked());
    ASSERT_EQ(back.getNumberOfAddedFriends(), 1);
    EXPECT_EQ(back.getAddedFriendForIndex(0)->name(), "Name friend-1");
    EXPECT_FALSE(back.getAddedFriendForIndex(0)->online());
    EXPECT_FALSE(back.getAddedFriendForIndex(0)->hidden());
    EXPECT_EQ(back.getAddedFriendForIndex(0)->nick(), "nick-1");
    EXPECT_EQ(back.getAddedFriendForIndex(0)->picture(), "https://pictures.example/1.png");
    EXPECT_NE(back.adMob(), "changed");
}

TEST_F(RecordsManagerTest, AbsentKeysKeepTheirDefaults) {
    // These are stored keys, not field names: "diamond" fills diamante and "shouldAskRating" fills
    // shouldAksRating.
    storeRecord(Value(Value::Dictionary{{"money", 999}, {"diamond", 4}, {"shouldAskRating", false}}));
    auto& r = relaunch();
    EXPECT_EQ(r.money(), 999);
    EXPECT_EQ(r.diamante(), 4);
    EXPECT_FALSE(r.shouldAksRating());
    EXPECT_EQ(r.buck(), 350);
    EXPECT_EQ(r.chapters().size(), 19u);
    EXPECT_EQ(r.getNumberOfAddedFriends(), 0);
    // A missing key is normal, as in a record written before the field existed, so it takes the
    // default without an error. A key with an unusable value is logged instead.
    EXPECT_TRUE(loggedErrors().empty());
}

TEST_F(RecordsManagerTest, WrongTypesAndRangesFallBackFieldByField) {
    // The first entry is usable but its 9 stars are out of range and are cut to 3; the second is
    // no dictionary at all and is passed over.
    Value::Array chapters{Value(Value::Dictionary{{"number", 1}, {"nStars", 9}}), Value("junk")};
    Value::Dictionary kept;
    contact("kept")->encodeWithCoder(kept);
    // A plain dictionary is not enough for a contact: the entry must be an archived object of the
    // contact class. The first is skipped and the second still loads.
    Value::Array friends{Value(Value::Dictionary{{"contactId", "not an archived contact"}}),
                         KeyedArchive::object(Contact::kClassName, kept)};
    storeRecord(Value(Value::Dictionary{{"money", "lots"},
                                        {"multiplayer_money", -5},
                                        {"aim", 42},
                                        {"playMusic", "no"},
                                        {"priceMultiplyFactor", 0.0},
                                        {"multiplayer_ratingsystem_tiers", Value::Array{Value::Array{}}},
                                        {"energy", 3},
                                        {"chapters", chapters},
                                        {"addedFriendsContactList", friends}}));
    auto& r = relaunch();
    // The two rules add up: "lots" gives the default 200, and loading then pays chapter 1's stars,
    // so the result is 700.
    EXPECT_EQ(r.money(), 200 + 500);  // default, plus the star money of chapter 1's (clamped) 3 stars
    EXPECT_EQ(r.buck(), 350);
    // 42 is an integer but not a valid aim, so range counts as well as type; likewise a price
    // factor of 0 gives way to 1.
    EXPECT_EQ(r.aim(), 0);
    EXPECT_TRUE(r.playMusic());
    EXPECT_FLOAT_EQ(r.priceMultiplyFactor(), 1.0f);
    EXPECT_EQ(r.multiplayer_ratingsystem_tiers().size(), 4u);
    // The one sound number among damaged neighbours is kept, so a bad field does not spoil the
    // rest.
    EXPECT_EQ(r.energy(), 3);
    EXPECT_EQ(r.chapters()[0]->nStars(), 3);
    ASSERT_EQ(r.getNumberOfAddedFriends(), 1);
    EXPECT_EQ(r.getAddedFriendForIndex(0)->id(), "kept");
    EXPECT_GE(loggedErrors().size(), 8u);
}

TEST_F(RecordsManagerTest, AStoredNoBeatsThePaidEditionsYes) {
    usePaidEdition();
    storeRecord(Value(Value::Dictionary{{"unlocked_silenced", false}}));
    auto& r = relaunch();
    // The edition's gifts are defaults, so a stored false wins over them; the key that is absent
    // still gets the edition's true.
    EXPECT_FALSE(r.unlocked_silenced());
    EXPECT_TRUE(r.unlocked_fastReload());
}

TEST_F(RecordsManagerTest, OlderPlainRecordIsReadAndDeletedOnlyAfterAGoodSave) {
    const auto legacy = RecordsManager::filePath();
    // The older form is an XML property list at its own path, apart from the file that save writes
    // now.
    ASSERT_TRUE(atomicWriteFile(legacy, toXmlPropertyList(Value(Value::Dictionary{{"money", 777}}))));
    auto& r = relaunch();
    EXPECT_EQ(r.money(), 777);

    // With writes failing, save must report false and leave the older file alone, since it is
    // still the one stored copy of the progress.
    setAtomicWriteFailureForTesting(true);
    EXPECT_FALSE(r.save());
    EXPECT_TRUE(std::filesystem::exists(legacy));
    // The switch outlasts the call, so it is turned off again before the save that has to succeed.
    setAtomicWriteFailureForTesting(false);

    EXPECT_TRUE(r.save());
    EXPECT_FALSE(std::filesystem::exists(legacy));
    // The older file is gone by now, so 777 can come from the new one alone.
    EXPECT_EQ(relaunch().money(), 777);
}

TEST_F(RecordsManagerTest, EncipheredRecordIsReadAndRewrittenPlain) {
    auto cipher = LarkFileSaver::initWithFileTypeToSaveUseCryptography(LarkFileSaver::kFileTypeFile, true);
    ASSERT_TRUE(cipher->saveObjectWithKey(Value(Value::Dictionary{{"money", 4242}}), RecordsManager::kRecordKey));
    // An enciphered record is stored as a block of data and a plain one as a dictionary; the test
    // tells the two forms apart by that.
    ASSERT_TRUE(storedRecord().isData());

    auto& r = relaunch();
    EXPECT_EQ(r.money(), 4242);
    // Reading an enciphered record must not switch the saver to that form, or the next save would
    // write it enciphered again.
    EXPECT_FALSE(r.fileSaver()->useCryptography());
    ASSERT_TRUE(r.save());
    EXPECT_TRUE(storedRecord().isDictionary());
    EXPECT_EQ(relaunch().money(), 4242);
}

TEST_F(RecordsManagerTest, EncipheredRecordOfAnotherDeviceIsKeptAside) {
    auto cipher = LarkFileSaver::initWithFileTypeToSaveUseCryptography(LarkFileSaver::kFileTypeFile, true);
    ASSERT_TRUE(cipher->saveObjectWithKey(Value(Value::Dictionary{{"money", 4242}}), RecordsManager::kRecordKey));
    secureStore->items.clear();  // another device identifier, so another key
    // The remembered identifier has to go along with the stored items, so that the next one comes
    // from the new source and leads to a different key.
    LarkSecureUDID::reset();
    LarkSecureUDID::setVendorIdentifierSource([] { return std::optional<std::string>("OTHER-DEVICE"); });

    auto& r = relaunch();
    EXPECT_EQ(r.money(), 200);
    EXPECT_FALSE(loggedErrors().empty());
    ASSERT_TRUE(r.save());
    // The save may not destroy what this device cannot read: the old file survives under the
    // corrupt name while a new record takes its place.
    EXPECT_EQ(documentsStartingWith("recordsManager.plist.corrupt").size(), 1u);
}

TEST_F(RecordsManagerTest, DamagedRecordIsKeptAsideAndTheBackupServes) {
    auto& r = record();
    r.load();
    r.setMoney(5000);
    // A backup is made once in this many saves, so the loop is sure to produce one that holds
    // 5000.
    for (int i = 0; i < RecordsManager::kBackupEverySaves; ++i) ASSERT_TRUE(r.save());
    r.setMoney(6000);
    ASSERT_TRUE(r.save());  // newer than the backup
    const auto file = Paths::shared().documents() / "recordsManager.plist";
    ASSERT_TRUE(atomicWriteFile(file, "not an archive"));

    auto& back = relaunch();
    // 5000 and not 6000: the last save reached the record file alone, so the progress since the
    // latest backup is gone with it.
    EXPECT_EQ(back.money(), 5000);
    EXPECT_FALSE(loggedErrors().empty());
    EXPECT_EQ(documentsStartingWith("recordsManager.plist.corrupt").size(), 1u);
}

TEST_F(RecordsManagerTest, DamagedRecordWithoutBackupGivesDefaultsAndIsNotOverwritten) {
    const auto file = Paths::shared().documents() / "recordsManager.plist";
    ASSERT_TRUE(atomicWriteFile(file, "garbage"));
    auto& r = relaunch();
    EXPECT_EQ(r.money(), 200);
    EXPECT_FALSE(loggedErrors().empty());
    // Saving after a failed load is the risky step. The defaults must go into a new file, while
    // the unreadable bytes remain word for word in the one set aside.
    ASSERT_TRUE(r.save());
    auto aside = documentsStartingWith("recordsManager.plist.corrupt");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(readFile(aside[0]).value_or(""), "garbage");
}

// The backup as the record's saver keeps it.
void storeBackup(const Value& dictionary) {
    auto saver = LarkFileSaver::initWithFileTypeToSaveUseCryptography(LarkFileSaver::kFileTypeFile, false);
    // A failed ASSERT leaves this helper alone, not the test that called it, and it requires a
    // function that returns void.
    ASSERT_TRUE(saver->saveObjectWithKey(dictionary, RecordsManager::kBackupKey));
}

// Reads the backup from disk through a saver of its own, so it shows what is really stored. If
// nothing can be recovered the result is a default Value.
Value storedBackup() {
    auto saver = LarkFileSaver::initWithFileTypeToSaveUseCryptography(LarkFileSaver::kFileTypeFile, false);
    return saver->recoverObjectWithKey(RecordsManager::kBackupKey).value_or(Value());
}

// The path is spelled out because tests damage or replace the file directly; it has to match the
// name under which the saver keeps kBackupKey.
std::filesystem::path backupFile() { return Paths::shared().documents() / "recordsManager.bak0.plist"; }

// Matches part of a message, so the rest of the wording may change without breaking the tests.
bool anyErrorMentions(const std::vector<std::string>& errors, const std::string& text) {
    return std::any_of(errors.begin(), errors.end(), [&](const auto& e) { return e.find(text) != std::string::npos; });
}

TEST_F(RecordsManagerTest, ARecordDeletedBesideAGoodBackupLoadsTheBackupsProgress) {
    auto& r = relaunch();
    r.setMoney(5000);
    r.chapters()[0]->setHighestLevelBeaten(3);
    for (int i = 0; i < RecordsManager::kBackupEverySaves; ++i) ASSERT_TRUE(r.save());
    // A missing record would look like a new install if the backup did not exist; with one there,
    // loading must use it and not start from the defaults.
    std::filesystem::remove(Paths::shared().documents() / "recordsManager.plist");

    // The capture has to exist before the relaunch, since the message is logged during loading. It
    // is a warning, not an error.
    test::LogCapture warnings(LogLevel::Warning);
    auto& back = relaunch();
    EXPECT_EQ(back.money(), 5000);
    EXPECT_EQ(back.chapters()[0]->highestLevelBeaten(), 3);
    EXPECT_TRUE(warnings.contains("the record file is missing; loaded the record from its backup"));
    // Later backups carry that progress on.
    for (int i = 0; i < RecordsManager::kBackupEverySaves; ++i) ASSERT_TRUE(back.save());
    EXPECT_EQ(storedBackup()["money"].asInt(), 5000);
    EXPECT_EQ(storedRecord()["money"].asInt(), 5000);
}

TEST_F(RecordsManagerTest, ADamagedProgressFieldIsTakenFromTheBackupAndTheRestFromTheRecord) {
    auto& r = relaunch();
    r.setMoney(5000);
    r.setBuck(900);
    r.setUnlocked_magic(true);
    r.setAchievement_ponzi(true);
    r.chapters()[0]->setHighestLevelBeaten(3);
    Value backup = r.toDictionary();
    // Energy differs on purpose, 7 in the backup and 3 in the record. It shows the source of each
    // value: loading the whole backup would give 7, while mending one field leaves 3.
    backup.set("energy", 7);
    Value good = r.toDictionary();
    good.set("energy", 3);  // newer than the backup
    struct Case {
        const char* key;
        Value damaged;
    };
    // Damage comes in several forms: a wrong type, a list whose entry is no dictionary, and a
    // number of the right type but out of range, -5.
    for (const Case& c : {Case{"chapters", Value("a string")}, Case{"chapters", Value(Value::Array{Value(1)})},
                          Case{"money", Value("lots")}, Case{"multiplayer_money", Value(-5)},
                          Case{"unlocked_magic", Value("yes")}, Case{"achievement_ponzi", Value(Value::Array{})}}) {
        SCOPED_TRACE(c.key);
        // Each round expects exactly one file set aside, so those of earlier rounds are removed
        // first.
        for (const auto& aside : documentsStartingWith("recordsManager.plist.corrupt")) std::filesystem::remove(aside);
        // A new copy of the good record each time keeps the damage to one field per round.
        Value record = good;
        record.set(c.key, c.damaged);
        storeBackup(backup);
        storeRecord(record);

        auto& loaded = relaunch();
        EXPECT_EQ(loaded.money(), 5000);
        EXPECT_EQ(loaded.buck(), 900);
        EXPECT_TRUE(loaded.unlocked_magic());
        EXPECT_TRUE(loaded.achievement_ponzi());
        EXPECT_EQ(loaded.chapters()[0]->highestLevelBeaten(), 3);
        EXPECT_EQ(loaded.energy(), 3);
        EXPECT_TRUE(anyErrorMentions(loggedErrors(), std::string("the record's ") + c.key + " cannot be read"));
        // The damaged file is kept aside and the mended record stands in its place.
        EXPECT_EQ(documentsStartingWith("recordsManager.plist.corrupt").size(), 1u);
        // No save is called in the loop, so the mended values on disk were written by loading
        // itself.
        EXPECT_EQ(storedRecord()["money"].asInt(), 5000);
        EXPECT_EQ(storedRecord()["energy"].asInt(), 3);
    }
}

TEST_F(RecordsManagerTest, ABackupThatCannotBeReadIsReportedAtLaunchAndWrittenAnew) {
    for (const auto kind : test::kUnreadableKinds) {
        SCOPED_TRACE(int(kind));
        auto& r = relaunch();
        r.setMoney(4000);
        ASSERT_TRUE(r.save());
        // A kind of damage that cannot be set up where the tests run is skipped, not counted as a
        // failure.
        if (!test::putUnreadable(backupFile(), kind)) continue;
        // The log keeps growing over the rounds, so the test compares counts before and after and
        // does not expect fixed ones.
        const size_t errorsBefore = loggedErrors().size();
        relaunch();
        EXPECT_TRUE(anyErrorMentions(loggedErrors(), "backup cannot be read"));
        // The new backup must be an ordinary file that its owner can read, whatever stood at that
        // path before.
        EXPECT_TRUE(std::filesystem::is_regular_file(backupFile()));
        EXPECT_EQ(std::filesystem::status(backupFile()).permissions() & std::filesystem::perms::owner_read,
                  std::filesystem::perms::owner_read);
        // The record itself was sound, so the backup is written from it at launch, without waiting
        // for the usual number of saves.
        EXPECT_EQ(storedBackup()["money"].asInt(), 4000);
        const size_t errorsAfter = loggedErrors().size();
        EXPECT_GT(errorsAfter, errorsBefore);
        relaunch();
        EXPECT_EQ(loggedErrors().size(), errorsAfter);  // mended once for all
    }
}

TEST_F(RecordsManagerTest, ARecordThatDidNotLoadWholeNeverOverwritesTheBackup) {
    struct Case {
        const char* what;
        bool recordUnreadable;
    };
    for (const Case c : {Case{"progress the backup lacks", false}, Case{"nothing readable at all", true}}) {
        SCOPED_TRACE(c.what);
        // An earlier round may have left a file here, which would keep create_directory from
        // making the folder below; remove_all clears either a file or a folder.
        std::filesystem::remove_all(backupFile());
        if (c.recordUnreadable) {
            ASSERT_TRUE(atomicWriteFile(Paths::shared().documents() / "recordsManager.plist", "garbage"));
            // A folder at the backup's path cannot be read as a file, so together with the garbage
            // record no source is left.
            std::filesystem::create_directory(backupFile());
        } else {
            storeRecord(Value(Value::Dictionary{{"money", "lots"}}));
            storeBackup(Value(Value::Dictionary{{"energy", 1}}));
        }
        auto& r = relaunch();
        EXPECT_EQ(r.money(), 200);
        // Twice the usual interval would normally bring two backups. After an incomplete load
        // there must be none, or the defaults would replace whatever the old backup still holds.
        for (int i = 0; i < 2 * RecordsManager::kBackupEverySaves; ++i) ASSERT_TRUE(r.save());
        if (c.recordUnreadable) {
            EXPECT_TRUE(std::filesystem::is_directory(backupFile()));
        } else {
            EXPECT_FALSE(storedBackup().contains("money"));
            EXPECT_EQ(storedBackup()["energy"].asInt(), 1);
        }
    }
}

TEST_F(RecordsManagerTest, ImplausibleTrophiesAreRedrawnFrom2000To3000) {
    struct Case {
        int stored;
        bool kept;
    };
    // The limit is inclusive: 9147 is kept and 9148 is the first value to be drawn again.
    for (const Case c : {Case{9147, true}, Case{9148, false}, Case{50000, false}}) {
        storeRecord(Value(Value::Dictionary{{"multiplayer_trophies", c.stored}}));
        Random::seedShared(7);
        const int first = relaunch().multiplayer_trophies();
        // The same seed before each launch makes the draw repeatable, so both launches must give
        // the same number.
        Random::seedShared(7);
        const int again = relaunch().multiplayer_trophies();
        if (c.kept) {
            EXPECT_EQ(first, c.stored);
        } else {
            EXPECT_GE(first, 2000);
            EXPECT_LE(first, 3000);
            EXPECT_EQ(first, again);
        }
    }
}

TEST_F(RecordsManagerTest, LoadPaysUnpaidStarMoneyOnceAndOpensTheNextChapter) {
    Value::Array chapters;
    // All 19 chapters are present, so the reader's unlocking for short lists plays no part;
    // chapter 5 opens because chapter 4 has stars.
    for (int n = 1; n <= 19; ++n) {
        const bool starred = n == 4;
        chapters.push_back(Value(Value::Dictionary{{"number", n}, {"nStars", starred ? 3 : 0}, {"isUnlocked", n <= 4}}));
    }
    storeRecord(Value(Value::Dictionary{{"money", 100}, {"chapters", chapters}}));
    auto& r = relaunch();
    // No rewarded flag is stored for chapter 4, so all three parts are due: 1800 + 1350 + 1350 =
    // 4500.
    EXPECT_EQ(r.money(), 100 + 4500);
    EXPECT_TRUE(r.chapters()[4]->isUnlocked());
    EXPECT_TRUE(r.chapters()[3]->rewarded3());
    EXPECT_EQ(storedRecord()["money"].asInt(), 4600);  // saved once by the load
    // The paid flags were stored together with the money, so a second launch finds nothing left to
    // pay.
    EXPECT_EQ(relaunch().money(), 4600);
}

TEST_F(RecordsManagerTest, AddedFriendsFollowTheirRules) {
    auto& r = record();
    r.load();
    for (int i = 0; i < 19; ++i) {
        std::string id = "f";
        id += std::to_string(i);
        ASSERT_TRUE(r.addContact(contact(id)));
    }
    EXPECT_TRUE(r.hasAddedFriendsAvailable());
    // f0 to f18 make 19 friends, so f19 is the twentieth and last that fits, and f20 is refused.
    EXPECT_TRUE(r.addContact(contact("f19")));
    EXPECT_FALSE(r.hasAddedFriendsAvailable());
    EXPECT_FALSE(r.addContact(contact("f20")));
    EXPECT_EQ(r.getNumberOfAddedFriends(), 20);
    EXPECT_EQ(r.getAddedFriendForIndex(20), nullptr);
    EXPECT_EQ(r.getAddedFriendForIndex(-1), nullptr);
    EXPECT_EQ(r.getAddedFriendWithId("f3")->id(), "f3");
    EXPECT_EQ(r.getAddedFriendWithId("nobody"), nullptr);
    EXPECT_TRUE(r.removeContactWithId("f0"));
    EXPECT_FALSE(r.removeContactWithId("f0"));
    // Removing f0 left 19 friends and so a free place. The refusals here are therefore due to the
    // repeated id and the empty id, not to a full list.
    EXPECT_FALSE(r.addContact(contact("f1")));
    EXPECT_FALSE(r.addContact(contact("")));
}

TEST_F(RecordsManagerTest, SocialNetworkFriendsReplaceAddedOnesAndAreListedOnce) {
    auto& r = record();
    r.load();
    ASSERT_TRUE(r.addContact(contact("both")));
    EXPECT_TRUE(r.addFacebookContact(contact("both")));
    // Adding the same friend again still reports success but leaves one entry; for added friends a
    // repeat is refused.
    EXPECT_TRUE(r.addFacebookContact(contact("both")));
    EXPECT_EQ(r.facebookFriendsContactList().size(), 1u);
    // Becoming a social network friend takes the contact off the added list, and it cannot be
    // added back while it is in the other list.
    EXPECT_FALSE(r.hasAddedFriendWithId("both"));
    EXPECT_TRUE(r.hasFacebookFriendWithId("both"));
    EXPECT_FALSE(r.addContact(contact("both")));
    // The stored list is already empty although the test called no save, so the move between the
    // lists saves by itself.
    EXPECT_TRUE(storedRecord()["addedFriendsContactList"].asArray().empty());
    r.resetFacebookContacts();
    EXPECT_FALSE(r.hasFacebookFriendWithId("both"));
    EXPECT_TRUE(relaunch().facebookFriendsContactList().empty());
}

TEST_F(RecordsManagerTest, RefusedContactChangesDoNotSave) {
    auto& r = record();
    r.load();
    EXPECT_FALSE(r.removeContactWithId("nobody"));
    // On a fresh install any save would create a file, so an empty folder proves that the refused
    // removal wrote nothing.
    EXPECT_TRUE(documentsStartingWith("").empty());
}

TEST_F(RecordsManagerTest, ABGroupOneChoosesTheVariantValues) {
    auto& r = record();
    r.reset();
    r.setPriceMultiplyFactor(0.8f);
    r.setPriceMultiplyFactor2(1.5f);
    r.setTimesToShowTutorial2(4);
    auto& ab = ABTestManagerSniper::sharedABTestManager();
    // Groups 0 and 2 both get the standard factor, so the variant belongs to group 1 alone and not
    // to every group above 0.
    for (int group : {0, 2}) {
        ab.setTestForTestKey("kABTest_PriceMultiplier", group);
        EXPECT_FLOAT_EQ(r.getPriceMultFactor(), 0.8f);
    }
    // The variant is already set to 4, but without group 1 for this test the standard value of 1
    // applies.
    EXPECT_EQ(r.getTimesToShowTutorial(), 1);
    ab.setTestForTestKey("kABTest_PriceMultiplier", 1);
    ab.setTestForTestKey("kABTest_timesToShowTutorial", 1);
    EXPECT_FLOAT_EQ(r.getPriceMultFactor(), 1.5f);
    EXPECT_EQ(r.getTimesToShowTutorial(), 4);
}

}  // namespace
}  // namespace qm
