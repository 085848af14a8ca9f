#pragma once
#include <optional>
#include <string>
#include <vector>

#include "game/time/NtpClient.h"
#include "platform/UdpSocket.h"

namespace qm {

// Asks a list of time servers in order, every address of each, until one answers.
class NtpServerPool : public NtpClient {
public:
    NtpServerPool(std::vector<std::string> hosts, int timeoutInMs);  // the phone's initWithHostsAndTimeoutInMs

    // True with the client's results filled from the first server that answered.
    bool requestTimeFromPool();

    // Dotted text of an address; nothing when it cannot be converted (that address is skipped).
    static std::optional<std::string> hostAddress(const UdpSocket::Address& address);

    const std::vector<std::string>& hostPool() const { return hostPool_; }
    int timeoutInMs() const { return timeoutInMs_; }
    const std::string& answeredAddress() const { return answeredAddress_; }

private:
    std::vector<std::string> hostPool_;
    int timeoutInMs_;
    std::string answeredAddress_;
};

}  // namespace qm
