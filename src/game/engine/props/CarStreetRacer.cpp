#include "game/engine/props/CarStreetRacer.h"

#include "game/shell/ImageManager.h"

namespace qm::props {

void CarStreetRacer::draw() {
    bind(&ImageManager::bind_cafe_layers_night);
    drawFrame("tc_cafe_layers_night_06");
    if (isShot_) {
        const Point hole = {pos_.x + 0.43f, pos_.y + 0.08f};
        drawFrame("tc_cafe_layers_night_02", hole, sizeTimes(0.07));
        drawFrame("tc_cafe_layers_night_07", hole, sizeTimes(0.04));
    }
    Obstacle::draw();
}

}  // namespace qm::props
