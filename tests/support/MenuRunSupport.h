#pragma once
#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "support/LoopbackHttpServer.h"

namespace qm {
class RecordsManager;
class UserRetentionManager;
}

namespace qm::test {

// Serves the A/B experiment document over loopback with each test at 100 % for
// the group a menu run wants; the run reaches it through settingsJson().
class AbGroupServer {
public:
    explicit AbGroupServer(std::map<std::string, int> groups);
    bool start();
    // The settings a run lays over the game's own: the publisher's host is this server.
    std::string settingsJson(const std::string& more = "") const;
    int requests() const { return requests_; }

private:
    std::map<std::string, int> groups_;
    LoopbackHttpServer http_;
    std::atomic<int> requests_{0};
};

// The same document served by a loopback server of the test's own (before its start), each
// request counted in `requests` when given.
void serveAbGroups(LoopbackHttpServer& http, const std::map<std::string, int>& groups,
                   std::atomic<int>* requests = nullptr);

// Writes a player record into a run's data folder with the game's own writer:
// a new record, changed by `prepare`, saved there. The shared record and the
// folders are left as they were found (reset).
bool writePreparedRecord(const std::filesystem::path& dataDir, const std::function<void(RecordsManager&)>& prepare);
// The same for the retention dates: a new install now (the test's wall clock),
// changed by `prepare`, saved in the run's data folder.
bool writePreparedRetention(const std::filesystem::path& dataDir,
                            const std::function<void(UserRetentionManager&)>& prepare);
// The A/B groups an older install already holds (in "abtest.plist" of the run's data folder).
bool writePreparedGroups(const std::filesystem::path& dataDir, const std::map<std::string, int>& groups);
// The Game Center identity a run on this data folder signs in with ("G:" + `digits`), kept in
// its secure store as the first sign-in would have kept it.
bool writePreparedIdentity(const std::filesystem::path& dataDir, const std::string& digits);
// What a run left in the player record of its data folder (read with the game's own reader).
void readStoredRecord(const std::filesystem::path& dataDir, const std::function<void(const RecordsManager&)>& read);

}  // namespace qm::test
