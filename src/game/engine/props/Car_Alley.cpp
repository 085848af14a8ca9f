/*
 * Draws the alley's parked car from the shared alley layers, then runs the base drawing.
 */
#include "game/engine/props/Car_Alley.h"

#include "game/engine/ImageManager.h"

namespace qm::props {

void Car_Alley::draw() {
    bind(&ImageManager::bind_alley_layers);
    drawFrame("tc_alley_layers_01");
    Obstacle::draw();
}

}  // namespace qm::props
