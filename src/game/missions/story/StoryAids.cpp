/*
 * Works out the pulsing aiming dot and picks the tutorial hint for the current moment. Both aids
 * read the game time afresh on each call and keep no state, so they can be called once a frame in
 * either order. The dot is held back from players outside the easier-levels groups, while hints
 * are filtered row by row. A watched person's death ends the dot and, when the caller gives a text
 * for it, overrides the hints.
 */
#include "game/missions/story/StoryAids.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "game/engine/GameLogic.h"
#include "game/engine/Level.h"
#include "game/missions/story/StoryMissionForm.h"
#include "platform/Platform.h"

namespace qm {
namespace {

constexpr double kMarkerPeriod = 0.8;
constexpr float kMarkerLargest = 0.03f, kMarkerSmallest = 0.012f;
// Rim points of the dot, 2 degrees apart.
constexpr int kMarkerRim = 180;

}  // namespace

// A triangle wave over the time since the last whole period. At t = 10.2 twelve periods (9.6 s)
// have passed, the phase is 0.6, and the radius is 0.03 - 0.018 * 0.2 / 0.4 = 0.021. The peak
// falls at phase 0.4, the smallest dot at phase 0.
float StoryAids::markerRadiusAt(double t) {
    const float phase = float(t - kMarkerPeriod * std::trunc(t / kMarkerPeriod));
    const float r = kMarkerLargest - 0.018f * std::fabs(phase - 0.4f) / 0.4f;
    // The clamp catches float rounding at the two ends, and a negative t, whose phase is negative
    // and would give a radius below the smallest.
    return std::clamp(r, kMarkerSmallest, kMarkerLargest);
}

void StoryAids::drawAimingMarker(const Level& level, double delay, const std::shared_ptr<Character>& watched) {
    if (!StoryMissionForm::easierLevels()) return;
    const double t = GameLogic::getGameTime();
    // The comparison is strict, so at exactly `delay` there is no dot yet. A missing watched
    // person counts like a dead one here.
    if (!(t > delay) || !watched || !watched->isAlive()) return;
    Graphics* graphics = Platform::shared().graphics.get();
    if (!graphics) return;
    const float r = markerRadiusAt(t);
    const Point c = level.shotPosWithWindAndDistance(GameLogic::getPosicaoCamera());
    // The rim zigzagged from both ends (0, 1, last, 2, last but one, ...) is a
    // strip that fills the whole disc.
    std::array<float, 2 * kMarkerRim> xy;
    for (int i = 0; i < kMarkerRim; ++i) {
        // Odd i climbs from 1, even i descends from the last point: i = 0, 1, 2, 3, 4 gives k = 0,
        // 1, 179, 2, 178, and i = 179 ends at 90. The modulo matters only for i = 0, where 180
        // wraps to 0.
        const int k = (i % 2 == 1) ? (i + 1) / 2 : (kMarkerRim - i / 2) % kMarkerRim;
        const double a = double(k) * 2.0 * std::numbers::pi / kMarkerRim;
        xy[size_t(2 * i)] = c.x + r * float(std::cos(a));
        xy[size_t(2 * i + 1)] = c.y + r * float(std::sin(a));
    }
    graphics->setColor({1, 0, 0, 1});
    graphics->drawTriangleStrip(xy, {});
    graphics->setColor({1, 1, 1, 1});
}

Text StoryAids::timedHint(std::span<const StoryHint> rows, const std::shared_ptr<Character>& watched,
                          const char* whenDead) {
    // Tested before the rows, so the death text wins over a row whose window is still open.
    // Without `whenDead` the death changes nothing.
    if (whenDead && watched && !watched->isAlive()) return whenDead;
    const double t = GameLogic::getGameTime();
    for (const StoryHint& row : rows) {
        if (!row.holds(t)) continue;
        // A row kept from this player does not end the search, so a later row with an overlapping
        // window can serve the other groups. Where windows overlap, the table's order decides.
        if (row.easierOnly && !StoryMissionForm::easierLevels()) continue;
        return row.text;
    }
    return std::nullopt;
}

}  // namespace qm
