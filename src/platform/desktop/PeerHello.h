#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace qm {

// The first packet each side of a match sends on its data channel: who it is, and
// (in a match paired through the lobby) the secret of this pairing.
//   "QMHI", protocol version (u16 LE), id length (u8), id, alias length (u8), alias, 16-byte secret
struct PeerHello {
    static constexpr uint16_t kProtocolVersion = 1;
    static constexpr size_t kMaxIdSize = 32;
    static constexpr size_t kMaxAliasSize = 64;
    static constexpr size_t kSecretSize = 16;
    static constexpr size_t kMaxSize = 4 + 2 + 1 + kMaxIdSize + 1 + kMaxAliasSize + kSecretSize;
    using Secret = std::array<uint8_t, kSecretSize>;

    uint16_t version = kProtocolVersion;
    std::string playerID;
    std::string alias;
    Secret secret{};  // all zero without a lobby

    std::vector<uint8_t> encode() const;  // the alias is cut to kMaxAliasSize bytes
    // A hello of this protocol version, or nothing with the reason (short, oversize,
    // malformed, another version, an id that is not "G:" and digits).
    static std::optional<PeerHello> decode(std::span<const uint8_t> bytes, std::string* why = nullptr);
};

// Whether two secrets are equal, in a time that does not depend on where they differ.
bool sameSecret(const PeerHello::Secret& a, const PeerHello::Secret& b);

// A player id as the service makes them: "G:" followed by 1 to 30 digits.
bool isPlayerID(const std::string& id);

}  // namespace qm
