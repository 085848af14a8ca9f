#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "core/Value.h"

namespace qm {

// One SNTP exchange (client mode) with one time server, and its result: how far
// the device clock is from the server's.
class NtpClient {
public:
    static constexpr size_t kPacketSize = 48;
    static constexpr uint16_t kDefaultPort = 123;
    using Packet = std::array<uint8_t, kPacketSize>;

    virtual ~NtpClient() = default;

    // Asks the server at a dotted IPv4 address, waiting at most timeoutMs for
    // its reply. A missing, short, long or implausible reply answers false.
    bool requestTimeAndTimeout(const std::string& address, int timeoutMs);

    int64_t clockOffsetInMs() const { return clockOffsetInMs_; }  // add to the device clock for server time
    uint64_t ntpTimeInMs() const { return ntpTimeInMs_; }          // server time at the reply, ms since 1970
    Value::Date ntpTime() const;

    // Asked while waiting: true ends the exchange (and a pool's search) at once.
    void setStopCheck(std::function<bool()> stopped) { stopped_ = std::move(stopped); }
    bool stopRequested() const { return stopped_ && stopped_(); }

    void setPort(uint16_t port) { port_ = port; }
    uint16_t port() const { return port_; }

    // The request: 0x1B (version 3, client mode), zeros, our transmit time.
    static Packet buildRequest(int64_t transmitMs, uint8_t randomByte);
    // NTP timestamps (seconds since 1900 and a binary fraction) from and to ms since 1970.
    static void writeTimestamp(uint8_t* at, int64_t msSince1970, uint8_t randomByte);
    static int64_t readTimestamp(const uint8_t* at);

    // Checks a reply against our request and computes the offset; false when the
    // reply is not a plausible server answer to that very request.
    static bool offsetFromReply(const Packet& request, const uint8_t* reply, size_t replyLength, int64_t receivedMs,
                                int64_t* offsetMs);

private:
    int64_t clockOffsetInMs_ = 0;
    uint64_t ntpTimeInMs_ = 0;
    uint16_t port_ = kDefaultPort;
    std::function<bool()> stopped_;
};

}  // namespace qm
