/*
 * Draws the lamp post from the phone booth layers, then runs the base drawing.
 */
#include "game/engine/props/Post.h"

#include "game/engine/ImageManager.h"

namespace qm::props {

void Post::draw() {
    bind(&ImageManager::bind_phonebooth_layers);
    drawFrame("tc_phonebooth_layers_01");
    Obstacle::draw();
}

}  // namespace qm::props
