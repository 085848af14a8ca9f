/*
 * Draws the bin from the same alley layers as the parked car and the post.
 */
#include "game/engine/props/Garbage.h"

#include "game/engine/ImageManager.h"

namespace qm::props {

void Garbage::draw() {
    bind(&ImageManager::bind_alley_layers);
    drawFrame("tc_alley_layers_02");
    Obstacle::draw();
}

}  // namespace qm::props
