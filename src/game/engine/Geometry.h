#pragma once
#include "platform/Geometry.h"

namespace qm {

// A hit shape in scene units: the base of circles and rectangles, with a centre.
// The base itself has no extent and contains nothing.
class Geometry {
public:
    Geometry() = default;
    explicit Geometry(Point pos) : pos_(pos) {}
    virtual ~Geometry() = default;

    Point pos() const { return pos_; }
    void setPos(Point pos) { pos_ = pos; }

    // A circle's radius, a rectangle's full width and height; -1 without a shape.
    virtual float getHorizDim() const { return -1; }
    virtual float getVertDim() const { return -1; }
    virtual void setHorizDim(float) {}
    virtual void setVertDim(float) {}
    virtual void growDimBy(float) {}
    // Against the screen at zoom 1 around the origin: y within +-1, x within +-(width / height).
    virtual bool isOutOfScreen() const { return false; }
    virtual bool isOutOfScreenWithScreenWidth(float) const { return false; }
    virtual bool isPresent(Point) const { return false; }
    virtual void draw() const {}

protected:
    Point pos_;
};

}  // namespace qm
