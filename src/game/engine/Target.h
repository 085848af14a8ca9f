#pragma once
#include <memory>

#include "game/engine/Geometry.h"

namespace qm {

// The hit area of a character or a prop: one shape that it owns, and the game
// times at which its owner was hit.
class Target {
public:
    Target() = default;
    explicit Target(std::unique_ptr<Geometry> geometry) : geometry_(std::move(geometry)) {}
    static std::shared_ptr<Target> initWithRadiusAtPos(float radius, Point pos);
    static std::shared_ptr<Target> initWithWidthHeightAtPos(float width, float height, Point pos);

    // The shape's centre; (0, 0) without a shape.
    Point getPos() const { return geometry_ ? geometry_->pos() : Point{}; }
    void setPos(Point pos) {
        if (geometry_) geometry_->setPos(pos);
    }
    void incrementPosBy(float dx, float dy);

    float getHorizDim() const { return geometry_ ? geometry_->getHorizDim() : -1; }
    float getVertDim() const { return geometry_ ? geometry_->getVertDim() : -1; }
    void setHorizDim(float value) {
        if (geometry_) geometry_->setHorizDim(value);
    }
    void setVertDim(float value) {
        if (geometry_) geometry_->setVertDim(value);
    }
    void growDimBy(float factor) {
        if (geometry_) geometry_->growDimBy(factor);
    }
    bool isPresent(Point p) const { return geometry_ && geometry_->isPresent(p); }
    bool isOutOfScreen() const { return geometry_ && geometry_->isOutOfScreen(); }
    bool isOutOfScreenWithScreenWidth(float halfWidth) const {
        return geometry_ && geometry_->isOutOfScreenWithScreenWidth(halfWidth);
    }
    void draw() const {
        if (geometry_) geometry_->draw();
    }

    // Game time at which the owner was hit; -1 until then.
    double shootTime() const { return shootTime_; }
    void setShootTime(double time) { shootTime_ = time; }
    double leastShootTime() const { return leastShootTime_; }
    void setLeastShootTime(double time) { leastShootTime_ = time; }
    Geometry* geometry() const { return geometry_.get(); }
    void setGeometry(std::unique_ptr<Geometry> geometry) { geometry_ = std::move(geometry); }

private:
    std::unique_ptr<Geometry> geometry_;
    double shootTime_ = -1;
    double leastShootTime_ = 0;
};

}  // namespace qm
