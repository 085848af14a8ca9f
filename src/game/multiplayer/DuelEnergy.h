#pragma once

namespace qm {

// The energy a player spends on duels: a duel costs one point and a spent point
// comes back every kPeriod seconds of network time, up to kMax.
struct DuelEnergy {
    static constexpr int kMax = 10;
    static constexpr double kPeriod = 600.0;
};

}  // namespace qm
