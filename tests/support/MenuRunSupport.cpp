/*
 * Prepares what a menu run finds when it starts: experiment groups served over loopback, and
 * records, dates, groups and identity written into its data folder. The writers share one pattern:
 * point the process-wide Paths at the run's folder, let the game's own classes save there, then
 * reset Paths. A reader does the same to look at the record a run left behind.
 */
#include "support/MenuRunSupport.h"

#include "core/Json.h"
#include "core/Paths.h"
#include "game/config/ABTestManagerSniper.h"
#include "game/config/UserRetentionManager.h"
#include "game/records/RecordsManager.h"
#include "platform/desktop/FileSecureStore.h"
#include "platform/desktop/LocalPlayerIdentity.h"

namespace qm::test {

AbGroupServer::AbGroupServer(std::map<std::string, int> groups) : groups_(std::move(groups)) {}

bool AbGroupServer::start() {
    serveAbGroups(http_, groups_, &requests_);
    return http_.start();
}

void serveAbGroups(LoopbackHttpServer& http, const std::map<std::string, int>& groups, std::atomic<int>* requests) {
    Value document = Value::dictionary();
    for (const auto& [key, group] : groups) {
        Value percentage = Value::dictionary();
        // Group 2, for example, becomes {"percentage": {"2": 100}, "version": 1}, which leaves no
        // share for another group.
        percentage.set(std::to_string(group), 100);
        Value test = Value::dictionary();
        test.set("percentage", percentage);
        test.set("version", 1);
        document.set(key, test);
    }
    const std::string body = toJson(document);
    // The body is built once and captured by copy, since the handler answers requests after this
    // function has returned.
    http.server().Get(std::string("/") + ABTestManagerSniper::kDocumentPath,
                      [requests, body](const httplib::Request&, httplib::Response& response) {
                          if (requests) ++*requests;
                          response.set_content(body, "application/json");
                      });
}

// Call it after start(), because the URL contains the port bound there. The text in `more` is bare
// JSON members without braces: "a": 1 is appended after a comma, and an empty text adds nothing.
std::string AbGroupServer::settingsJson(const std::string& more) const {
    return R"({"publisher.freeBaseUrl": ")" + http_.url("/") + "\"" + (more.empty() ? "" : ", " + more) + "}";
}

bool writePreparedRecord(const std::filesystem::path& dataDir, const std::function<void(RecordsManager&)>& prepare) {
    Paths::reset();
    Paths::shared().setDataDir(dataDir);
    // Dropped after the data folder is set, so the record asked for next is a new one and not one
    // already loaded from elsewhere. A data folder the caller had set before is not put back
    // afterwards.
    RecordsManager::resetSharedRecordsManager();
    RecordsManager& record = RecordsManager::sharedRecordsManager();
    record.load();  // a new folder: the new player's record, every chapter in it
    if (record.chapters().empty()) record.reset();
    prepare(record);
    const bool saved = record.save();
    RecordsManager::resetSharedRecordsManager();
    Paths::reset();
    return saved;
}

bool writePreparedRetention(const std::filesystem::path& dataDir,
                            const std::function<void(UserRetentionManager&)>& prepare) {
    Paths::reset();
    Paths::shared().setDataDir(dataDir);
    auto retention = UserRetentionManager::init();
    prepare(*retention);
    const bool saved = retention->saveNowWithBasicFileName(UserRetentionManager::kFileName);
    // The manager is destroyed while Paths still names the run's folder.
    retention.reset();
    Paths::reset();
    return saved;
}

bool writePreparedGroups(const std::filesystem::path& dataDir, const std::map<std::string, int>& groups) {
    Paths::reset();
    Paths::shared().setDataDir(dataDir);
    // A fresh manager is taken for this folder, so only the groups given here are set on it before
    // saving.
    ABTestManagerSniper::resetShared();
    ABTestManagerSniper& manager = ABTestManagerSniper::sharedABTestManager();
    manager.reset();
    for (const auto& [key, group] : groups) manager.setTestForTestKey(key, group);
    const bool saved = manager.save();
    ABTestManagerSniper::resetShared();
    Paths::reset();
    return saved;
}

bool writePreparedIdentity(const std::filesystem::path& dataDir, const std::string& digits) {
    Paths::reset();
    Paths::shared().setDataDir(dataDir);
    FileSecureStore store;
    const std::string service = LocalPlayerIdentity::kService;
    // The digits are stored without the "G:" prefix. If the first write fails, the second is not
    // tried and the result is false.
    const bool saved = store.set(service, "player.id", digits) &&
                       store.set(service, "lobby.password", "lobby-password-of-" + digits);
    Paths::reset();
    return saved;
}

// The record passed to `read` is valid only during the callback, as the shared one is reset right
// after; copy out what is needed later. Nothing is saved back.
void readStoredRecord(const std::filesystem::path& dataDir, const std::function<void(const RecordsManager&)>& read) {
    Paths::reset();
    Paths::shared().setDataDir(dataDir);
    RecordsManager::resetSharedRecordsManager();
    RecordsManager& record = RecordsManager::sharedRecordsManager();
    record.load();
    read(record);
    RecordsManager::resetSharedRecordsManager();
    Paths::reset();
}

}  // namespace qm::test
