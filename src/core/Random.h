#pragma once
#include <cstdint>

namespace qm {

// The game's 32-bit generator with a uniform draw (arc4random-style); seeded in tests.
class Random {
public:
    explicit Random(uint64_t seed);
    static Random& shared();
    // A stream of its own for ad and promotion choices (does an ad fill, which
    // campaign shows), so whether an ad loads never moves the game's own draws.
    // Seeded together with the shared one.
    static Random& ads();
    static void seedShared(uint64_t seed);
    // Restarts the shared stream from the run's seed and `salt`: a scene whose
    // play must repeat from the seed, whatever was drawn before it, starts here.
    static void restartShared(uint64_t salt);

    uint32_t next();                 // uniform over 32 bits
    uint32_t uniform(uint32_t n);    // uniform in [0, n), no modulo bias; 0 when n == 0
    double unit();                   // uniform in [0, 1)
    int range(int lo, int hi);       // uniform in [lo, hi] inclusive

private:
    uint64_t state_[2];
};

}  // namespace qm
