/*
 * Computes the outcome and motion of a one-reel machine with plain arithmetic; time and random
 * draws come from the caller. Target choice and sector layout settle which part lies where, and
 * findStop turns a start position into a stop and a braking point. Reel uses those two values
 * frame by frame, so they must be set before its status becomes StopPressed. Positions are
 * fractions of one turn, which sectorAt and tileYs translate into a sector and tile heights.
 */
#include "game/screens/map/JackpotMachine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace qm::jackpot_rules {

namespace {
constexpr int kBody = 0, kScope = 1, kAmmo = 2, kGrip = 3;
constexpr int kA = 0, kB = 1, kC = 2, kD = 3;
}  // namespace

const char* partName(int part) {
    static const char* const names[kParts] = {"BODY", "SCOPE", "AMMO", "GRIP"};
    return part >= 0 && part < kParts ? names[part] : "";
}

const char* partPicture(int part, bool on) {
    static const char* const onPictures[kParts] = {"jackpot_body_on.png", "jackpot_scope_on.png",
                                                   "jackpot_amno_on.png", "jackpot_grip_on.png"};
    static const char* const offPictures[kParts] = {"jackpot_body_off.png", "jackpot_scope_off.png",
                                                    "jackpot_amno_off.png", "jackpot_grip_off.png"};
    if (part < 0 || part >= kParts) return "";
    return on ? onPictures[part] : offPictures[part];
}

// Tries the missing parts in turn, each with chance 1 in t, and lowers t after a miss so that the
// chances come out equal. With nothing owned, ammo has 1/4, body 3/4 of 1/3, grip half of the
// remaining half, and scope the last quarter. This needs wonSpins to equal the number of owned
// parts. Scope is also the answer when all are owned.
int chooseTarget(const std::array<bool, kParts>& owned, int wonSpins, const Draw& draw) {
    // A record whose won count disagrees with its parts must never divide by zero.
    uint32_t t = static_cast<uint32_t>(std::max(1, kParts - wonSpins));
    for (int part : {kAmmo, kBody}) {
        if (owned[part]) continue;
        if (draw() % t == 0) return part;
        if (t > 1) --t;
    }
    if (!owned[kGrip] && draw() % t == 0) return kGrip;
    return kScope;
}

std::array<int, kParts> sectorLayout(int target) {
    switch (target) {
    case kAmmo: return {kScope, kAmmo, kBody, kGrip};
    case kBody: return {kAmmo, kBody, kGrip, kScope};
    case kGrip: return {kBody, kGrip, kAmmo, kScope};
    default: return {kBody, kScope, kAmmo, kGrip};
    }
}

// Spins one, two and four win, three and five lose. The sixth wins on one draw value in four, the
// seventh on two in three, and later ones always. A number is drawn only for the sixth and
// seventh.
bool winningSpin(int played, const Draw& draw) {
    switch (played) {
    case 0: case 1: case 3: return true;
    case 2: case 4: return false;
    case 5: return (draw() & 3u) == 0;
    case 6: return draw() % 3u != 0;
    default: return played >= 7;
    }
}

// Sectors are a quarter turn wide but offset by 0.1, so B spans the wrap, from 0.85 through 0 to
// 0.1.
int sectorAt(double p) {
    if (p < 0.1) return kB;
    if (p < 0.35) return kC;
    if (p < 0.6) return kD;
    if (p < 0.85) return kA;
    return kB;
}

// Returns the start of the quarter turn before the one holding c: 0.6 gives 0.25, and 0.1 wraps
// round to 0.75.
double stopSearchStart(double c) {
    if (c < 0.25) return 0.75;
    if (c < 0.5) return 0;
    if (c < 0.75) return 0.25;
    return 0.5;
}

// Steps x a quarter turn past each ineligible sector until one fits. From 0.75 with only B
// eligible, A is skipped, x becomes 1.0, and the shift of 1 brings the stop back to 0; braking
// then begins at 0.5. Bounds are exclusive, but the four values from stopSearchStart all fall
// inside sectors.
Stop findStop(double x, const std::array<bool, kParts>& canGet, double previous) {
    Stop s;
    s.stop = previous;
    bool found = false;
    auto test = [&](double lo, double hi, int sector, double shift, bool advance) {
        if (found || !(x > lo && x < hi)) return;
        if (canGet[sector]) {
            s.stop = x - shift;
            found = true;
        } else if (advance) {
            x += 0.25;
        }
    };
    if (x < 0.1) {
        if (canGet[kB]) {
            s.stop = x;
            found = true;
        } else {
            x += 0.25;
        }
    }
    test(0.1, 0.35, kC, 0, true);
    test(0.35, 0.6, kD, 0, true);
    test(0.6, 0.85, kA, 0, true);
    test(0.85, 1.1, kB, 1, true);
    test(1.1, 1.35, kC, 1, true);
    test(1.35, 1.6, kD, 1, false);
    s.startStopping = s.stop - 0.5;
    if (s.startStopping < -0.1) s.startStopping += 1;
    return s;
}

double phaseAt(double e) {
    const double turns = 2 * e;
    return turns - std::trunc(turns);
}

bool Reel::advance(double now) {
    switch (status) {
    case Ready: position = 0; break;
    case Spinning: position = phaseAt(now - started); break;
    case StopPressed: {
        position = phaseAt(now - started);
        // Frames rarely land exactly on the braking point, so up to a quarter turn past it counts,
        // and the reel is set back onto it.
        const double ahead = position - startStopping;
        if (ahead > 0 && ahead < 0.25) {
            status = SlowingDown;
            position = startStopping;
            startedStopping = now;
        }
        break;
    }
    case SlowingDown: {
        const double s = startStopping;
        const double tau = now - startedStopping;
        // A position below the braking point has wrapped, so adding 1 makes the difference the
        // distance travelled. That distance enlarges the divisor below: braking starts at two
        // turns a second, matching the spin, and slows from there.
        if (position < s) position += 1;
        double next = s + tau / (0.5 * (5 * (position - s) + 1));
        if (next >= 1) next -= 1;
        position = next;
        const double past = position - stop;
        if (past > 0 && past < 0.25) {
            status = Stopped;
            position = stop;
            return true;
        }
        break;
    }
    default: position = stop; break;
    }
    return false;
}

// One turn moves the column down by four tile heights, and tiles below the wrap line reappear on
// top. On a phone with p = 0.25 and h = 100, the heights are 169, 69, -31 and -131, and the last
// two become 369 and 269.
std::array<double, 4> tileYs(double p, double h, bool tablet) {
    const double y0 = tablet ? 674 : 269;
    const double wrap = tablet ? -126 : -11;
    std::array<double, 4> y;
    y[0] = y0 - 4 * p * h;
    for (int i = 1; i < 4; ++i) y[i] = y[i - 1] - h;
    for (double& v : y)
        if (v < wrap) v += 4 * h;
    // Tile 1 sits at the highest of the four, tile 4 at the first.
    return {y[3], y[2], y[1], y[0]};
}

std::string remainingTitle(int r) {
    if (r <= 0) return "YOU'VE JUST UNLOCKED A ROCKET LAUNCHER FOR FREE!";
    if (r == 1) return "ONLY 1 PART REMAINING TO UNLOCK ROCKET LAUNCHER FOR FREE!";
    char text[96];
    std::snprintf(text, sizeof text, "ONLY %d PARTS REMAINING TO UNLOCK ROCKET LAUNCHER FOR FREE!", r);
    return text;
}

}  // namespace qm::jackpot_rules
