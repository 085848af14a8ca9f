#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "core/Value.h"
#include "game/records/Chapter.h"
#include "game/records/RecordsFields.h"

namespace qm {

class Contact;
class LarkFileSaver;

namespace records {
// The value types of the field table.
using Int = int32_t;
using Bool = bool;
using Float = float;
using Time = double;
using String = std::string;
using Array = Value::Array;
// Scalars are read by value; strings by reference; lists may be changed in place.
template <class T>
using Get = std::conditional_t<std::is_scalar_v<T>, T, const T&>;
template <class T>
using Mut = std::conditional_t<std::is_same_v<T, Array>, T&, Get<T>>;
}  // namespace records

using Contacts = std::vector<std::shared_ptr<Contact>>;

// The player's persistent record: currencies, chapters, weapons, settings,
// offers, timers, per-mission flags, the two-player identity and the values
// that remote configuration tunes. Setters only store; whoever changes a field
// calls save(), which rewrites the whole record.
class RecordsManager {
public:
    RecordsManager();
    ~RecordsManager();
    RecordsManager(const RecordsManager&) = delete;
    RecordsManager& operator=(const RecordsManager&) = delete;

    // Created on first use; not loaded until load() is called.
    static RecordsManager& sharedRecordsManager();
    // Tests: drops the record; the next access makes a new, unloaded one.
    static void resetSharedRecordsManager();

    // Every field to its default; no save.
    void reset();
    // Defaults, then the stored record if there is one: the record file, its
    // backup when the file is missing or unreadable, or the older
    // "records.plist". Fields that hold progress and fail their check are taken
    // from the backup; the damaged file is kept aside. A backup that cannot be
    // read is reported and, when the record loaded whole, written anew.
    void load();
    // Writes the whole record; false (logged) when the write failed.
    bool save();
    // The older plain record, "records.plist" in Documents.
    static std::filesystem::path filePath();

#define QM_RECORD_ACCESSORS(Type, name, setter, key, def, check)       \
    records::Get<records::Type> name() const { return name##_; }       \
    records::Mut<records::Type> name() { return name##_; }             \
    void setter(records::Type value) { name##_ = std::move(value); }
    QM_RECORD_FIELDS(QM_RECORD_ACCESSORS)
#undef QM_RECORD_ACCESSORS

#define QM_RECORD_MISSION_ACCESSORS(k)                                     \
    bool achievement_##k() const { return achievement_##k##_; }            \
    void setAchievement_##k(bool value) { achievement_##k##_ = value; }    \
    bool alreadyPlayed_##k() const { return alreadyPlayed_##k##_; }        \
    void setAlreadyPlayed_##k(bool value) { alreadyPlayed_##k##_ = value; }
    QM_RECORD_MISSION_KEYS(QM_RECORD_MISSION_ACCESSORS)
#undef QM_RECORD_MISSION_ACCESSORS

    // Element i is chapter i + 1.
    ChapterList& chapters() { return chapters_; }
    const ChapterList& chapters() const { return chapters_; }
    void setChapters(ChapterList chapters) { chapters_ = std::move(chapters); }

    const Contacts& addedFriendsContactList() const { return addedFriendsContactList_; }
    void setAddedFriendsContactList(Contacts contacts) { addedFriendsContactList_ = std::move(contacts); }
    // Social-network friends known since the application started; never stored.
    const Contacts& facebookFriendsContactList() const { return facebookFriendsContactList_; }
    const std::shared_ptr<LarkFileSaver>& fileSaver() const { return fileSaver_; }

    // Values chosen by A/B group or converted.
    float getPriceMultFactor() const;
    int32_t getTimesToShowTutorial() const;
    float getTimeToGiveLife() const { return float(timeToGiveLife_); }
    int32_t getMaxLives() const { return maxLives_; }
    int32_t getStartersPackTime() const { return startersPackTime_; }

    // Friends added for challenges (at most kMaxAddedFriends) and social-network friends.
    static constexpr size_t kMaxAddedFriends = 20;
    int32_t getNumberOfAddedFriends() const { return int32_t(addedFriendsContactList_.size()); }
    bool hasAddedFriendsAvailable() const { return addedFriendsContactList_.size() < kMaxAddedFriends; }
    bool hasAddedFriendWithId(const std::string& id) const;
    std::shared_ptr<Contact> getAddedFriendWithId(const std::string& id) const;
    // Nothing when the index is out of range or that contact has no id.
    std::shared_ptr<Contact> getAddedFriendForIndex(int64_t index) const;
    bool addContact(const std::shared_ptr<Contact>& contact);
    bool removeContactWithId(const std::string& id);
    bool hasFacebookFriendWithId(const std::string& id) const;
    bool addFacebookContact(const std::shared_ptr<Contact>& contact);
    void resetFacebookContacts() { facebookFriendsContactList_.clear(); }

    // The stored form: one entry per persisted field under its key.
    Value toDictionary() const;
    // Every archive key, in table order.
    static std::vector<std::string> archiveKeys();

    static constexpr const char* kRecordKey = "recordsManager";
    static constexpr const char* kBackupKey = "recordsManager.bak0";
    static constexpr const char* kLegacyFileName = "records.plist";
    static constexpr int kBackupEverySaves = 3;

private:
    bool paid() const;
    std::string setting(const char* key) const;
    std::string reviewLink(const char* appIdSetting) const;
    std::string appPageLink(const char* appIdSetting) const;
    double nowSinceReferenceDate() const;

    // Stores the dictionary's fields; answers the keys holding progress whose
    // stored values were damaged.
    std::vector<std::string> applyDictionary(const Value& dictionary);
    // The record file (also in its enciphered form); an unreadable one is moved aside.
    std::optional<Value> readRecordFile(bool& damaged);
    std::optional<Value> readLegacyFile(bool& damaged);
    bool writeRecord();
    bool writeBackup(const Value& record);

#define QM_RECORD_MEMBER(Type, name, setter, key, def, check) records::Type name##_{};
    QM_RECORD_FIELDS(QM_RECORD_MEMBER)
#undef QM_RECORD_MEMBER
#define QM_RECORD_MISSION_MEMBERS(k) \
    bool achievement_##k##_ = false; \
    bool alreadyPlayed_##k##_ = false;
    QM_RECORD_MISSION_KEYS(QM_RECORD_MISSION_MEMBERS)
#undef QM_RECORD_MISSION_MEMBERS

    ChapterList chapters_;
    Contacts addedFriendsContactList_;
    Contacts facebookFriendsContactList_;
    std::shared_ptr<LarkFileSaver> fileSaver_;
    int saveCount_ = 0;
    // Only a record that loaded whole (or found nothing to lose) writes the backup.
    bool backupAllowed_ = false;
    // While loading, saves asked for by the chapters are gathered into one.
    bool deferSaves_ = false;
    bool savePending_ = false;
};

}  // namespace qm
