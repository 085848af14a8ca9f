/*
 * Checks that an encoded hello decodes to the same fields and that changed bytes are refused with
 * a fixed reason. Two of the tests start from the valid hello that sample() builds and encode it;
 * they then either compare the decoded copy or damage the bytes before decoding. The last test
 * exercises isPlayerID and sameSecret on their own.
 */
#include "platform/desktop/PeerHello.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

PeerHello sample() {
    PeerHello hello;
    hello.playerID = "G:123456789";
    hello.alias = "Marksman";
    // Gives 3, 20, 37 and so on, so neighbouring bytes differ and a secret shifted by a byte in
    // the round trip would not compare equal.
    for (size_t i = 0; i < hello.secret.size(); ++i) hello.secret[i] = uint8_t(i * 17 + 3);
    return hello;
}

TEST(PeerHelloTest, RoundTripsAndCutsALongAlias) {
    PeerHello hello = sample();
    std::optional<PeerHello> back = PeerHello::decode(hello.encode());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->playerID, hello.playerID);
    EXPECT_EQ(back->alias, hello.alias);
    EXPECT_TRUE(sameSecret(back->secret, hello.secret));
    EXPECT_EQ(back->version, PeerHello::kProtocolVersion);

    // An alias over the limit is cut, not refused: the hello still decodes, with exactly
    // kMaxAliasSize characters left.
    hello.alias = std::string(200, 'a');
    back = PeerHello::decode(hello.encode());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->alias.size(), PeerHello::kMaxAliasSize);
    hello.alias.clear();
    EXPECT_TRUE(PeerHello::decode(hello.encode()));
}

TEST(PeerHelloTest, RefusesEveryShortLengthAndWhatIsNotAHelloOfThisVersion) {
    const std::vector<uint8_t> bytes = sample().encode();
    // Tries each proper prefix, from no bytes at all to one byte short.
    for (size_t n = 0; n < bytes.size(); ++n)
        EXPECT_FALSE(PeerHello::decode(std::span(bytes.data(), n))) << n << " bytes";

    struct Case {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> change;
        const char* why;
    };
    // The offsets follow the encoded layout: the magic starts at 0, the version is at 4, the id's
    // length at 6 and its first character at 7. A change to that layout has to move them too.
    const std::vector<Case> cases = {
        {"oversize", [](auto& b) { b.resize(PeerHello::kMaxSize + 1, 0); }, "oversize hello"},
        {"trailing byte", [](auto& b) { b.push_back(0); }, "short hello"},
        {"another version", [](auto& b) { b[4] = 2; }, "another protocol version"},
        {"another magic", [](auto& b) { b[0] = 'X'; }, "not a hello"},
        {"id length past the end", [](auto& b) { b[6] = 200; }, "short hello"},
        {"id not a player id", [](auto& b) { b[7] = 'X'; }, "the hello names no player id"},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> changed = bytes;
        c.change(changed);
        std::string why;
        EXPECT_FALSE(PeerHello::decode(changed, &why)) << c.name;
        EXPECT_EQ(why, c.why) << c.name;
    }
}

TEST(PeerHelloTest, PlayerIdsAndSecrets) {
    // The longest good id has 30 digits; the last bad one below has 31.
    for (const char* good : {"G:1", "G:000123", "G:123456789012345678901234567890"}) EXPECT_TRUE(isPlayerID(good)) << good;
    for (const char* bad : {"", "G:", "G:12a", "g:12", "X:12", "G:1234567890123456789012345678901"})
        EXPECT_FALSE(isPlayerID(bad)) << bad;
    PeerHello::Secret a = sample().secret, b = a;
    EXPECT_TRUE(sameSecret(a, b));
    b[15] ^= 1;
    EXPECT_FALSE(sameSecret(a, b));
}

}  // namespace
}  // namespace qm
