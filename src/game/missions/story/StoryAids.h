#pragma once
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "game/engine/Character.h"

namespace qm {

class Level;
using Text = std::optional<std::string>;

// One row of a mission's timed hints: the text shown while the game time lies
// in the row's window, each bound open or closed; a row may be kept for the
// easier-levels groups (2 and 3) alone.
struct StoryHint {
    double from, to;
    const char* text;
    bool fromClosed = false;  // from ≤ t rather than from < t
    bool toClosed = false;    // t ≤ to rather than t < to
    bool easierOnly = false;
    bool holds(double t) const {
        return (fromClosed ? t >= from : t > from) && (toClosed ? t <= to : t < to);
    }
};

// The aids the easier missions give the player: the blinking red dot where a
// shot fired now would land, and the tutorial hints over game time.
class StoryAids {
public:
    // Radius of the marker at time t; it pulses between 0.012 and 0.03 with a 0.8 s period.
    static float markerRadiusAt(double t);
    // Draws the dot for the easier-levels groups once the game time exceeds
    // `delay` and while the watched person lives; nothing for anybody else.
    // The dot is one untextured red strip; the colour is white again afterwards.
    static void drawAimingMarker(const Level& level, double delay, const std::shared_ptr<Character>& watched);

    // The hint of the first row that holds the game time (the easier-only rows
    // only for those groups); `whenDead` while the watched person lies dead.
    static Text timedHint(std::span<const StoryHint> rows, const std::shared_ptr<Character>& watched = nullptr,
                          const char* whenDead = nullptr);
};

}  // namespace qm
