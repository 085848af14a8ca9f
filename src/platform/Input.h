#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/Geometry.h"

namespace qm {

enum class TouchPhase { Began, Moved, Ended, Cancelled };

// One finger on the screen, in window points.
struct Touch {
    int64_t id = 0;
    TouchPhase phase = TouchPhase::Began;
    Point location;
    Point previousLocation;
    double timestamp = 0;
    int tapCount = 1;
};

// Touches of one event, grouped by phase as the game receives them.
using TouchHandler = std::function<void(TouchPhase phase, const std::vector<Touch>& touches)>;

}  // namespace qm
