/*
 * Keeps two process-wide random streams, one shared and one for ads, each made on first use from
 * std::random_device. The shared seed is stored apart from its stream, so the stream can be
 * started again from it later. The draws all come down to next(), which uniform(), unit() and
 * range() shape.
 */
#include "core/Random.h"

#include <random>

namespace qm {
namespace {

uint64_t splitmix64(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// k must lie in 1 to 63, since a shift by 64 is undefined.
uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

uint64_t& sharedSeed() {
    static uint64_t seed = (uint64_t(std::random_device{}()) << 32) ^ std::random_device{}();
    return seed;
}

Random& sharedSlot() {
    static Random random(sharedSeed());
    return random;
}

Random& adsSlot() {
    static Random random((uint64_t(std::random_device{}()) << 32) ^ std::random_device{}());
    return random;
}

}  // namespace

// xoroshiro128+ seeded through splitmix64, so every seed (zero too) gives a good state.
Random::Random(uint64_t seed) {
    state_[0] = splitmix64(seed);
    state_[1] = splitmix64(seed);
}

Random& Random::shared() { return sharedSlot(); }

Random& Random::ads() { return adsSlot(); }

void Random::seedShared(uint64_t seed) {
    sharedSeed() = seed;
    sharedSlot() = Random(seed);
    adsSlot() = Random(seed ^ 0xA5A5A5A55A5A5A5Aull);
}

// The stored seed is left as it is, so the same salt gives the same stream until seedShared()
// changes the seed.
void Random::restartShared(uint64_t salt) {
    uint64_t mixed = salt;
    sharedSlot() = Random(sharedSeed() ^ splitmix64(mixed));
}

uint32_t Random::next() {
    uint64_t s0 = state_[0], s1 = state_[1];
    uint64_t result = s0 + s1;
    s1 ^= s0;
    state_[0] = rotl(s0, 24) ^ s1 ^ (s1 << 16);
    state_[1] = rotl(s1, 37);
    return uint32_t(result >> 32);  // the high bits are the strong ones
}

uint32_t Random::uniform(uint32_t n) {
    if (n == 0) return 0;
    // Draws below 2^32 mod n would make the low results more likely; redraw those.
    uint32_t threshold = uint32_t(-n) % n;
    // With n = 6 the threshold is 4, so draws 0 to 3 are redrawn and the rest split evenly.
    for (;;) {
        uint32_t r = next();
        if (r >= threshold) return r % n;
    }
}

double Random::unit() { return next() * (1.0 / 4294967296.0); }

int Random::range(int lo, int hi) {
    if (hi < lo) std::swap(lo, hi);
    uint64_t span = uint64_t(int64_t(hi) - int64_t(lo)) + 1;
    // The full int range spans 2^32, too large for uint32_t, but a raw draw covers it.
    uint32_t offset = span > UINT32_MAX ? next() : uniform(uint32_t(span));
    return int(int64_t(lo) + offset);
}

}  // namespace qm
