#pragma once
#include "platform/Geometry.h"

namespace qm {

class Character;

// A straight segment that walkers, joggers, runners and vehicles cover at a
// speed: one step moves the character and its hit area together towards the
// destination, and the walk is over once the character is a path length away
// from the origin. Runners that are targets of the mission carry a larger hit
// area while they run.
class StraightPath {
public:
    enum class Step {
        Moved,          // one step towards the destination (check: the step may be taken)
        OnDestination,  // standing exactly on the destination: not moved (a path of length 0 never ends)
        Arrived,        // a path length or more from the origin: not moved
    };

    StraightPath() = default;
    StraightPath(float speed, Point origin, Point destination)
        : speed(speed), origin(origin), destination(destination) {}

    // |destination - origin|.
    float length() const;
    // Where the character stands on the path: Moved when a step is still to take.
    Step check(const Character& character) const;
    // One step of v units per second for dt seconds (for a path of length > 0).
    void move(Character& character, double v, double dt) const;
    // check, then the step when there is one to take.
    Step advance(Character& character, double v, double dt) const;
    // speed, times factor while the clock is still below introTime (a slow start).
    double speedWithSlowStart(double clock, double introTime, double factor) const {
        return clock < introTime ? speed * factor : speed;
    }

    // A character of the mission's kill list gets a hit area 1.5 times larger,
    // once; shrinkTarget gives it back its size when the run is over.
    void growTargetIfCriminal(Character& character);
    void shrinkTarget(Character& character);

    float speed = 0;
    Point origin;
    Point destination;
    bool hasGrown = false;
};

}  // namespace qm
