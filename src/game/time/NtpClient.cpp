/*
 * Carries out one time request over UDP and works out the clock offset from the reply.
 * requestTimeAndTimeout opens and connects a socket, sends the packet from buildRequest, waits in
 * slices while watching for a stop, and passes the answer to offsetFromReply. The request has to
 * be kept until then, because the reply is matched against its transmit time. The stored offset
 * and server time change only when every step has succeeded, so a failed exchange leaves the
 * earlier result in place.
 */
#include "game/time/NtpClient.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <random>

#include "core/Clock.h"
#include "platform/UdpSocket.h"

namespace qm {

namespace {

// Bounds how long one receive may block, and so how late a stop is noticed during the wait.
constexpr int kWaitSliceMs = 10;

// 70 years with 17 leap days are 25567 days of 86400 seconds.
constexpr int64_t kSecondsFrom1900To1970 = 2208988800LL;
// Byte positions in the 48-byte packet; each timestamp takes eight bytes, so the last one ends
// with the packet.
constexpr size_t kOriginateOffset = 24;
constexpr size_t kReceiveOffset = 32;
constexpr size_t kTransmitOffset = 40;
// A server further off than this is taken for a broken one rather than the truth.
constexpr int64_t kMaxPlausibleOffsetMs = int64_t(10 * 365.25 * 86400.0) * 1000;

int64_t wallClockMs() {
    return int64_t(std::floor(Clock::sharedPtr()->now() * 1000.0));
}

uint8_t unpredictableByte() {
    // One generator per thread, since syncs run on separate queues and would otherwise share it.
    static thread_local std::random_device device;
    return uint8_t(device() & 0xFF);
}

int64_t floorDiv2(int64_t value) {
    // Rounds down for negative values too: -3 gives -2, where plain division would give -1.
    return value >= 0 ? value / 2 : -((-value + 1) / 2);
}

}  // namespace

Value::Date NtpClient::ntpTime() const {
    return Value::Date{double(ntpTimeInMs_) / 1000.0 - kReferenceDateOffset};
}

void NtpClient::writeTimestamp(uint8_t* at, int64_t msSince1970, uint8_t randomByte) {
    // Rounds down, so the milliseconds stay within 0 to 999 before 1970 as well: -1 ms becomes
    // second -1 and 999 ms.
    int64_t seconds = msSince1970 >= 0 ? msSince1970 / 1000 : (msSince1970 - 999) / 1000;
    int64_t milliseconds = msSince1970 - seconds * 1000;
    uint32_t ntpSeconds = uint32_t(uint64_t(seconds + kSecondsFrom1900To1970) & 0xFFFFFFFFu);
    // Milliseconds become a share of 2^32: 500 gives 2^31, half a second. The 64-bit type leaves
    // room for the shift.
    uint32_t fraction = uint32_t((uint64_t(milliseconds) << 32) / 1000);
    at[0] = uint8_t(ntpSeconds >> 24);
    at[1] = uint8_t(ntpSeconds >> 16);
    at[2] = uint8_t(ntpSeconds >> 8);
    at[3] = uint8_t(ntpSeconds);
    at[4] = uint8_t(fraction >> 24);
    at[5] = uint8_t(fraction >> 16);
    at[6] = uint8_t(fraction >> 8);
    at[7] = randomByte;  // the low bits also make our timestamp hard to guess
}

int64_t NtpClient::readTimestamp(const uint8_t* at) {
    uint64_t seconds = (uint64_t(at[0]) << 24) | (uint64_t(at[1]) << 16) | (uint64_t(at[2]) << 8) | uint64_t(at[3]);
    uint64_t fraction = (uint64_t(at[4]) << 24) | (uint64_t(at[5]) << 16) | (uint64_t(at[6]) << 8) | uint64_t(at[7]);
    return int64_t(seconds * 1000 + ((fraction * 1000) >> 32)) - kSecondsFrom1900To1970 * 1000;
}

NtpClient::Packet NtpClient::buildRequest(int64_t transmitMs, uint8_t randomByte) {
    Packet packet{};
    packet[0] = 0x1B;
    writeTimestamp(packet.data() + kTransmitOffset, transmitMs, randomByte);
    return packet;
}

bool NtpClient::offsetFromReply(const Packet& request, const uint8_t* reply, size_t replyLength, int64_t receivedMs,
                                int64_t* offsetMs) {
    if (replyLength != kPacketSize) return false;
    int mode = reply[0] & 0x07;
    int stratum = reply[1];
    // The mode is the low three bits of the first byte, and 4 marks a server's reply. Stratum 0
    // carries a refusal instead of a time, and 16 means the server is not synchronised.
    if (mode != 4 || stratum < 1 || stratum > 15) return false;
    // The server echoes our transmit time: anything else answers someone else's request.
    if (std::memcmp(reply + kOriginateOffset, request.data() + kTransmitOffset, 8) != 0) return false;
    int64_t t1 = readTimestamp(reply + kOriginateOffset);
    int64_t t2 = readTimestamp(reply + kReceiveOffset);
    int64_t t3 = readTimestamp(reply + kTransmitOffset);
    // Averaging both directions cancels an equal travel time. With t1 = 1000, t2 = 1600, t3 = 1610
    // and receipt at 1110, the differences 600 and 500 give an offset of 550 ms.
    int64_t offset = floorDiv2((t2 - t1) + (t3 - receivedMs));
    if (offset > kMaxPlausibleOffsetMs || offset < -kMaxPlausibleOffsetMs) return false;
    *offsetMs = offset;
    return true;
}

bool NtpClient::requestTimeAndTimeout(const std::string& address, int timeoutMs) {
    if (stopRequested()) return false;
    UdpSocket socket;
    if (!socket.open()) return false;
    // Connected: datagrams from any other address or port are not received.
    if (!socket.connect(address, port_)) return false;
    if (!socket.setReceiveTimeout(std::clamp(timeoutMs, 1, kWaitSliceMs))) return false;

    Packet request = buildRequest(wallClockMs(), unpredictableByte());
    if (socket.send(request.data(), request.size()) != long(request.size())) return false;

    // The wait comes in short slices, so that a stop is seen at once.
    Packet reply{};
    long received = -1;
    // The deadline uses the steady clock, so a change of the device's time cannot stretch or cut
    // the wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!stopRequested()) {
        received = socket.receive(reply.data(), reply.size());
        // These two errors only mean that the slice ran out; any other error ends the wait, as a
        // datagram does.
        if (received >= 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) break;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        // The last slice shrinks to the time left: 23 ms left gives 10, 3 ms left gives 3.
        socket.setReceiveTimeout(std::clamp(int(left.count()), 1, kWaitSliceMs));
    }
    // Read before the socket is closed, because any delay here would shift the offset by half its
    // length. This is the wall clock, the one the offset corrects.
    int64_t receivedMs = wallClockMs();
    if (!socket.close()) return false;
    if (received < 0) return false;
    // A stop that came while the answer was on its way wins over it too.
    if (stopRequested()) return false;

    int64_t offset = 0;
    if (!offsetFromReply(request, reply.data(), size_t(received), receivedMs, &offset)) return false;
    clockOffsetInMs_ = offset;
    ntpTimeInMs_ = uint64_t(receivedMs + offset);
    return true;
}

}  // namespace qm
