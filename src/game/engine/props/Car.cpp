/*
 * Draws a car after binding the texture its frame belongs to, and moves it through setPos so that
 * the hit area follows.
 */
#include "game/engine/props/Car.h"

#include "game/engine/ImageManager.h"

namespace qm::props {

void Car::draw() {
    bind(&ImageManager::bind_cafe_layers);
    drawFrame("tc_cafe_layers_01");
    Obstacle::draw();
}

void Car::updatePositionVelXVelY(double dt, float vx, float vy) {
    setPos({float(double(pos_.x) + double(vx) * dt), float(double(pos_.y) + double(vy) * dt)});
}

}  // namespace qm::props
