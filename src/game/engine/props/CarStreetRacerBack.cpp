#include "game/engine/props/CarStreetRacerBack.h"

#include "game/shell/ImageManager.h"

namespace qm::props {

void CarStreetRacerBack::draw() {
    bind(&ImageManager::bind_cafe_layers_night);
    drawFrame("tc_cafe_layers_night_04");
    if (isShot_) {
        const Point hole = {pos_.x + 0.62f, pos_.y + 0.05f};
        drawFrame("tc_cafe_layers_night_02", hole, sizeTimes(0.042));
        drawFrame("tc_cafe_layers_night_07", hole, sizeTimes(0.022));
    }
    Obstacle::draw();
}

}  // namespace qm::props
