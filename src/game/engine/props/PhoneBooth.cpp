/*
 * Draws the booth from the layers it shares with the lamp post, then the base drawing.
 */
#include "game/engine/props/PhoneBooth.h"

#include "game/engine/ImageManager.h"

namespace qm::props {

void PhoneBooth::draw() {
    bind(&ImageManager::bind_phonebooth_layers);
    drawFrame("tc_phonebooth_layers_02");
    Obstacle::draw();
}

}  // namespace qm::props
