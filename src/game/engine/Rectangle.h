#pragma once
#include "game/engine/Geometry.h"

namespace qm {

// An upright rectangular hit shape of full width and height centred on its
// position; the border is inside. Drawn translucent blue as a debugging aid.
class Rectangle : public Geometry {
public:
    Rectangle() = default;
    Rectangle(float width, float height, Point pos) : Geometry(pos), width_(width), height_(height) {}

    float width() const { return width_; }
    void setWidth(float width) { width_ = width; }
    float height() const { return height_; }
    void setHeight(float height) { height_ = height; }

    float getHorizDim() const override { return width_; }
    float getVertDim() const override { return height_; }
    void setHorizDim(float value) override { width_ = value; }
    void setVertDim(float value) override { height_ = value; }
    void growDimBy(float factor) override {
        width_ *= factor;
        height_ *= factor;
    }
    bool isOutOfScreen() const override;
    bool isOutOfScreenWithScreenWidth(float halfWidth) const override;
    bool isPresent(Point p) const override;
    void draw() const override;

private:
    float width_ = 0;
    float height_ = 0;
};

}  // namespace qm
