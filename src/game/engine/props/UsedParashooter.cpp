/*
 * Draws the parachute from a texture of its own through the general tc_background frame.
 */
#include "game/engine/props/UsedParashooter.h"

#include "game/engine/ImageManager.h"

namespace qm::props {

void UsedParashooter::draw() {
    bind(&ImageManager::bind_used_parashooter);
    drawFrame("tc_background");
    Obstacle::draw();
}

}  // namespace qm::props
