#pragma once
#include <memory>

#include "game/behaviors/Behavior.h"
#include "game/behaviors/StraightPath.h"

namespace qm {

// The common make of the behaviours that cover one straight segment from
// wherever the character stands (the panic runs, the jump to the ground, the
// fugitives and the assassin): their factories and the path they set. Self is
// the behaviour class; its pose gives the hit-area offset.
template <class Self>
class StraightRun : public Behavior {
public:
    // A segment measured from (0, 0) until a start takes the character's position.
    static std::shared_ptr<Self> atDirSizeSpeedDestination(int32_t dir, float size, float speed, Point destination) {
        auto made = std::make_shared<Self>();
        made->initWithDirSize(dir, size);
        made->path_ = StraightPath(speed, {0, 0}, destination);
        return made;
    }
    static std::shared_ptr<Self> atDirSizeSpeedOriginDestination(int32_t dir, float size, float speed, Point origin,
                                                                 Point destination) {
        auto made = atDirSizeSpeedDestination(dir, size, speed, destination);
        made->path_.origin = origin;
        return made;
    }

    float speed() const { return path_.speed; }
    Point origin() const { return path_.origin; }
    void setOrigin(Point origin) { path_.origin = origin; }
    Point destination() const { return path_.destination; }
    bool hasGrown() const { return path_.hasGrown; }

protected:
    // One step of the segment at v units per second: true once a set duration has run out or the
    // character is a segment length away from the origin (it is not put on the destination).
    bool runSegment(Character& character, double v, double dt, double curTime) {
        if (hasElapsed(curTime)) return true;
        return path_.advance(character, v, dt) == StraightPath::Step::Arrived;
    }

    StraightPath path_;
};

}  // namespace qm
