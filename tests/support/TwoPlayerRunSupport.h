#pragma once
#include <map>
#include <optional>
#include <string>

namespace qm::test {

class LoopbackHttpServer;

// Starts `http` serving an empty configuration document, the first thing the
// two-player entry asks the publisher for.
bool serveEmptyConfigDocument(LoopbackHttpServer& http);

// The fields of the "duel key=value ..." line a run prints when its duel ends (none without one).
std::map<std::string, std::string> duelLine(const std::string& output);

// Checks the "duel" lines of two players' runs for one duel between them, which A (`nameA`)
// resigned and B won, each side counting the other's kills as its deaths.
void expectResignedDuelBetween(const std::string& outputA, const std::string& nameA, const std::string& outputB,
                               const std::string& nameB);

// Sends the game's network clock to loopback for as long as it lives: QM_NTP_HOSTS names
// 127.0.0.1 only (a run's settings give the responder's port); the old value is put back after.
class LoopbackNtpHosts {
public:
    LoopbackNtpHosts();
    ~LoopbackNtpHosts();
    LoopbackNtpHosts(const LoopbackNtpHosts&) = delete;
    LoopbackNtpHosts& operator=(const LoopbackNtpHosts&) = delete;

private:
    std::optional<std::string> saved_;
};

}  // namespace qm::test
