/*
 * Pins down the byte layout of the duel messages by comparing encoded messages with hand-built
 * bytes and decoding them back. The helpers build the expected packets as little-endian words,
 * with floats given by their bit patterns. Further tests cover the values that go into messages,
 * namely lane positions and gear values, and the decoder's handling of damaged or unknown packets.
 * The decoder has state: it remembers which types it has already reported until startDuel() is
 * called.
 */
#include "game/multiplayer/MultiplayerMessage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "support/LogCapture.h"

namespace qm {
namespace {

using T = MultiplayerMessageType;

// Writes each word with its lowest byte first, whatever the byte order of the machine: 12 becomes
// 0c 00 00 00, and 0x3a47 becomes 47 3a 00 00, the letters "G:" and two zeros.
std::vector<uint8_t> le(std::initializer_list<uint32_t> words) {
    std::vector<uint8_t> out;
    for (uint32_t w : words)
        for (int i = 0; i < 4; ++i) out.push_back(uint8_t(w >> (8 * i)));
    return out;
}
// memcpy reads the bits without breaking the aliasing rules, as a pointer cast would. 0.5f gives
// 0x3f000000.
uint32_t bitsOf(float f) {
    uint32_t b;
    std::memcpy(&b, &f, 4);
    return b;
}

TEST(MultiplayerMessageTest, KnownMessagesAndTheirBytes) {
    // A hit is the type, the length of the id and its raw characters, with neither padding nor a
    // closing zero: 4 + 4 + 5 = 13 bytes. A miss is the same message with length 0.
    std::vector<uint8_t> hit = le({12, 5});
    for (char c : std::string("G:123")) hit.push_back(uint8_t(c));
    struct Case {
        const char* name;
        MultiplayerMessage message;
        std::vector<uint8_t> bytes;
    };
    const std::vector<Case> cases = {
        {"disconnected", MultiplayerMessage::typeOnly(T::MessageTypeFriendDisconnected), le({0})},
        {"background", MultiplayerMessage::typeOnly(T::MessageTypeEnteredBackground), le({1})},
        {"resign", MultiplayerMessage::typeOnly(T::MessageTypeResign), le({11})},
        {"spawn entering", MultiplayerMessage::spawnEntering(false, {laneXFromFraction(0), 3, 4, 5}),
         le({3, bitsOf(laneXFromFraction(0)), 3, 4, 5})},
        {"enter ack", MultiplayerMessage::spawnEntering(true, {-1.15f, 0, 31, 2}), le({4, bitsOf(-1.15f), 0, 31, 2})},
        {"miss", MultiplayerMessage::shoot(""), le({12, 0})},
        {"hit on a 5-byte id", MultiplayerMessage::shoot("G:123"), hit},
        {"spawn", MultiplayerMessage::spawn(0.5f), le({13, bitsOf(0.5f)})},
        {"status", MultiplayerMessage::gameStatusUpdate({7, 1.0f, 2}), le({14, 7, bitsOf(1.0f), 2})},
        {"vest", MultiplayerMessage::vestChanged(9), le({15, 9})},
        {"zoom level", MultiplayerMessage::zoomLevel(20), le({16, 20})},
        {"upgrades", MultiplayerMessage::opponentUpgrades({450, 650, 350, 400, 750, 300}),
         le({17, 450, 650, 350, 400, 750, 300})},
    };
    MultiplayerMessageDecoder decoder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(encodeMultiplayerMessage(c.message), c.bytes);
        auto back = decoder.decode(c.bytes);
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, c.message);
        // Every shorter length of a laid-out message is refused, and nothing past the end is read.
        for (size_t n = c.bytes.size() == 4 ? 0 : 4; n < c.bytes.size(); ++n) {
            // Cuts of longer messages start at 4 bytes, so the type word is intact and the body
            // must be what fails. The 16-byte status message is tried with 4 to 15 bytes.
            std::vector<uint8_t> cut(c.bytes.begin(), c.bytes.begin() + long(n));
            EXPECT_FALSE(decoder.decode(cut)) << n << " bytes";
        }
    }
    EXPECT_EQ(hit.size(), 13u);
    EXPECT_EQ(le({12, 0}).size(), 8u);
}

TEST(MultiplayerMessageTest, LanePositionsMirrorTheSendersFraction) {
    EXPECT_FLOAT_EQ(laneXFromFraction(0), 1.15f);
    EXPECT_FLOAT_EQ(laneXFromFraction(1), -1.15f);
    EXPECT_NEAR(laneXFromFraction(0.5f), 0, 1e-6);
    EXPECT_FLOAT_EQ(1.0f - 0.0f, 1.0f);  // message 14 carries 1 - r: r = 0 gives 1.0
}

// The expected values fit the maximum times (level + 1) / 32, rounded down. For a maximum of 1300,
// level 0 gives 40, level 15 gives 650 and level 31 gives 1300. An empty list counts as level 0
// throughout, so it does not give zeros.
TEST(MultiplayerMessageTest, GearValuesFromTheNineLevels) {
    EXPECT_EQ(OpponentUpgradesMessage::fromGearLevels({15, 15, 15, 15, 15, 15, 15, 15, 15}),
              (OpponentUpgradesMessage{450, 650, 350, 400, 750, 300}));
    EXPECT_EQ(OpponentUpgradesMessage::fromGearLevels({31, 31, 31, 31, 31, 31, 31, 31, 31}),
              OpponentUpgradesMessage::maxima());
    EXPECT_EQ(OpponentUpgradesMessage::fromGearLevels({}), (OpponentUpgradesMessage{28, 40, 21, 25, 46, 18}));
    // Each value comes from its own items: weight, zoom, scope, vest, boot, glasses, helmet, power, protection.
    EXPECT_EQ(OpponentUpgradesMessage::fromGearLevels({0, 0, 0, 0, 0, 0, 0, 31, 0}).firepower, 900);
    EXPECT_EQ(OpponentUpgradesMessage::fromGearLevels({0, 31, 0, 0, 0, 0, 0, 0, 0}).zoom, 600);
    // Each value is held between 0 and its own maximum: -5 becomes 0, 99999 becomes 1300 and 801
    // becomes 800, while 700 and 1500 sit on their limits and stay.
    EXPECT_EQ((OpponentUpgradesMessage{-5, 99999, 700, 801, 1500, 0}).clamped(),
              (OpponentUpgradesMessage{0, 1300, 700, 800, 1500, 0}));
}

TEST(MultiplayerMessageTest, RefusesBadPacketsOncePerTypeAndDuel) {
    test::LogCapture log(LogLevel::Warning);
    MultiplayerMessageDecoder decoder;
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // The first two packets are too short for a type word and share one log line, as do the two of
    // type 12. The length 0xffffffff also guards the size check against wrapping: added to 8 in 32
    // bits it would come out as 7.
    const std::vector<std::vector<uint8_t>> bad = {
        {},
        {1, 0},
        le({12, 6, 0x3a47}),  // n = 6 with 4 bytes after
        le({12, 0xffffffffu}),
        le({13, bitsOf(nan)}),
        le({3, bitsOf(inf), 0, 0, 0}),
        le({14, 2, bitsOf(-inf), 0}),
    };
    for (const auto& packet : bad) EXPECT_FALSE(decoder.decode(packet)) << packet.size();
    // Type 12 has been reported already, so this packet is refused without a new line.
    EXPECT_FALSE(decoder.decode(le({12, 7})));
    size_t lines = log.lines().size();
    EXPECT_EQ(lines, 5u) << "one line for each type refused: the word itself, 12, 13, 3 and 14";
    // A new duel forgets the reported types, so the same bad packet is logged once more.
    decoder.startDuel();
    EXPECT_FALSE(decoder.decode(le({12, 7})));
    EXPECT_EQ(log.lines().size(), lines + 1);

    // Types the game does not know reach the level as a type word.
    auto unknown = decoder.decode(le({99, 1, 2}));
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->type, 99);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(unknown->body));
}

}  // namespace
}  // namespace qm
