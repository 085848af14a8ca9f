/*
 * Holds the player's record in memory and moves it to and from disk as one dictionary, with the
 * field table expanded once for each job: reset, key list, encode and decode. load() starts from
 * the defaults and lays the stored values over them, taking the record file first, then its
 * backup, then the older file. save() goes the other way, through toDictionary() and
 * writeRecord(), which also refreshes the backup now and then. backupAllowed_ links the two paths:
 * load() sets it only when no progress was lost, so a record with gaps cannot replace a good
 * backup. Changes to the friend lists save at once.
 */
#include "game/records/RecordsManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <system_error>

#include "core/Clock.h"
#include "core/FileUtil.h"
#include "core/KeyedArchive.h"
#include "core/Log.h"
#include "core/Paths.h"
#include "core/PropertyList.h"
#include "core/Settings.h"
#include "core/SharedInstance.h"
#include "game/config/ABTestManagerSniper.h"
#include "game/support/Edition.h"
#include "game/support/RandomHelper.h"
#include "game/support/SoundManager.h"
#include "libs/chat/Contact.h"
#include "libs/filesaver/LarkFileSaver.h"

namespace qm {
namespace {

// Trophies above this came from a rating fault of older versions.
constexpr int32_t kMaxPlausibleTrophies = 9147;
// Highest weapon id accepted for a field checked as Weapon; ids run from 0 to 13, both ends
// included.
constexpr int32_t kLastWeaponId = 13;

// What a loaded value must satisfy besides its type.
enum class Check { Any, NonNegative, Positive, Weapon, Dictionaries, Scalars, Texts, Currency, Owned };
// These short names let the check column of the field table be written bare: the macros that use
// it expand inside this namespace's member functions, where Any or Owned must resolve to a Check.
constexpr Check Any = Check::Any;
constexpr Check Currency = Check::Currency;
constexpr Check Owned = Check::Owned;
constexpr Check NonNegative = Check::NonNegative;
constexpr Check Positive = Check::Positive;
constexpr Check Weapon = Check::Weapon;
constexpr Check Dictionaries = Check::Dictionaries;
constexpr Check Scalars = Check::Scalars;
constexpr Check Texts = Check::Texts;

// Covers only the numeric limits. The checks on list contents are made by the array decoder, and
// Owned sets no limit here, so both fall to the default and pass.
template <class T>
bool inRange(T value, Check check) {
    switch (check) {
    case Check::NonNegative:
    case Check::Currency: return value >= 0;
    case Check::Positive: return value > 0;
    case Check::Weapon: return value >= 0 && value <= kLastWeaponId;
    default: return true;
    }
}

// Each decoder answers false (the field keeps its default) for a value of the
// wrong type or out of range.
bool decode(const Value& v, records::Int& out, Check check) {
    if (!v.isNumber()) return false;
    // The range is tested on the double before the conversion, because casting a double outside
    // the int32 range is undefined behaviour. NaN and infinity are refused for the same reason.
    const double d = v.asDouble();
    if (!std::isfinite(d) || d < std::numeric_limits<int32_t>::min() || d > std::numeric_limits<int32_t>::max())
        return false;
    // A real loses its fraction before the check runs: 3.9 loads as 3, and -0.5 becomes 0 and so
    // passes NonNegative, while -1.0 is refused.
    const auto i = int32_t(v.isReal() ? std::trunc(d) : double(v.asInt()));
    if (!inRange(i, check)) return false;
    out = i;
    return true;
}

// Takes numbers only, so a text such as "true" is refused and the default stays. The check is
// ignored, since neither value of a flag can be out of range.
bool decode(const Value& v, records::Bool& out, Check) {
    if (!v.isNumber()) return false;
    out = v.asBool();
    return true;
}

bool decode(const Value& v, records::Float& out, Check check) {
    if (!v.isNumber()) return false;
    const double d = v.asDouble();
    // The size is tested before narrowing: 1e39 is a finite double but lies beyond what a float
    // can hold, so it is refused.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max() || !inRange(d, check)) return false;
    out = float(d);
    return true;
}

// Accepts a date as well as a plain number; both end up as seconds since the reference date, and
// the same finite and range tests apply to either.
bool decode(const Value& v, records::Time& out, Check check) {
    double d;
    if (v.isDate())
        d = v.asDate().sinceReferenceDate;
    else if (v.isNumber())
        d = v.asDouble();
    else
        return false;
    if (!std::isfinite(d) || !inRange(d, check)) return false;
    out = d;
    return true;
}

bool decode(const Value& v, records::String& out, Check) {
    if (!v.isString()) return false;
    out = v.asString();
    return true;
}

// How strict this is depends on the check. Scalars and Texts are all or nothing, Dictionaries
// drops the entries that don't fit and still succeeds, and any other check copies the list as it
// is.
bool decode(const Value& v, records::Array& out, Check check) {
    if (!v.isArray()) return false;
    const auto& items = v.asArray();
    if (check == Check::Scalars || check == Check::Texts) {
        const bool texts = check == Check::Texts;
        // One wrong entry refuses the whole list and leaves the field untouched. With Scalars,
        // {"500", 900} loads; with Texts the number 900 makes it fail. An empty list passes both.
        if (!std::all_of(items.begin(), items.end(),
                         [texts](const Value& e) { return e.isString() || (!texts && e.isNumber()); }))
            return false;
        out = items;
        return true;
    }
    // Past this point decoding cannot fail, so the old content may be cleared.
    out.clear();
    for (const auto& item : items) {
        if (check == Check::Dictionaries && !item.isDictionary()) {
            QM_LOG_ERROR("RecordsManager: dropped an entry of a stored list that is not a dictionary");
            continue;
        }
        out.push_back(item);
    }
    return true;
}

// The overload is chosen by the field's type, so a row of the table needs no encoder of its own.
// What these write must stay readable by the decode() of the same type.
Value encode(records::Int v) { return Value(v); }
Value encode(records::Bool v) { return Value(v); }
Value encode(records::Float v) { return Value(v); }
// Written as a plain number of seconds, not as a date; decode() reads both forms.
Value encode(records::Time v) { return Value(v); }
Value encode(const records::String& v) { return Value(v); }
Value encode(const records::Array& v) { return Value(v); }

// Tells the table macros whether a row is stored. They still compile their body for rows whose key
// is nullptr, which is why they write key ? key : "" even behind this test.
bool isPersisted(const char* key) { return key != nullptr; }

// Fields whose loss the player would feel; a damaged one is taken from the backup.
bool holdsProgress(Check check) { return check == Check::Currency || check == Check::Owned; }

// The stored chapters as the record writes them: a list of chapter dictionaries.
bool chaptersIntact(const Value& chapters) {
    // An empty list counts as intact; one entry that is no dictionary is enough to make the answer
    // false.
    if (!chapters.isArray()) return false;
    const auto& list = chapters.asArray();
    return std::all_of(list.begin(), list.end(), [](const Value& c) { return c.isDictionary(); });
}

// Joins keys for the log: {"money", "spins"} gives "money, spins", and an empty list gives an
// empty text.
std::string joined(const std::vector<std::string>& keys) {
    std::string text;
    for (const auto& key : keys) text += (text.empty() ? "" : ", ") + key;
    return text;
}

}  // namespace

// Reads no file; load() does that. The saver is made without encryption, so whatever is saved from
// here on is in the plain form, even if the record was read from the enciphered one.
RecordsManager::RecordsManager()
    : fileSaver_(LarkFileSaver::initWithFileTypeToSaveUseCryptography(LarkFileSaver::kFileTypeFile, false)) {}

RecordsManager::~RecordsManager() = default;

RecordsManager& RecordsManager::sharedRecordsManager() {
    return SharedInstance<RecordsManager>::get([] { return std::make_unique<RecordsManager>(); },
                                               [](RecordsManager&) {
                                                   // The sound switches are the player's, kept here.
                                                   SoundManager::setSwitches(
                                                       [] { return sharedRecordsManager().playSoundFX(); },
                                                       [] { return sharedRecordsManager().playMusic(); });
                                               });
}

void RecordsManager::resetSharedRecordsManager() { SharedInstance<RecordsManager>::reset(); }

bool RecordsManager::paid() const { return Edition::isPaid(); }

std::string RecordsManager::setting(const char* key) const { return Settings::shared().getString(key); }

// Takes the name of the setting that holds the application id, not the id itself. The table's
// defaults for the rating links call this during reset().
std::string RecordsManager::reviewLink(const char* appIdSetting) const {
    return setting("store.webHost") + "/WebObjects/MZStore.woa/wa/viewContentsUserReviews?type=Purple+Software&id=" +
           setting(appIdSetting) + "&mt=8";
}

std::string RecordsManager::appPageLink(const char* appIdSetting) const {
    return setting("store.webHost") + "/app/id" + setting(appIdSetting);
}

double RecordsManager::nowSinceReferenceDate() const { return Clock::shared().sinceReferenceDate(); }

// Puts the record in memory back to its defaults; the files on disk stay as they are until the
// next save. Both contact lists are emptied too, which applyDictionary() relies on because it
// appends friends.
void RecordsManager::reset() {
    chapters_ = Chapter::resetedChaptersList();
    addedFriendsContactList_.clear();
    facebookFriendsContactList_.clear();
// Writes straight to the members and goes round the setters. The rows run from top to bottom, so a
// default may depend only on rows above its own.
#define QM_RECORD_RESET(Type, name, setter, key, def, check) name##_ = records::Type(def);
    QM_RECORD_FIELDS(QM_RECORD_RESET)
#undef QM_RECORD_RESET
#define QM_RECORD_MISSION_RESET(k) \
    achievement_##k##_ = false;    \
    alreadyPlayed_##k##_ = false;
    QM_RECORD_MISSION_KEYS(QM_RECORD_MISSION_RESET)
#undef QM_RECORD_MISSION_RESET
}

// Names the keys that toDictionary() writes. The two are built separately, so an entry added there
// by hand, as the chapters and friends are, must be added here as well. The Facebook friends are
// in neither, as they are not stored.
std::vector<std::string> RecordsManager::archiveKeys() {
    std::vector<std::string> keys;
#define QM_RECORD_KEY(Type, name, setter, key, def, check) \
    if (isPersisted(key)) keys.emplace_back(key ? key : "");
    QM_RECORD_FIELDS(QM_RECORD_KEY)
#undef QM_RECORD_KEY
    keys.emplace_back("chapters");
    keys.emplace_back("addedFriendsContactList");
#define QM_RECORD_MISSION_KEY(k)              \
    keys.emplace_back("achievement_" #k);     \
    keys.emplace_back("alreadyPlayed_" #k);
    QM_RECORD_MISSION_KEYS(QM_RECORD_MISSION_KEY)
#undef QM_RECORD_MISSION_KEY
    return keys;
}

Value RecordsManager::toDictionary() const {
    Value::Dictionary d;
#define QM_RECORD_ENCODE(Type, name, setter, key, def, check) \
    if (isPersisted(key)) d[key ? key : ""] = encode(name##_);
    QM_RECORD_FIELDS(QM_RECORD_ENCODE)
#undef QM_RECORD_ENCODE
#define QM_RECORD_MISSION_ENCODE(k)                  \
    d["achievement_" #k] = Value(achievement_##k##_); \
    d["alreadyPlayed_" #k] = Value(alreadyPlayed_##k##_);
    QM_RECORD_MISSION_KEYS(QM_RECORD_MISSION_ENCODE)
#undef QM_RECORD_MISSION_ENCODE
    d["chapters"] = Value(Chapter::arrayOfChapterDicsFromSortedChaptersList(chapters_));
    Value::Array contacts;
    for (const auto& contact : addedFriendsContactList_) {
        if (!contact) continue;
        Value::Dictionary fields;
        contact->encodeWithCoder(fields);
        // Each friend is wrapped with its class name, which applyDictionary() compares before it
        // decodes the entry; without it the friend would be dropped at the next load.
        contacts.push_back(KeyedArchive::object(Contact::kClassName, std::move(fields)));
    }
    d["addedFriendsContactList"] = Value(std::move(contacts));
    return Value(std::move(d));
}

// Lays the stored values over the current ones: a key that is absent leaves its field alone, so
// the same function can apply a whole record or just a few keys from the backup. Returns the keys
// of damaged progress only; other refused fields are logged and keep what they had.
std::vector<std::string> RecordsManager::applyDictionary(const Value& stored) {
    std::vector<std::string> damaged;
    auto rejected = [&damaged](const char* key, bool progress) {
        QM_LOG_ERROR("RecordsManager: stored \"%s\" has a wrong type or is out of range; keeping its default", key);
        if (progress) damaged.emplace_back(key);
    };
// The decoder writes to the member directly, so no setter runs while a record is loaded.
#define QM_RECORD_DECODE(Type, name, setter, key, def, check)                                    \
    if (isPersisted(key) && stored.contains(key ? key : "")) {                                    \
        if (!decode(stored[key ? key : ""], name##_, check)) rejected(key, holdsProgress(check)); \
    }
    QM_RECORD_FIELDS(QM_RECORD_DECODE)
#undef QM_RECORD_DECODE
#define QM_RECORD_MISSION_DECODE(k)                                                                        \
    if (stored.contains("achievement_" #k) && !decode(stored["achievement_" #k], achievement_##k##_, Any))   \
        rejected("achievement_" #k, true);                                                                 \
    if (stored.contains("alreadyPlayed_" #k) && !decode(stored["alreadyPlayed_" #k], alreadyPlayed_##k##_, Any)) \
        rejected("alreadyPlayed_" #k, true);
    QM_RECORD_MISSION_KEYS(QM_RECORD_MISSION_DECODE)
#undef QM_RECORD_MISSION_DECODE

    if (stored.contains("chapters")) {
        const Value& chapters = stored["chapters"];
        // Whatever chapters can be read are kept, unless the backup has them whole.
        if (!chapters.isArray()) {
            rejected("chapters", true);
        } else {
            chapters_ = Chapter::sortedChaptersListFromArrayOfChapterDics(chapters.asArray());
            // A list with some bad entries has already been applied as far as it could be read;
            // reporting it as damaged as well makes load() look for the chapters in the backup.
            if (!chaptersIntact(chapters)) damaged.emplace_back("chapters");
        }
    }
    // Friends are appended, not replaced, so this key must be applied only once after a reset().
    // load() keeps to that: its second pass takes only the keys reported as damaged, and the
    // friends are never among them.
    if (stored.contains("addedFriendsContactList")) {
        const Value& list = stored["addedFriendsContactList"];
        if (!list.isArray()) rejected("addedFriendsContactList", false);
        for (const auto& item : list.asArray()) {
            auto contact = std::make_shared<Contact>();
            if (KeyedArchive::className(item) == Contact::kClassName && contact->initWithCoder(item))
                addedFriendsContactList_.push_back(std::move(contact));
            else
                QM_LOG_ERROR("RecordsManager: dropped a stored friend that is not a contact");
        }
    }
    // A count of 9147 is still kept; 9148 is replaced by a random one between 2000 and 3000.
    if (multiplayer_trophies_ > kMaxPlausibleTrophies)
        multiplayer_trophies_ = RandomHelper::randomIntBetweenAnd(2000, 3000);
    return damaged;
}

// Tells three outcomes apart: a dictionary, nothing with damaged false (no record there), and
// nothing with damaged true (something was there but could not be used). load() needs the last two
// kept separate to decide whether defaults may count as a fresh start.
std::optional<Value> RecordsManager::readRecordFile(bool& damaged) {
    const auto recordFile = Paths::shared().documents() / (std::string(kRecordKey) + ".plist");
    std::error_code ec;
    std::string error;
    std::optional<Value> stored = fileSaver_->recoverObjectWithKey(kRecordKey, &error);
    // No value and no error text means that there was simply nothing to read.
    damaged = !stored && !error.empty();

    if (stored && stored->isData()) {
        // The older enciphered form; read it once through an enciphering saver.
        auto cipherSaver =
            LarkFileSaver::initWithFileTypeToSaveUseCryptography(LarkFileSaver::kFileTypeFile, true);
        // Drops the text of the first read, so that the log below can only show an error of the
        // enciphered one.
        error.clear();
        stored = cipherSaver->recoverObjectWithKey(kRecordKey, &error);
        if (!stored || !stored->isDictionary()) {
            QM_LOG_ERROR("RecordsManager: the enciphered record cannot be read (%s)", error.c_str());
            stored.reset();
            damaged = true;
        }
    } else if (stored && !stored->isDictionary()) {
        QM_LOG_ERROR("RecordsManager: the record file does not hold a record");
        stored.reset();
        damaged = true;
    }
    // symlink_status looks at the entry itself and does not follow it, so a link whose target is
    // gone is also found and moved out of the way.
    if (damaged && std::filesystem::exists(std::filesystem::symlink_status(recordFile, ec))) {
        // Keep what could not be read; the next save must not overwrite it.
        auto aside = moveAside(recordFile);
        QM_LOG_ERROR("RecordsManager: kept the unreadable record as %s", aside.c_str());
    }
    return stored;
}

// Reads the older property list file. A file that is no dictionary is moved aside, which also
// keeps it from writeRecord(), as that deletes whatever still stands at filePath() once a new
// record is written.
std::optional<Value> RecordsManager::readLegacyFile(bool& damaged) {
    damaged = false;
    std::error_code ec;
    if (!std::filesystem::exists(filePath(), ec)) return std::nullopt;
    std::string readError;
    std::optional<Value> stored;
    auto bytes = readFile(filePath(), &readError);
    if (bytes) stored = parsePropertyList(*bytes, &readError);
    if (stored && stored->isDictionary()) return stored;
    auto aside = moveAside(filePath());
    QM_LOG_ERROR("RecordsManager: %s is no record (%s); kept as %s", kLegacyFileName, readError.c_str(),
                 aside.c_str());
    damaged = true;
    return std::nullopt;
}

// Call before the record is used. The sources are tried in order (record, backup, older file) and
// the first readable one wins; only damaged progress is filled in from a second one, the backup.
void RecordsManager::load() {
    reset();
    // Stays false until the outcome is known, so no save made meanwhile can touch the backup.
    backupAllowed_ = false;
    const auto documents = Paths::shared().documents();
    const auto recordFile = documents / (std::string(kRecordKey) + ".plist");
    const auto backupFile = documents / (std::string(kBackupKey) + ".plist");
    std::error_code ec;
    // Must be asked before readRecordFile(), which may move the file aside.
    const bool recordExisted = std::filesystem::exists(std::filesystem::symlink_status(recordFile, ec));

    bool recordDamaged = false;
    std::optional<Value> stored = readRecordFile(recordDamaged);

    // The backup is read at every launch, so that one that cannot be read is
    // known (and mended) before the day it is needed.
    std::string backupError;
    std::optional<Value> backup = fileSaver_->recoverObjectWithKey(kBackupKey, &backupError);
    if (backup && !backup->isDictionary()) {
        backup.reset();
        backupError = "it holds no record";
    }
    // A backup that is merely missing gives no error and does not count as unreadable.
    const bool backupUnreadable = !backup && !backupError.empty();
    if (backupUnreadable) QM_LOG_ERROR("RecordsManager: the record's backup cannot be read (%s)", backupError.c_str());

    // Whole: every field that holds progress came from a good copy (or there was
    // none to lose). Only such a record may later overwrite the backup.
    bool whole = false;
    bool repaired = false;
    if (stored) {
        // Example: money and unlocked_magic are damaged, and the backup holds a good money of 900
        // but no unlocked_magic. Money becomes 900, unlocked_magic is lost and stays false, the
        // damaged file is moved aside and the mended record saved. As one key was lost, whole is
        // false and the backup is left alone.
        std::vector<std::string> damaged = applyDictionary(*stored);
        if (!damaged.empty()) {
            QM_LOG_ERROR("RecordsManager: the record's %s cannot be read", joined(damaged).c_str());
            std::vector<std::string> lost;
            if (backup) {
                Value::Dictionary fromBackup;
                for (const auto& key : damaged) {
                    if (backup->contains(key)) fromBackup[key] = (*backup)[key];
                    else lost.push_back(key);
                }
                // Applies only the damaged keys, so fields that loaded well are not set back to
                // the backup's older values. A key that is damaged in the backup too comes back
                // from this call and counts as lost.
                for (auto& key : applyDictionary(Value(std::move(fromBackup)))) lost.push_back(std::move(key));
            } else {
                lost = damaged;
            }
            if (lost.size() < damaged.size()) QM_LOG_WARN("RecordsManager: took what was damaged from the backup");
            if (!lost.empty()) QM_LOG_ERROR("RecordsManager: %s keep their defaults", joined(lost).c_str());
            whole = lost.empty();
            // The damaged file is kept aside and the mended record written in its place.
            auto aside = moveAside(recordFile);
            QM_LOG_ERROR("RecordsManager: kept the damaged record as %s", aside.c_str());
            repaired = true;
        } else {
            whole = true;
        }
    } else if (backup) {
        QM_LOG_WARN("RecordsManager: %s; loaded the record from its backup",
                    recordDamaged ? "the record cannot be read" : "the record file is missing");
        whole = applyDictionary(*backup).empty();
        // Makes the save below happen even if no chapter changes, so that the record file exists
        // again.
        repaired = true;
    } else {
        bool legacyDamaged = false;
        // Reached only when neither the record nor its backup could be used. repaired stays false
        // on this path, so the older file is converted by the next save that happens, not by the
        // load itself.
        stored = readLegacyFile(legacyDamaged);
        if (stored) {
            whole = applyDictionary(*stored).empty();
        } else {
            if (recordDamaged) QM_LOG_ERROR("RecordsManager: no readable record; starting from the defaults");
            // A fresh install has nothing to lose; defaults after damage must not replace a backup.
            whole = !recordDamaged && !backupUnreadable && !legacyDamaged;
            if (!recordExisted && !whole && !recordDamaged)
                QM_LOG_ERROR("RecordsManager: the record file is missing and its backup cannot be read");
            backupAllowed_ = whole;
            // With plain defaults nothing is written and the chapter pass is skipped. The
            // rebuilding of the backup is skipped too; it would not apply, since an unreadable
            // backup has already made whole false.
            return;
        }
    }
    backupAllowed_ = whole;

    // Open the chapter after any chapter with stars and pay star money not yet
    // paid, with one save at the end when that changed something.
    deferSaves_ = true;
    savePending_ = false;
    // Loops over a copy, so the loop stays valid even if an update changes the list in chapters_.
    const ChapterList chapters = chapters_;
    for (const auto& chapter : chapters) {
        chapter->updateUnlocksForNextChapter();
        chapter->updateMoney();
    }
    deferSaves_ = false;
    if (savePending_ || repaired) save();

    // Only a whole record may take the backup's place. It is written here at once, without waiting
    // for the periodic one in writeRecord().
    if (backupUnreadable && whole) {
        // Set aside what could not be read (a folder, a file shut to its owner)
        // and write the backup anew, with the usual permissions.
        if (std::filesystem::exists(std::filesystem::symlink_status(backupFile, ec))) {
            auto aside = moveAside(backupFile);
            QM_LOG_WARN("RecordsManager: kept the unreadable backup as %s", aside.c_str());
        }
        if (writeBackup(toDictionary())) QM_LOG_INFO("RecordsManager: the record's backup is written anew");
    }
}

// The older file's path, not the one that save() writes to; that one is built from kRecordKey.
std::filesystem::path RecordsManager::filePath() { return Paths::shared().documents() / kLegacyFileName; }

// While saves are deferred, true means that the request was noted, not that anything is on disk.
bool RecordsManager::save() {
    if (deferSaves_) {
        savePending_ = true;
        return true;
    }
    return writeRecord();
}

// The result speaks for the record file alone: a failed backup or a leftover older file is logged,
// but the answer is still true.
bool RecordsManager::writeRecord() {
    const Value record = toDictionary();
    std::string error;
    if (!fileSaver_->saveObjectWithKey(record, kRecordKey, &error)) {
        QM_LOG_ERROR("RecordsManager: saving the record failed: %s", error.c_str());
        return false;
    }
    // Counts successful saves only, so the backup is due at every kBackupEverySaves-th of them,
    // and it receives the same dictionary that was just written.
    ++saveCount_;
    if (backupAllowed_ && saveCount_ % kBackupEverySaves == 0) writeBackup(record);

    std::error_code ec;
    if (std::filesystem::exists(filePath(), ec)) {
        // Only once the new record reads back whole is the older file given up.
        auto written = fileSaver_->recoverObjectWithKey(kRecordKey);
        // The test is that a dictionary comes back with as many entries as were written. If it
        // fails, or the deletion does, the older file stays and the next save tries again.
        if (written && written->isDictionary() && written->size() == record.size()) {
            if (!std::filesystem::remove(filePath(), ec))
                QM_LOG_WARN("RecordsManager: could not delete %s: %s", kLegacyFileName, ec.message().c_str());
        } else {
            QM_LOG_ERROR("RecordsManager: the saved record does not read back; keeping %s", kLegacyFileName);
        }
    }
    return true;
}

// Does not look at backupAllowed_ itself; a caller must first make sure that the record is whole.
bool RecordsManager::writeBackup(const Value& record) {
    std::string error;
    if (fileSaver_->saveObjectWithKey(record, kBackupKey, &error)) return true;
    QM_LOG_WARN("RecordsManager: writing the backup failed: %s", error.c_str());
    return false;
}

// Test result 1 selects the second factor; any other result falls back to the first.
// getTimesToShowTutorial() chooses in the same way.
float RecordsManager::getPriceMultFactor() const {
    return ABTestManagerSniper::sharedABTestManager().getTestForTestKey("kABTest_PriceMultiplier") == 1
               ? priceMultiplyFactor2_
               : priceMultiplyFactor_;
}

int32_t RecordsManager::getTimesToShowTutorial() const {
    return ABTestManagerSniper::sharedABTestManager().getTestForTestKey("kABTest_timesToShowTutorial") == 1
               ? timesToShowTutorial2_
               : timesToShowTutorial_;
}

namespace {

bool hasId(const Contacts& list, const std::string& id) {
    return std::any_of(list.begin(), list.end(), [&](const auto& c) { return c && c->id() == id; });
}

}  // namespace

bool RecordsManager::hasAddedFriendWithId(const std::string& id) const { return hasId(addedFriendsContactList_, id); }

bool RecordsManager::hasFacebookFriendWithId(const std::string& id) const {
    return hasId(facebookFriendsContactList_, id);
}

// Searches from the end, so if two friends share an id the one added last is returned, the same
// one that removeContactWithId() would remove.
std::shared_ptr<Contact> RecordsManager::getAddedFriendWithId(const std::string& id) const {
    for (auto it = addedFriendsContactList_.rbegin(); it != addedFriendsContactList_.rend(); ++it)
        if (*it && (*it)->id() == id) return *it;
    return nullptr;
}

std::shared_ptr<Contact> RecordsManager::getAddedFriendForIndex(int64_t index) const {
    // The sign is tested first, because a negative index cast to unsigned would turn into a huge
    // number. A friend without an id is answered with nullptr, just like an index past the end.
    if (index < 0 || uint64_t(index) >= addedFriendsContactList_.size()) return nullptr;
    const auto& contact = addedFriendsContactList_[size_t(index)];
    if (!contact || contact->id().empty()) return nullptr;
    return contact;
}

// Refuses a contact that is null, has no id or is already in either list, and also when
// hasAddedFriendsAvailable() says no; nothing is saved then. True means that it was added, whether
// or not the save succeeded.
bool RecordsManager::addContact(const std::shared_ptr<Contact>& contact) {
    if (!contact || contact->id().empty() || !hasAddedFriendsAvailable() || hasAddedFriendWithId(contact->id()) ||
        hasFacebookFriendWithId(contact->id()))
        return false;
    addedFriendsContactList_.push_back(contact);
    save();
    return true;
}

bool RecordsManager::removeContactWithId(const std::string& id) {
    for (auto it = addedFriendsContactList_.rbegin(); it != addedFriendsContactList_.rend(); ++it) {
        if (*it && (*it)->id() == id) {
            // A reverse iterator's base() points one element further on, so it is advanced first:
            // with A, B, C and the match at C, it.base() is the end and std::next(it).base() is C.
            // Returning right after the erase matters, as the iterators are no longer valid.
            addedFriendsContactList_.erase(std::next(it).base());
            save();
            return true;
        }
    }
    return false;
}

bool RecordsManager::addFacebookContact(const std::shared_ptr<Contact>& contact) {
    if (!contact) return false;
    // Keep the two friend lists disjoint, and don't list the same social friend twice.
    if (!hasFacebookFriendWithId(contact->id())) facebookFriendsContactList_.push_back(contact);
    // removeContactWithId() saves when it removes something, so this saves only in the other case
    // and each call makes exactly one save request.
    if (!removeContactWithId(contact->id())) save();
    return true;
}

}  // namespace qm
