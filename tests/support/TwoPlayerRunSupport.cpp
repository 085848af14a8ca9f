#include "support/TwoPlayerRunSupport.h"

#include <cstdlib>
#include <regex>
#include <sstream>

#include "game/services/ConfigController.h"
#include "support/LoopbackHttpServer.h"

namespace qm::test {

bool serveEmptyConfigDocument(LoopbackHttpServer& http) {
    http.server().Get(std::string("/") + ConfigController::kDocumentPath,
                      [](const httplib::Request&, httplib::Response& r) { r.set_content("{}", "application/json"); });
    return http.start();
}

std::map<std::string, std::string> duelLine(const std::string& output) {
    std::map<std::string, std::string> fields;
    std::smatch m;
    if (!std::regex_search(output, m, std::regex(R"((^|\n)duel ([^\n]*))"))) return fields;
    std::istringstream words(m[2].str());
    std::string word;
    while (words >> word)
        if (size_t eq = word.find('='); eq != std::string::npos) fields[word.substr(0, eq)] = word.substr(eq + 1);
    return fields;
}

LoopbackNtpHosts::LoopbackNtpHosts() {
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
