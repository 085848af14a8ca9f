#include "game/engine/props/Train.h"

#include <cmath>

#include "game/engine/GameLogic.h"
#include "game/engine/ImageManager.h"

namespace qm::props {
namespace {

float length(float dx, float dy) { return std::sqrt(dx * dx + dy * dy); }

}  // namespace

Train::Train(Point pos, float size, Point dPos, float w, float h, Point stop, Point destination, float speed)
    : Obstacle(pos, size, dPos, w, h), origin_(pos), stop_(stop), destination_(destination), speed_(speed) {}

std::shared_ptr<Train> Train::initWithPosSizeTargetDPosTargetWidthTargetHeightStopDestSpeed(
    Point pos, float size, Point dPos, float w, float h, Point stop, Point destination, float speed) {
    return std::make_shared<Train>(pos, size, dPos, w, h, stop, destination, speed);
}

void Train::draw() {
    bind(&ImageManager::bind_train_layers);
    drawFrame("tc_train_layers_01");
    Obstacle::draw();
}

void Train::advance(double dt, float v) {
    if (pos_.x == destination_.x && pos_.y == destination_.y) return;
    const float dx = destination_.x - origin_.x, dy = destination_.y - origin_.y;
    const float line = length(dx, dy);
    const float travelled = length(pos_.x - origin_.x, pos_.y - origin_.y);
    if (travelled < line) {
        const float step = float(double(v) * dt) / line;
        setPos({pos_.x + dx * step, pos_.y + dy * step});
    } else {
        // Past the end: onto the destination (the hit area comes along).
        setPos(destination_);
    }
}

float Train::speedFunction() {
    speed_ = kCruiseSpeed;
    return speedAtTime(GameLogic::getGameTime());
}

float Train::speedFunctionForLine() {
    speed_ = kCruiseSpeed;
    return speedForLineAtTime(GameLogic::getGameTime());
}

// Full speed until 3 s, slowing to rest by 4 s, standing until 6 s, speeding up
// again to full speed at 8 s.
float Train::speedAtTime(double t) {
    const double v = kCruiseSpeed;
    if (t < 3) return kCruiseSpeed;
    if (t < 4) return float(v - (t - 3) * v);
    if (t < 6) return 0;
    if (t < 8) return float((t - 6) * v * 0.5);
    return kCruiseSpeed;
}

// The same stop on an eight-second cycle: full speed for 2 s, slowing to rest
// by 3 s, standing until 4 s, back to full speed by 5 s.
float Train::speedForLineAtTime(double t) {
    if (!std::isfinite(t)) return kCruiseSpeed;
    const long long whole = static_cast<long long>(std::trunc(t));
    const float b = float(t - double(8 * (whole / 8)));
    const double v = kCruiseSpeed;
    if (b < 2) return kCruiseSpeed;
    if (b < 3) return float(v - (double(b) - 2) * v);
    if (b < 4) return 0;
    if (b < 5) return float(v * (double(b) - 4));
    return kCruiseSpeed;
}

}  // namespace qm::props
