/*
 * Draws the station's post from the shared train layers, then runs the base drawing.
 */
#include "game/engine/props/Post_Train.h"

#include "game/engine/ImageManager.h"

namespace qm::props {

void Post_Train::draw() {
    bind(&ImageManager::bind_train_layers);
    drawFrame("tc_train_layers_04");
    Obstacle::draw();
}

}  // namespace qm::props
