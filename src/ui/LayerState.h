#pragma once
#include "platform/Geometry.h"
#include "platform/Graphics.h"
#include "ui/AffineTransform.h"

namespace qm {

// The animatable values of a view, as the model holds them or as one frame
// shows them while animations run: the centre in the superview's coordinates,
// the bounds, a transform about the centre, alpha and the background colour.
struct LayerState {
    Point center;
    Rect bounds;
    AffineTransform transform;
    float alpha = 1;
    Color backgroundColor{0, 0, 0, 0};

    // The bounding box in the superview's coordinates.
    Rect frame() const;
    // Own coordinates to the superview's.
    AffineTransform transformToSuperview() const;
};

}  // namespace qm
