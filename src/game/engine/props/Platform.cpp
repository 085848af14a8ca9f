/*
 * Draws the platform from the train layers, which the train, post and signal light also use.
 */
#include "game/engine/props/Platform.h"

#include "game/engine/ImageManager.h"

namespace qm::props {

void Platform::draw() {
    bind(&ImageManager::bind_train_layers);
    drawFrame("tc_train_layers_03");
    Obstacle::draw();
}

}  // namespace qm::props
