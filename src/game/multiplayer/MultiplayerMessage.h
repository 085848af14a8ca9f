#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace qm {

// The duel's messages between the two devices: little-endian records whose first
// 32-bit word is the type.
enum class MultiplayerMessageType : int32_t {
    MessageTypeFriendDisconnected = 0,  // never sent: made on the device when the match ends
    MessageTypeEnteredBackground = 1,
    MessageTypeEnteredForeground = 2,
    MessageTypeSpawnEntering = 3,
    MessageTypeEnterAck = 4,
    MessageTypeRematch = 7,
    MessageTypeRematchDecline = 8,
    MessageTypeAddContact = 9,
    MessageTypeAddContactDecline = 10,
    MessageTypeResign = 11,
    MessageTypeShoot = 12,
    MessageTypeSpawn = 13,
    MessageTypeGameStatusUpdate = 14,
    MessageTypeVestChanged = 15,
    MessageTypeZoomLevel = 16,
    MessageTypeOpponentUpgrades = 17,
};

// Messages 3 and 4: the sender's lane position in the receiver's scene and three gear levels.
struct SpawnEnteringMessage {
    float x = 0;
    int32_t vest = 0;
    int32_t protection = 0;
    int32_t power = 0;
    bool operator==(const SpawnEnteringMessage&) const = default;
};

// Message 12: the victim's player id, empty for a miss.
struct ShootMessage {
    std::string victimID;
    bool operator==(const ShootMessage&) const = default;
};

// Message 13: where the sender spawned again, in the receiver's scene.
struct SpawnMessage {
    float x = 0;
    bool operator==(const SpawnMessage&) const = default;
};

// Message 14, sent unreliably every 0.05 s of play.
struct GameStatusUpdate {
    uint32_t updateId = 0;
    float mirroredFraction = 0;  // 1 - the sender's lane fraction
    int32_t movementState = 0;   // 0 standing, 1 moving left, 2 moving right
    bool operator==(const GameStatusUpdate&) const = default;
};

// Messages 15 and 16: one gear level.
struct GearLevelMessage {
    int32_t level = 0;
    bool operator==(const GearLevelMessage&) const = default;
};

// Message 17: six display values of the sender's gear.
struct OpponentUpgradesMessage {
    int32_t firepower = 0;
    int32_t precision = 0;
    int32_t agility = 0;
    int32_t resistance = 0;
    int32_t armor = 0;
    int32_t zoom = 0;
    bool operator==(const OpponentUpgradesMessage&) const = default;
    // The values from the nine gear levels (item1 weight ... item9 protection).
    static OpponentUpgradesMessage fromGearLevels(const std::array<int, 9>& items);
    // The maxima of the six values (all items at level 31).
    static OpponentUpgradesMessage maxima();
    // Each value limited to 0 ... its maximum.
    OpponentUpgradesMessage clamped() const;
};

// One duel message. Types without a layout of their own (0 to 2, 7 to 11) and types
// this game does not know carry only the type word.
struct MultiplayerMessage {
    int32_t type = 0;
    std::variant<std::monostate, SpawnEnteringMessage, ShootMessage, SpawnMessage, GameStatusUpdate, GearLevelMessage,
                 OpponentUpgradesMessage>
        body;
    bool operator==(const MultiplayerMessage&) const = default;

    MultiplayerMessageType knownType() const { return MultiplayerMessageType(type); }
    static MultiplayerMessage typeOnly(MultiplayerMessageType type) { return {int32_t(type), std::monostate{}}; }
    static MultiplayerMessage spawnEntering(bool ack, SpawnEnteringMessage m);
    static MultiplayerMessage shoot(std::string victimID);
    static MultiplayerMessage spawn(float x);
    static MultiplayerMessage gameStatusUpdate(GameStatusUpdate m);
    static MultiplayerMessage vestChanged(int32_t level);
    static MultiplayerMessage zoomLevel(int32_t level);
    static MultiplayerMessage opponentUpgrades(OpponentUpgradesMessage m);
};

// The sender's lane fraction (0 to 1) as a position in the receiver's scene: mirrored, 1.15 down to -1.15.
float laneXFromFraction(float fraction);

// Writes each field explicitly, little-endian.
std::vector<uint8_t> encodeMultiplayerMessage(const MultiplayerMessage& message);

// The checked reader of one duel: a packet shorter than its type's layout, a message 12
// whose id length exceeds what follows, or a non-finite float is refused, with one
// log line per type until the next duel. Nothing beyond the packet is read.
class MultiplayerMessageDecoder {
public:
    std::optional<MultiplayerMessage> decode(std::span<const uint8_t> packet);
    void startDuel() { logged_.clear(); }  // refusals are told again

private:
    std::optional<MultiplayerMessage> refuse(int32_t type, const char* why, size_t size);
    std::set<int32_t> logged_;
};

}  // namespace qm
