/*
 * Draws the signal light from the shared train layers, then runs the base drawing.
 */
#include "game/engine/props/TrainLight.h"

#include "game/engine/ImageManager.h"

namespace qm::props {

void TrainLight::draw() {
    bind(&ImageManager::bind_train_layers);
    drawFrame("tc_train_layers_05");
    Obstacle::draw();
}

}  // namespace qm::props
