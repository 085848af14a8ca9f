#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace qm {

// The rules of the one-reel rocket-parts machine, apart from any screen.
// Parts: 0 body, 1 scope, 2 ammunition, 3 grip. Sectors: 0 A, 1 B, 2 C, 3 D.
namespace jackpot_rules {

using Draw = std::function<uint32_t()>;

enum Status { Ready = 0, Spinning = 1, StopPressed = 2, SlowingDown = 3, Stopped = 4 };

constexpr int kParts = 4;
const char* partName(int part);       // "BODY", "SCOPE", "AMMO", "GRIP"
const char* partPicture(int part, bool on);  // "jackpot_body_on.png" ...

// The part this spin aims at: each part not owned is equally likely.
// wonSpins is the record's count of won spins.
int chooseTarget(const std::array<bool, kParts>& owned, int wonSpins, const Draw& draw);
// The parts held by sectors A..D; the target always lies in B.
std::array<int, kParts> sectorLayout(int target);
// Whether the spin after `played` spins is a winning one.
bool winningSpin(int played, const Draw& draw);
// The sector holding reel position p (a fraction of one turn).
int sectorAt(double p);
// Where the stop search begins for the reel's phase at the stop press.
double stopSearchStart(double phase);
// The stop at or after start on an eligible sector (canGet by sector A..D);
// `previous` stays when none is met. Also gives where the slowing down begins.
struct Stop {
    double stop = -1, startStopping = -1;
};
Stop findStop(double start, const std::array<bool, kParts>& canGet, double previous);
// The reel's phase e seconds into the spin (two turns a second).
double phaseAt(double elapsed);

// The reel's motion, one frame at a time.
struct Reel {
    int status = Ready;
    double started = -1, startedStopping = -1;
    double position = 0, stop = -1, startStopping = -1;
    // Advances to time now (seconds); true when the reel has just stopped.
    bool advance(double now);
};

// The y of tiles 1..4 for reel position p, tile height h, on a tablet or not.
std::array<double, 4> tileYs(double p, double h, bool tablet);
// The remaining view's title for r parts not owned.
std::string remainingTitle(int notOwned);

}  // namespace jackpot_rules
}  // namespace qm
