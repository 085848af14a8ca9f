/*
 * Draws up to two door pieces over the booth, each under its own independent flag.
 */
#include "game/engine/props/PhoneDoor_Superman.h"

#include "game/engine/ImageManager.h"

namespace qm::props {

void PhoneDoor_Superman::draw() {
    bind(&ImageManager::bind_superman_layers);
    // Same frame, offset and width as the left door in Phone_Superman::draw(), so the two
    // coincide; change them together.
    if (!esconderEsquerda_) drawFrame("tc_phone_Superman_04", offsetBy(-0.06, -0.048), sizeTimes(25.0 / 84));
    if (!aberta_) drawFrame("tc_phone_Superman_03", offsetBy(0.01, -0.05), sizeTimes(23.0 / 84));
    Obstacle::draw();
}

}  // namespace qm::props
