#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/Value.h"

struct sqlite3;

namespace qm {

// The analytics client's local store: one SQLite file that keeps every record
// until the collection service has accepted it, the session bookkeeping row,
// the user identifiers and the in-app-message rule tables.
//
// It takes no lock: after creation every call comes from the analytics session's
// one serial operations queue. Every value reaches SQL as a bound parameter.
class LarkAnalyticsDatabase {
public:
    static constexpr int kSchemaVersion = 12;
    static constexpr uint64_t kVacuumSizeBytes = 400000;      // compacted after an upload above this
    static constexpr uint64_t kMaximumSizeBytes = 500000;     // no new sessions open above this
    static constexpr int kBusyTimeoutMilliseconds = 30;

    // Opens the store at its place in the application-support folder: moves an
    // older copy over from the caches folder, creates or upgrades the schema.
    // A file that cannot be opened or read is moved aside and a new store made.
    LarkAnalyticsDatabase();
    ~LarkAnalyticsDatabase();
    LarkAnalyticsDatabase(const LarkAnalyticsDatabase&) = delete;
    LarkAnalyticsDatabase& operator=(const LarkAnalyticsDatabase&) = delete;

    static std::filesystem::path larkAnalyticsDirectoryPath();
    static std::filesystem::path larkAnalyticsDatabasePath();
    static void moveDbToDocuments();  // the older placement in the caches folder

    bool isOpen() const { return db_ != nullptr; }
    bool isNew() const { return isNew_; }              // the schema was created by this opening
    bool hasOpenTransaction() const;

    // Named savepoints. Names are our own words: letters, digits and "_" only.
    bool beginTransaction(const std::string& name);
    bool releaseTransaction(const std::string& name);
    bool rollbackTransaction(const std::string& name);  // undoes since the savepoint, then ends it

    int schemaVersion();
    std::optional<std::string> installId();
    std::optional<std::string> appKey();
    bool updateAppKey(const std::string& appKey);
    uint64_t databaseSize() const;
    double createdTimestamp() const;  // seconds since 1970
    int eventCount();
    double lastSessionStartTimestamp();
    bool setLastSessionStartTimestamp(double timestamp);
    bool isOptedOut();
    bool setOptedOut(bool optedOut);
    std::optional<std::string> customDimension(int index);  // 0 to 9
    bool setCustomDimensionValue(int index, const std::optional<std::string>& value);

    bool incrementLastUploadNumber(int& uploadNumber);
    bool incrementLastSessionNumber(int* sessionNumber);

    bool addEventWithBlobString(const std::string& blob);
    bool addCloseEventWithBlobString(const std::string& blob);
    bool addFlowEventWithBlobString(const std::string& blob);
    bool queueCloseEventWithBlobString(const std::optional<std::string>& blob);
    std::optional<std::string> dequeueCloseEventBlobString();
    bool removeLastCloseAndFlowEvents();

    bool addHeaderWithSequenceNumberBlobStringRowId(int sequenceNumber, const std::string& blob,
                                                    int64_t* rowId);
    int unstagedEventCount();
    bool stageEventsForUpload(int64_t headerRowId);
    // Every staged batch in ascending upload number: its header record, then its
    // records in the order they were written.
    std::string uploadBlobString();
    bool deleteUploadedData();
    bool resetAnalyticsData();
    bool vacuumIfRequired();

    static std::string randomUUID();  // upper-case canonical text

    std::optional<std::string> valueForIdentifier(const std::string& key);
    bool setValueForIdentifierValue(const std::string& key, const std::string& value);
    bool deleteIdentifer(const std::string& key);
    // Stored identifier pairs, skipping any with an empty key or value; empty
    // optional if no pair is left.
    std::optional<std::map<std::string, std::string>> identifiers();

    bool setFacebookAttribution(const std::optional<std::string>& attribution);
    std::optional<std::string> facebookAttributionFromDb();
    static std::optional<std::string> facebookAttributionFromPasteboard();
    void collectFacebookAttributionIfAvailable();
    // Where the install-attribution text is found; the desktop has no such
    // pasteboard, so by default there is none. Tests set one (nullptr: none).
    using AttributionPasteboard = std::function<std::optional<std::string>()>;
    static void setAttributionPasteboard(AttributionPasteboard pasteboard);

    static bool deleteDatabase();  // removes the whole store folder

    // Dictionary readers that give a value only when it has the expected kind.
    static int64_t safeIntegerValueFromDictionaryForKey(const Value& dictionary, const std::string& key);
    static std::optional<std::string> safeStringValueFromDictionaryForKey(const Value& dictionary,
                                                                          const std::string& key);
    static std::optional<Value> safeDictionaryFromDictionaryForKey(const Value& dictionary,
                                                                   const std::string& key);
    static std::optional<Value> safeListFromDictionaryForKey(const Value& dictionary, const std::string& key);

private:
    void init();
    bool openFile();
    void close();
    bool createSchema();
    bool upgradeToSchema(int version);
    bool inSavepoint(const std::string& name, const std::function<bool()>& work);
    bool addEventAndRemember(const std::string& savepoint, const std::string& blob, const char* rememberSql);
    bool incrementCounter(const std::string& savepoint, const char* updateSql, const char* selectSql,
                          int* value);

    sqlite3* db_ = nullptr;
    std::filesystem::path path_;
    bool isNew_ = false;
};

}  // namespace qm
