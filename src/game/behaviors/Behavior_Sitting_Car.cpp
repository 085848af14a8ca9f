/*
 * Draws a seated passenger or the car by style, overriding draw itself so that direction plays no
 * part, while movement comes from the walking base.
 */
#include "game/behaviors/Behavior_Sitting_Car.h"

#include "game/behaviors/SpriteAnimation.h"
#include "game/engine/Character.h"

namespace qm {

void Behavior_Sitting_Car::draw(Character& character) {
    static const SpriteAnimation wavingPresident{"tc_waving_president", "tpf_waving_president", 20};
    static const SpriteAnimation car{"tc_car_01", "", 1};
    const Point p = character.pos();
    ImageManager& images = ImageManager::sharedImageManager();
    switch (character.style()) {
        case 21:
            images.bind_waving_president();
            wavingPresident.drawLooping(p.x, p.y, false, drawTimer(), character.size());
            return;
        case 22: images.bind_dying_driver(); break;
        default: images.bind_CAR_dying(); break;
    }
    // The fixed time 0 keeps the picture still; style 21 has returned earlier, so only its waving
    // frames are drawn.
    car.drawLooping(p.x, p.y, false, 0, character.size());
}

}  // namespace qm
