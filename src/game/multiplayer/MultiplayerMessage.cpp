/*
 * Turns duel messages into little-endian packets and back. The factories pair a type number with
 * the body that belongs to it, and the encoder writes the type word followed by the fields of the
 * body held. The decoder reads the type, compares the packet size with that type's layout, and
 * only then reads fields at fixed offsets. A field added to a message therefore has to change the
 * encoder, the size table and the decoder together. The only state kept between packets is the
 * decoder's set of types already logged.
 */
#include "game/multiplayer/MultiplayerMessage.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/Log.h"

namespace qm {
namespace {

constexpr size_t kTypeSize = 4;

// The constructor writes the type, so it fills bytes 0 to 3 and the body starts at offset 4, where
// decode() looks for it.
class Writer {
public:
    explicit Writer(int32_t type) { i32(type); }
    void u32(uint32_t v) {
        // Shifting instead of copying memory gives the same byte order on any host: 0x01020304 is
        // pushed as 04 03 02 01.
        for (int i = 0; i < 4; ++i) bytes_.push_back(uint8_t(v >> (8 * i)));
    }
    void i32(int32_t v) { u32(uint32_t(v)); }
    void f32(float v) {
        uint32_t bits;
        // Copies the bit pattern, not the value: 1.0f becomes 0x3F800000, where a cast would give
        // 1.
        std::memcpy(&bits, &v, 4);
        u32(bits);
    }
    void raw(const std::string& s) { bytes_.insert(bytes_.end(), s.begin(), s.end()); }
    std::vector<uint8_t> take() { return std::move(bytes_); }

private:
    std::vector<uint8_t> bytes_;
};

// Checks no bounds itself, so the size must have been compared with the layout before a read. It
// holds a view, and the packet has to outlive it.
class Reader {
public:
    explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    uint32_t u32(size_t at) const {
        uint32_t v = 0;
        // The cast comes before the shift because a byte promoted to int and shifted by 24 could
        // run into the sign bit.
        for (int i = 0; i < 4; ++i) v |= uint32_t(bytes_[at + size_t(i)]) << (8 * i);
        return v;
    }
    int32_t i32(size_t at) const { return int32_t(u32(at)); }
    float f32(size_t at) const {
        uint32_t bits = u32(at);
        float v;
        std::memcpy(&v, &bits, 4);
        return v;
    }
    size_t size() const { return bytes_.size(); }
    std::span<const uint8_t> bytes() const { return bytes_; }

private:
    std::span<const uint8_t> bytes_;
};

// The packet size each laid-out type needs (message 12: at least).
size_t layoutSize(int32_t type) {
    // Type word plus four bytes a field: 4 + 4 * 4 = 20 for messages 3 and 4, 4 + 6 * 4 = 28 for
    // message 17. The enum has a fixed underlying type, so the cast is valid for any number and
    // unknown ones reach the default.
    switch (MultiplayerMessageType(type)) {
        case MultiplayerMessageType::MessageTypeSpawnEntering:
        case MultiplayerMessageType::MessageTypeEnterAck: return 20;
        // Covers the type and the id length; decode() checks the id's own bytes once the length is
        // known.
        case MultiplayerMessageType::MessageTypeShoot: return 8;
        case MultiplayerMessageType::MessageTypeSpawn: return 8;
        case MultiplayerMessageType::MessageTypeGameStatusUpdate: return 16;
        case MultiplayerMessageType::MessageTypeVestChanged: return 8;
        case MultiplayerMessageType::MessageTypeZoomLevel: return 8;
        case MultiplayerMessageType::MessageTypeOpponentUpgrades: return 28;
        default: return kTypeSize;
    }
}

// The conversion to int32_t drops the fraction: with 1/32 and 900, a sum of 1 is 28.125 and gives
// 28, a sum of 16 gives 450.
int32_t scaled(int sum, float fraction, double constant) { return int32_t(double(float(sum) * fraction) * constant); }

}  // namespace

// The 1 added per level makes level 31 reach the full constant: 32 / 32 * 900 = 900. Values fed by
// two items add 2 and divide by 64, so both items count equally. The constants must agree with
// maxima().
OpponentUpgradesMessage OpponentUpgradesMessage::fromGearLevels(const std::array<int, 9>& item) {
    constexpr float k32 = 1.0f / 32, k64 = 1.0f / 64;
    OpponentUpgradesMessage m;
    m.firepower = scaled(item[7] + 1, k32, 900);
    m.precision = scaled(item[2] + item[5] + 2, k64, 1300);
    m.agility = scaled(item[0] + 1, k32, 700);
    m.resistance = scaled(item[8] + 1, k32, 800);
    m.armor = scaled(item[3] + item[6] + 2, k64, 1500);
    m.zoom = scaled(item[1] + 1, k32, 600);
    return m;
}

// Filled by position, so the numbers must follow the order in which the struct declares its
// fields.
OpponentUpgradesMessage OpponentUpgradesMessage::maxima() { return {900, 1300, 700, 800, 1500, 600}; }

// decode() passes these values on as received; this limits them, so a firepower of 1000 becomes
// 900 and -5 becomes 0.
OpponentUpgradesMessage OpponentUpgradesMessage::clamped() const {
    const OpponentUpgradesMessage top = maxima();
    auto limit = [](int32_t v, int32_t max) { return std::clamp(v, 0, max); };
    return {limit(firepower, top.firepower), limit(precision, top.precision), limit(agility, top.agility),
            limit(resistance, top.resistance), limit(armor, top.armor),       limit(zoom, top.zoom)};
}

MultiplayerMessage MultiplayerMessage::spawnEntering(bool ack, SpawnEnteringMessage m) {
    return {int32_t(ack ? MultiplayerMessageType::MessageTypeEnterAck : MultiplayerMessageType::MessageTypeSpawnEntering),
            m};
}
MultiplayerMessage MultiplayerMessage::shoot(std::string victimID) {
    return {int32_t(MultiplayerMessageType::MessageTypeShoot), ShootMessage{std::move(victimID)}};
}
MultiplayerMessage MultiplayerMessage::spawn(float x) {
    return {int32_t(MultiplayerMessageType::MessageTypeSpawn), SpawnMessage{x}};
}
MultiplayerMessage MultiplayerMessage::gameStatusUpdate(GameStatusUpdate m) {
    return {int32_t(MultiplayerMessageType::MessageTypeGameStatusUpdate), m};
}
// Shares its body type with zoomLevel(), so after decoding only the type number tells the two
// apart.
MultiplayerMessage MultiplayerMessage::vestChanged(int32_t level) {
    return {int32_t(MultiplayerMessageType::MessageTypeVestChanged), GearLevelMessage{level}};
}
MultiplayerMessage MultiplayerMessage::zoomLevel(int32_t level) {
    return {int32_t(MultiplayerMessageType::MessageTypeZoomLevel), GearLevelMessage{level}};
}
MultiplayerMessage MultiplayerMessage::opponentUpgrades(OpponentUpgradesMessage m) {
    return {int32_t(MultiplayerMessageType::MessageTypeOpponentUpgrades), m};
}

// Fraction 0 gives 1.15, 0.5 gives 0 and 1 gives -1.15. The input is not limited: 1.5 would give
// -2.3.
float laneXFromFraction(float fraction) { return (1 - fraction) * 2.3f - 1.15f; }

// The body held, not message.type, decides which fields are written, so the two must match, as
// they do in messages made by the factories. An empty body leaves the type word alone.
std::vector<uint8_t> encodeMultiplayerMessage(const MultiplayerMessage& message) {
    Writer w(message.type);
    if (auto* m = std::get_if<SpawnEnteringMessage>(&message.body)) {
        w.f32(m->x);
        w.i32(m->vest);
        w.i32(m->protection);
        w.i32(m->power);
    } else if (auto* m = std::get_if<ShootMessage>(&message.body)) {
        // The length goes first because the id is written without a terminator; a miss is length 0
        // and no further bytes.
        w.u32(uint32_t(m->victimID.size()));
        w.raw(m->victimID);
    } else if (auto* m = std::get_if<SpawnMessage>(&message.body)) {
        w.f32(m->x);
    } else if (auto* m = std::get_if<GameStatusUpdate>(&message.body)) {
        w.u32(m->updateId);
        w.f32(m->mirroredFraction);
        w.i32(m->movementState);
    } else if (auto* m = std::get_if<GearLevelMessage>(&message.body)) {
        w.i32(m->level);
    } else if (auto* m = std::get_if<OpponentUpgradesMessage>(&message.body)) {
        // The order the receiver reads: firepower, precision, agility, resistance, armor, zoom.
        for (int32_t v : {m->firepower, m->precision, m->agility, m->resistance, m->armor, m->zoom}) w.i32(v);
    }
    return w.take();
}

std::optional<MultiplayerMessage> MultiplayerMessageDecoder::refuse(int32_t type, const char* why, size_t size) {
    // insert() reports true only for a type not yet in the set, which keeps a stream of bad
    // packets from flooding the log.
    if (logged_.insert(type).second)
        QM_LOG_WARN("duel: a message of type %d (%zu bytes) was refused: %s", type, size, why);
    return std::nullopt;
}

std::optional<MultiplayerMessage> MultiplayerMessageDecoder::decode(std::span<const uint8_t> packet) {
    // No type can be read yet, so -1 stands in for it in the log and in the set of logged types.
    if (packet.size() < kTypeSize) return refuse(-1, "shorter than its type word", packet.size());
    const Reader r(packet);
    MultiplayerMessage m;
    m.type = r.i32(0);
    // Must come before the field reads below, which rely on it for their offsets. Longer packets
    // pass, and their extra bytes are ignored.
    if (packet.size() < layoutSize(m.type)) return refuse(m.type, "shorter than its layout", packet.size());
    auto finite = [](float v) { return std::isfinite(v); };
    switch (MultiplayerMessageType(m.type)) {
        case MultiplayerMessageType::MessageTypeSpawnEntering:
        case MultiplayerMessageType::MessageTypeEnterAck: {
            SpawnEnteringMessage body{r.f32(4), r.i32(8), r.i32(12), r.i32(16)};
            // Turns away NaN and both infinities before they can reach position arithmetic.
            if (!finite(body.x)) return refuse(m.type, "a position that is not a number", packet.size());
            m.body = body;
            break;
        }
        case MultiplayerMessageType::MessageTypeShoot: {
            const uint32_t n = r.u32(4);
            // The size is at least 8 here, so the subtraction cannot wrap, whereas n + 8 could in
            // 32 bits. A 12-byte packet may carry an id of up to 4 bytes; a length of 5 is
            // refused.
            if (n > packet.size() - 8)
                return refuse(m.type, "an id longer than the bytes that follow", packet.size());
            m.body = ShootMessage{std::string(reinterpret_cast<const char*>(packet.data() + 8), n)};
            break;
        }
        case MultiplayerMessageType::MessageTypeSpawn: {
            SpawnMessage body{r.f32(4)};
            if (!finite(body.x)) return refuse(m.type, "a position that is not a number", packet.size());
            m.body = body;
            break;
        }
        case MultiplayerMessageType::MessageTypeGameStatusUpdate: {
            GameStatusUpdate body{r.u32(4), r.f32(8), r.i32(12)};
            if (!finite(body.mirroredFraction))
                return refuse(m.type, "a lane fraction that is not a number", packet.size());
            m.body = body;
            break;
        }
        case MultiplayerMessageType::MessageTypeVestChanged:
        case MultiplayerMessageType::MessageTypeZoomLevel: m.body = GearLevelMessage{r.i32(4)}; break;
        case MultiplayerMessageType::MessageTypeOpponentUpgrades:
            m.body = OpponentUpgradesMessage{r.i32(4), r.i32(8), r.i32(12), r.i32(16), r.i32(20), r.i32(24)};
            break;
        default: break;  // the type word alone; unknown types reach the level, which ignores them
    }
    return m;
}

}  // namespace qm
