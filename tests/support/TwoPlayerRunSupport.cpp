/*
 * Helps tests that run two players against each other on one machine. It serves the configuration
 * they ask for, points their network time at loopback, and reads the result line out of each run's
 * output to check that both sides tell the same story.
 */
#include "support/TwoPlayerRunSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <sstream>

#include "game/services/ConfigController.h"
#include "support/LoopbackHttpServer.h"

namespace qm::test {

bool serveEmptyConfigDocument(LoopbackHttpServer& http) {
    // The route is added before the server starts, so even the first request finds it.
    http.server().Get(std::string("/") + ConfigController::kDocumentPath,
                      [](const httplib::Request&, httplib::Response& r) { r.set_content("{}", "application/json"); });
    return http.start();
}

std::map<std::string, std::string> duelLine(const std::string& output) {
    std::map<std::string, std::string> fields;
    std::smatch m;
    // Only a line that begins with "duel " counts, and the first one wins. "duel bot=0 code=24"
    // gives bot 0 and code 24; words without an equals sign are skipped.
    if (!std::regex_search(output, m, std::regex(R"((^|\n)duel ([^\n]*))"))) return fields;
    std::istringstream words(m[2].str());
    std::string word;
    while (words >> word)
        if (size_t eq = word.find('='); eq != std::string::npos) fields[word.substr(0, eq)] = word.substr(eq + 1);
    return fields;
}

void expectResignedDuelBetween(const std::string& outputA, const std::string& nameA, const std::string& outputB,
                               const std::string& nameB) {
    // A missing field reads as an empty string, so a run without a duel line fails the checks
    // below instead of crashing.
    auto lineA = duelLine(outputA), lineB = duelLine(outputB);
    EXPECT_EQ(lineA["bot"], "0") << outputA;
    EXPECT_EQ(lineA["opponent"], nameB);
    EXPECT_EQ(lineB["opponent"], nameA) << outputB;
    EXPECT_EQ(lineA["code"], "24");
    EXPECT_EQ(lineB["code"], "6");
    EXPECT_EQ(lineA["kills"], lineB["deaths"]);
    EXPECT_EQ(lineA["deaths"], lineB["kills"]);
}

LoopbackNtpHosts::LoopbackNtpHosts() {
    // saved_ stays empty if the variable was not set, which tells the destructor to unset it
    // again.
    if (const char* before = std::getenv("QM_NTP_HOSTS")) saved_ = before;
    ::setenv("QM_NTP_HOSTS", "[\"127.0.0.1\"]", 1);
}

LoopbackNtpHosts::~LoopbackNtpHosts() {
    if (saved_)
        ::setenv("QM_NTP_HOSTS", saved_->c_str(), 1);
    else
        ::unsetenv("QM_NTP_HOSTS");
}

}  // namespace qm::test
