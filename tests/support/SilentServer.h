#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "core/Settings.h"

namespace qm::test {

// A loopback port that takes connections into its backlog and never says a
// word: a chat manager pointed at it stays "connecting" for as long as the test
// runs, so it has its id and joins go ahead while the test hands stanzas in.
class SilentServer {
public:
    SilentServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd_, 8);
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
    }
    ~SilentServer() { ::close(fd_); }
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;
    int port() const { return port_; }
    // Points the game's chat settings at this port (host "chat.test").
    void pointChatSettingsHere() const {
        Settings::shared().set("chat.host", "chat.test");
        Settings::shared().set("chat.serverAddress", "127.0.0.1");
        Settings::shared().set("chat.port", port_);
    }

private:
    int fd_ = -1;
    int port_ = 0;
};

}  // namespace qm::test
