/*
 * Draws the side view through drawNightRacer, then calls the empty base draw.
 */
#include "game/engine/props/CarStreetRacer.h"

namespace qm::props {

void CarStreetRacer::draw() {
    drawNightRacer("tc_cafe_layers_night_06", {0.43f, 0.08f}, 0.07, 0.04);
    Obstacle::draw();
}

}  // namespace qm::props
