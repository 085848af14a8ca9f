/*
 * Draws a single full picture, the car or its mask as isMask_ selects, through the same frame.
 */
#include "game/engine/props/CarTarvin.h"

#include "game/engine/ImageManager.h"

namespace qm::props {

void CarTarvin::draw() {
    bind(isMask_ ? &ImageManager::bind_car_Tarvin_mask : &ImageManager::bind_car_Tarvin);
    drawFrame("tc_background");
    Obstacle::draw();
}

}  // namespace qm::props
