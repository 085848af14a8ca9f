/*
 * Packs and unpacks the hello packet. encode() lays the fields out in a fixed order, and decode()
 * walks the same order with one running offset, giving up at the first check that fails. The id's
 * format is checked last, once every length has held.
 */
#include "platform/desktop/PeerHello.h"

#include <algorithm>
#include <cstring>

namespace qm {
namespace {

constexpr char kMagic[4] = {'Q', 'M', 'H', 'I'};

bool fail(std::string* why, const char* text) {
    if (why) *why = text;
    return false;
}

}  // namespace

bool isPlayerID(const std::string& id) {
    // The size check comes first, so at least one character follows the two-byte prefix: "G:"
    // alone is refused, "G:7" passes.
    if (id.size() < 3 || id.size() > PeerHello::kMaxIdSize || id.compare(0, 2, "G:") != 0) return false;
    return std::all_of(id.begin() + 2, id.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::vector<uint8_t> PeerHello::encode() const {
    // Cutting to 32 and 64 bytes lets each length fit its single byte and keeps the packet within
    // kMaxSize, 120 bytes.
    std::string id = playerID.substr(0, kMaxIdSize);
    std::string name = alias.substr(0, kMaxAliasSize);
    std::vector<uint8_t> out(kMagic, kMagic + 4);
    out.push_back(uint8_t(version & 0xff));
    out.push_back(uint8_t(version >> 8));
    out.push_back(uint8_t(id.size()));
    out.insert(out.end(), id.begin(), id.end());
    out.push_back(uint8_t(name.size()));
    out.insert(out.end(), name.begin(), name.end());
    out.insert(out.end(), secret.begin(), secret.end());
    return out;
}

std::optional<PeerHello> PeerHello::decode(std::span<const uint8_t> bytes, std::string* why) {
    if (bytes.size() > kMaxSize) return fail(why, "oversize hello"), std::nullopt;
    if (bytes.size() < 4 + 2 + 1 || std::memcmp(bytes.data(), kMagic, 4) != 0)
        return fail(why, "not a hello"), std::nullopt;
    PeerHello hello;
    hello.version = uint16_t(bytes[4] | (bytes[5] << 8));
    if (hello.version != kProtocolVersion) return fail(why, "another protocol version"), std::nullopt;
    size_t at = 6;
    // Reads one length-prefixed string and moves the offset past it. With id "G:12" the length 4
    // is at byte 6, the id at 7 to 10, and the alias length at 11.
    auto text = [&](size_t limit, std::string& out) {
        if (at >= bytes.size()) return false;
        size_t n = bytes[at++];
        if (n > limit || bytes.size() - at < n) return false;
        out.assign(reinterpret_cast<const char*>(bytes.data() + at), n);
        at += n;
        return true;
    };
    if (!text(kMaxIdSize, hello.playerID) || !text(kMaxAliasSize, hello.alias))
        return fail(why, "short hello"), std::nullopt;
    // The secret must fill the rest exactly, so trailing bytes are refused as well as missing
    // ones.
    if (bytes.size() - at != kSecretSize) return fail(why, "short hello"), std::nullopt;
    std::copy(bytes.begin() + long(at), bytes.end(), hello.secret.begin());
    if (!isPlayerID(hello.playerID)) return fail(why, "the hello names no player id"), std::nullopt;
    return hello;
}

bool sameSecret(const PeerHello::Secret& a, const PeerHello::Secret& b) {
    uint8_t diff = 0;
    // Differences gather in diff without an early exit.
    for (size_t i = 0; i < a.size(); ++i) diff |= uint8_t(a[i] ^ b[i]);
    return diff == 0;
}

}  // namespace qm
