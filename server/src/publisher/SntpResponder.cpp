#include "publisher/SntpResponder.h"

#include <chrono>
#include <cstring>

namespace qm::server {

void SntpResponder::run() {
    while (!stop_) {
        NtpClient::Packet request{};
        std::string from;
        uint16_t fromPort = 0;
        // The receive timeout only lets the loop notice stop_.
        long received = socket_.receiveFrom(request.data(), request.size(), &from, &fromPort);
        if (received < 0) continue;
        ++requests_;
        {
            std::lock_guard lock(mutex_);
            lastRequest_ = request;
        }
        answer(request, from, fromPort);
    }
}

void SntpResponder::answer(const NtpClient::Packet& request, const std::string& to, uint16_t toPort) {
    if (behaviour_ == Behaviour::Silent) return;
    NtpClient::Packet reply{};
    reply[0] = (3 << 3) | 4;
    reply[1] = 2;
    std::memcpy(reply.data() + 24, request.data() + 40, 8);
    int64_t serverMs = NtpClient::readTimestamp(request.data() + 40) + aheadMs_;
    if (behaviour_ == Behaviour::SystemClock)
        serverMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
    NtpClient::writeTimestamp(reply.data() + 32, serverMs, 0);
    NtpClient::writeTimestamp(reply.data() + 40, serverMs, 0);
    size_t length = reply.size();
    switch (behaviour_) {
    case Behaviour::WrongOriginate: reply[25] ^= 0xFF; break;
    case Behaviour::Truncated: length = 40; break;
    case Behaviour::ServerMode3: reply[0] = 0x1B; break;
    case Behaviour::Late: {
        // Past the client's wait: it has given this address up by then.
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        break;
    }
    case Behaviour::FromAnotherPort: {
        UdpSocket other;
        if (other.open() && other.bind(address_, 0)) other.sendTo(reply.data(), length, to, toPort);
        return;
    }
    default: break;
    }
    socket_.sendTo(reply.data(), length, to, toPort);
}

}  // namespace qm::server
