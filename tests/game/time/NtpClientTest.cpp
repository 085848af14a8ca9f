/*
 * Pins down the 48-byte time exchange: how milliseconds since 1970 become wire timestamps, what a
 * request holds, and which replies yield a clock offset. The reply tests build a request, let
 * reply() derive a server packet from it and pass both to offsetFromReply with the arrival time.
 * No network or real clock takes part, as each time is a constant.
 */
#include "game/time/NtpClient.h"

#include <gtest/gtest.h>

#include <cstring>

namespace qm {
namespace {

constexpr int64_t kNow = 1767225600123;  // 2026-01-01T00:00:00.123Z, ms since 1970

TEST(NtpClientTest, TimestampsAreSecondsSince1900AndAFraction) {
    uint8_t at[8];
    NtpClient::writeTimestamp(at, 0, 0x5A);
    // 1970 begins 2208988800 seconds after 1900, which is 0x83AA7E80 big-endian. The third
    // argument lands in the lowest byte of the fraction, far below a millisecond.
    EXPECT_EQ((std::vector<uint8_t>(at, at + 8)), (std::vector<uint8_t>{0x83, 0xAA, 0x7E, 0x80, 0, 0, 0, 0x5A}));
    NtpClient::writeTimestamp(at, 500, 0);  // half a second
    EXPECT_EQ(at[4], 0x80);
    EXPECT_EQ(at[5], 0x00);
    EXPECT_EQ(NtpClient::readTimestamp(at), 500);
}

TEST(NtpClientTest, TimestampsRoundTripToTheMillisecond) {
    // The last value is 4294967295.999 seconds after 1900, the final millisecond that 32-bit
    // seconds can hold.
    for (int64_t ms : {int64_t(0), int64_t(999), kNow, kNow + 3600000, int64_t(2085978495999)}) {
        uint8_t at[8];
        NtpClient::writeTimestamp(at, ms, 0);
        int64_t back = NtpClient::readTimestamp(at);
        // The fraction may lose up to a millisecond but never gain one: 999 may come back as 998,
        // not as 1000.
        EXPECT_LE(ms - back, 1) << ms;
        EXPECT_GE(ms - back, 0) << ms;
    }
}

TEST(NtpClientTest, RequestIsVersionThreeClientModeWithOnlyTheTransmitTime) {
    NtpClient::Packet request = NtpClient::buildRequest(kNow, 0x77);
    // 0x1B is 00 011 011 in bits: leap indicator 0, version 3, mode 3 (client).
    EXPECT_EQ(request[0], 0x1B);
    for (size_t i = 1; i < 40; ++i) EXPECT_EQ(request[i], 0) << i;
    uint8_t expected[8];
    NtpClient::writeTimestamp(expected, kNow, 0x77);
    EXPECT_EQ(std::memcmp(request.data() + 40, expected, 8), 0);
}

// A server reply to request: originate echoed, receive and transmit at the given times.
NtpClient::Packet reply(const NtpClient::Packet& request, int64_t t2, int64_t t3, uint8_t mode = 4, uint8_t stratum = 2) {
    NtpClient::Packet packet{};
    packet[0] = uint8_t((3 << 3) | mode);
    packet[1] = stratum;
    // The request's transmit time returns as the originate time, which ties a reply to its
    // request.
    std::memcpy(packet.data() + 24, request.data() + 40, 8);
    NtpClient::writeTimestamp(packet.data() + 32, t2, 0);
    NtpClient::writeTimestamp(packet.data() + 40, t3, 0);
    return packet;
}

TEST(NtpClientTest, OffsetIsTheMeanOfBothWaysRoundedDown) {
    const int64_t t1 = 1767225600000;
    NtpClient::Packet request = NtpClient::buildRequest(t1, 0);
    struct Case {
        int64_t t2, t3, t4, offset;
    };
    const Case cases[] = {
        {t1 + 3600000, t1 + 3600000, t1, 3600000},            // device an hour behind
        {t1 + 3600500, t1 + 3601000, t1 + 2000, 3599750},     // two seconds on the way
        {t1 - 5000, t1 - 5000, t1 + 1, -5001},                // ahead: -5000.5 rounds down
        {t1 + 40LL * 86400000, t1 + 40LL * 86400000, t1, 40LL * 86400000},  // beyond 32 bits of ms
    };
    // The offset is ((t2 - t1) + (t3 - t4)) / 2. Second row: (3600500 + 3599000) / 2 = 3599750.
    // Third row: -10001 / 2 must give -5001, where plain integer division would give -5000. The
    // times sent are whole or half seconds, which the binary fraction holds exactly, so exact
    // comparison works.
    for (const Case& c : cases) {
        NtpClient::Packet answer = reply(request, c.t2, c.t3);
        int64_t offset = 0;
        ASSERT_TRUE(NtpClient::offsetFromReply(request, answer.data(), answer.size(), c.t4, &offset));
        EXPECT_EQ(offset, c.offset);
    }
}

TEST(NtpClientTest, RepliesThatAreNotAPlausibleAnswerAreRejected) {
    const int64_t t1 = 1767225600000;
    NtpClient::Packet request = NtpClient::buildRequest(t1, 0x42);
    NtpClient::Packet good = reply(request, t1, t1);
    int64_t offset = 0;
    // The unaltered reply must pass first; otherwise the rejections below would prove nothing.
    ASSERT_TRUE(NtpClient::offsetFromReply(request, good.data(), good.size(), t1, &offset));

    NtpClient::Packet wrongOrigin = good;
    // Byte 31 is the last of the originate time, so a difference in its lowest bit alone must be
    // enough to reject.
    wrongOrigin[31] ^= 0x01;  // someone else's request
    NtpClient::Packet clientMode = reply(request, t1, t1, 3);
    NtpClient::Packet kissOfDeath = reply(request, t1, t1, 4, 0);
    NtpClient::Packet unsynchronised = reply(request, t1, t1, 4, 16);
    const int64_t elevenYears = int64_t(11 * 365.25 * 86400) * 1000;
    NtpClient::Packet farOff = reply(request, t1 + elevenYears, t1 + elevenYears);
    struct Case {
        const char* name;
        const NtpClient::Packet* packet;
        size_t length;
    };
    const Case cases[] = {
        {"wrong originate", &wrongOrigin, 48}, {"client mode", &clientMode, 48},
        {"stratum 0", &kissOfDeath, 48},       {"stratum 16", &unsynchronised, 48},
        {"eleven years off", &farOff, 48},     {"short", &good, 47},
        {"long", &good, 49},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(NtpClient::offsetFromReply(request, c.packet->data(), c.length, t1, &offset)) << c.name;
    }
}

}  // namespace
}  // namespace qm
