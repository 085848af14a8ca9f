/*
 * Starts the servers by running the services script through a shell and learns from its first
 * output line where the settings file is. The destructor runs the same script with "stop" on the
 * same folder.
 */
#include "support/LocalServices.h"

#include <cstdio>
#include <cstdlib>

#include "core/FileUtil.h"
#include "core/Json.h"

namespace qm::test {

LocalServices::LocalServices(const std::filesystem::path& folder, const std::filesystem::path& documents)
    : folder_(folder) {
    std::filesystem::create_directories(folder_);
    const auto said = folder_ / "play.err";
    std::string command = "QM_SERVER_PROGRAM='" + std::string(QM_SERVER) + "' ";
    if (!documents.empty()) command += "QM_SERVER_DOCUMENTS='" + documents.string() + "' ";
    command += "'" + std::string(QM_SERVICES_SCRIPT) + "' play '" + (folder_ / "services").string() + "' 2>'" +
               said.string() + "'";
    // Only standard output comes through the pipe; errors go to play.err, which is read after
    // pclose() has waited for the script to end.
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char line[4096] = {};
        if (std::fgets(line, sizeof line, pipe)) settingsFile_ = line;
        ::pclose(pipe);
    }
    while (!settingsFile_.empty() && (settingsFile_.back() == '\n' || settingsFile_.back() == '\r')) settingsFile_.pop_back();
    errors_ = readFile(said).value_or("");
    const auto settings = parseJson(readFile(settingsFile_).value_or(""));
    // The path is kept only if the file parses to a dictionary, so started() also means the
    // settings were readable.
    if (!settings || !settings->isDictionary()) {
        settingsFile_.clear();
        return;
    }
    hasChat_ = settings->contains("chat.host");
}

LocalServices::~LocalServices() {
    const std::string command =
        "'" + std::string(QM_SERVICES_SCRIPT) + "' stop '" + (folder_ / "services").string() + "' 2>/dev/null";
    if (std::system(command.c_str()) != 0) std::fprintf(stderr, "LocalServices: stopping the servers failed\n");
}

}  // namespace qm::test
