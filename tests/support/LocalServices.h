#pragma once
#include <filesystem>
#include <string>

namespace qm::test {

// The servers `scripts/services play` starts (qm-server and the chat server), on loopback in a
// folder of the test's own, stopped again when this goes.
class LocalServices {
public:
    // `documents`: the folder qm-server serves (none: the shipped server/ folder).
    explicit LocalServices(const std::filesystem::path& folder, const std::filesystem::path& documents = {});
    ~LocalServices();
    LocalServices(const LocalServices&) = delete;
    LocalServices& operator=(const LocalServices&) = delete;

    bool started() const { return !settingsFile_.empty(); }
    bool hasChat() const { return hasChat_; }
    const std::string& settingsFile() const { return settingsFile_; }
    const std::string& errors() const { return errors_; }  // what the script said

private:
    std::filesystem::path folder_;
    std::string settingsFile_;
    std::string errors_;
    bool hasChat_ = false;
};

}  // namespace qm::test
