/*
 * Draws the rear view from its own night frame, then calls the empty base draw.
 */
#include "game/engine/props/CarStreetRacerBack.h"

namespace qm::props {

void CarStreetRacerBack::draw() {
    drawNightRacer("tc_cafe_layers_night_04", {0.62f, 0.05f}, 0.042, 0.022);
    Obstacle::draw();
}

}  // namespace qm::props
