#include "publisher/SntpResponder.h"

#include <array>
#include <chrono>
#include <cstring>

namespace qm::server {

bool SntpResponder::isClientRequest(const uint8_t* datagram, long length) {
    if (length < long(NtpClient::kPacketSize)) return false;
    const int version = (datagram[0] >> 3) & 0x07;
    const int mode = datagram[0] & 0x07;
    // Our own client asks with version 3; version 4 is what other SNTP clients send.
    return mode == 3 && (version == 3 || version == 4);
}

void SntpResponder::run() {
    // Room for more than a request, so that the received length tells a longer datagram apart.
    std::array<uint8_t, 512> datagram{};
    while (!stop_) {
        reportDropped();
        std::string from;
        uint16_t fromPort = 0;
        // The receive timeout only lets the loop notice stop_.
        long received = socket_.receiveFrom(datagram.data(), datagram.size(), &from, &fromPort);
        if (received < 0) continue;
        if (!isClientRequest(datagram.data(), received) || fromPort == 0) {
            ++dropped_;
            ++droppedUntold_;
            reportDropped();
            continue;
        }
        NtpClient::Packet request{};
        std::memcpy(request.data(), datagram.data(), request.size());
        ++requests_;
        {
            std::lock_guard lock(mutex_);
            lastRequest_ = request;
        }
        answer(request, from, fromPort);
    }
}

// The first drop is told at once; later ones are summed up and told a minute after the last report.
void SntpResponder::reportDropped() {
    if (droppedUntold_ == 0 || !log_) return;
    const auto now = std::chrono::steady_clock::now();
    const bool first = lastReport_ == std::chrono::steady_clock::time_point{};
    if (!first && now - lastReport_ < std::chrono::minutes(1)) return;
    log_("network time: dropped " + std::to_string(droppedUntold_) +
         (droppedUntold_ == 1 ? " datagram that was" : " datagrams that were") + " no time request");
    droppedUntold_ = 0;
    lastReport_ = now;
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
