/*
 * Keeps one radius behind both dimensions of the geometry, so setting or growing either one
 * resizes the whole circle.
 */
#pragma once
#include "game/engine/Geometry.h"

namespace qm {

// A round hit shape; a point on the rim is inside.
class Circle : public Geometry {
public:
    Circle() = default;
    Circle(float radius, Point pos) : Geometry(pos), radius_(radius) {}

    float radius() const { return radius_; }
    void setRadius(float radius) { radius_ = radius; }

    float getHorizDim() const override { return radius_; }
    float getVertDim() const override { return radius_; }
    void setHorizDim(float value) override { radius_ = value; }
    // The qualified call skips virtual dispatch, so a subclass that overrides setHorizDim is not
    // called from here.
    void setVertDim(float value) override { Circle::setHorizDim(value); }
    void growDimBy(float factor) override { radius_ *= factor; }
    bool isOutOfScreen() const override;
    bool isOutOfScreenWithScreenWidth(float halfWidth) const override;
    bool isPresent(Point p) const override;

protected:
    float radius_ = 0;
};

}  // namespace qm
