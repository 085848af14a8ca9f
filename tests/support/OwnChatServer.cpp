/*
 * Runs the services script for one folder: "start" in the constructor, "stop" in the destructor,
 * and the printed settings are picked out by pattern.
 */
#include "support/OwnChatServer.h"

#include <cstdio>
#include <cstdlib>
#include <regex>

namespace qm::test {

OwnChatServer::OwnChatServer(std::filesystem::path folder) : folder_(std::move(folder)) {
    const std::string out = run("start");
    // A line QM_TEST_XMPP_PORT=5300 sets port to 5300. Without a match port stays 0 or ca stays
    // empty, and ok() is false.
    std::smatch m;
    if (std::regex_search(out, m, std::regex(R"(QM_TEST_XMPP_PORT=(\d+))"))) port = std::stoi(m[1].str());
    if (std::regex_search(out, m, std::regex(R"(QM_TEST_XMPP_CA_FILE=(\S+))"))) ca = m[1].str();
}

OwnChatServer::~OwnChatServer() { run("stop"); }

// Looks only at the exit status; port and ca keep the values read at start.
bool OwnChatServer::restart() { return std::system(command("restart").c_str()) == 0; }

std::string OwnChatServer::command(const char* what) const {
    return "'" + std::string(QM_FIXTURE_DIR) + "/../../scripts/services' " + what + " '" + folder_.string() +
           "' 2>/dev/null";
}

std::string OwnChatServer::run(const char* what) const {
    std::string out;
    if (FILE* pipe = popen(command(what).c_str(), "r")) {
        char buffer[512];
        while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
        pclose(pipe);
    }
    return out;
}

}  // namespace qm::test
