/*
 * Draws the alley's post from the shared alley layers, then runs the base drawing.
 */
#include "game/engine/props/Post_Alley.h"

#include "game/engine/ImageManager.h"

namespace qm::props {

void Post_Alley::draw() {
    bind(&ImageManager::bind_alley_layers);
    drawFrame("tc_alley_layers_03");
    Obstacle::draw();
}

}  // namespace qm::props
