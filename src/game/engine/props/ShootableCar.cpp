/*
 * Draws a night car and, once isShot_ is set, the damage on its window.
 */
#include "game/engine/props/ShootableCar.h"

#include "game/engine/ImageManager.h"

namespace qm::props {

void ShootableCar::drawNightRacer(const char* carFrame, Point window, double holeWidth, double crackWidth) {
    bind(&ImageManager::bind_cafe_layers_night);
    drawFrame(carFrame);
    if (!isShot_) return;
    // The window offset is added to the position unscaled, while both widths scale with the car,
    // so a car of another size needs its own offset.
    const Point hole = {pos_.x + window.x, pos_.y + window.y};
    drawFrame("tc_cafe_layers_night_02", hole, sizeTimes(holeWidth));
    drawFrame("tc_cafe_layers_night_07", hole, sizeTimes(crackWidth));
}

}  // namespace qm::props
