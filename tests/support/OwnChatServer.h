#pragma once

#include <filesystem>
#include <string>

namespace qm::test {

// A chat server (prosody, through scripts/services) in a folder of the test's own, so that the
// test may restart or stop it without disturbing the shared one. Stopped when destroyed.
class OwnChatServer {
public:
    explicit OwnChatServer(std::filesystem::path folder);
    ~OwnChatServer();
    OwnChatServer(const OwnChatServer&) = delete;
    OwnChatServer& operator=(const OwnChatServer&) = delete;

    bool ok() const { return port != 0 && !ca.empty(); }
    // Stops the server and starts it again on the same port with the same accounts.
    bool restart();

    int port = 0;
    std::string ca;  // the CA file the server's certificate is signed by

private:
    std::string command(const char* what) const;
    std::string run(const char* what) const;

    std::filesystem::path folder_;
};

}  // namespace qm::test
