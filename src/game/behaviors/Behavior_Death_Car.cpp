/*
 * Moves the character along with its vehicle while the death is drawn. Each draw recomputes the
 * position from the stored start and the draw timer, so the frame rate does not alter the ride.
 * The style picks both sheet and movement: the sleigh climbs to the right, three styles roll left
 * and the rest stay put.
 */
#include "game/behaviors/Behavior_Death_Car.h"

#include "game/behaviors/SpriteAnimation.h"
#include "game/engine/Character.h"

namespace qm {
namespace {

constexpr int32_t kStyleSleigh = 37;
constexpr double kSleighVisible = 0.5;  // seconds the falling figure shows before the sleigh leaves the picture

}  // namespace

Point Behavior_Death_Car::rideOrigin(const Character& character) {
    // Taken before the first setPos and then kept; reading pos() at each draw would add the whole
    // distance again.
    if (posOriginal_.x > 90) posOriginal_ = character.pos();
    return posOriginal_;
}

void Behavior_Death_Car::updatePosition(Character& character) {
    const Point origin = rideOrigin(character);
    const double speed = character.style() == 26 ? 0.5 : 1.2;
    // After 0.5 s style 26 is 0.25 left of its start, the other cars 0.6.
    character.setPos({float(origin.x - speed * drawTimer()), origin.y});
}

void Behavior_Death_Car::updateSleighPosition(Character& character) {
    const Point origin = rideOrigin(character);
    const double t = drawTimer();
    character.setPos({float(origin.x + 0.8 * t), float(origin.y + 0.2 * t)});
}

bool Behavior_Death_Car::drawDeathAnimation(Character& character) {
    static const SpriteAnimation figure{"tc_dying_assassin", "tpf_dying_assassin", 15};
    static const SpriteAnimation car{"tc_car", "tpf_car", 18};
    ImageManager& images = ImageManager::sharedImageManager();
    const int32_t style = character.style();
    if (style == kStyleSleigh) {
        updateSleighPosition(character);
        images.bind_dying_grinch();
        // The position has already been updated, so the character flies on after the figure is
        // hidden.
        if (!(drawTimer() < kSleighVisible)) return true;
        const Point p = drawingPos(character);
        figure.drawOnce(p.x, p.y, invX(), drawTimer(), character.size());
        return false;
    }
    if (style == 21 || style == 22 || style == 26) updatePosition(character);
    if (style == 21)
        images.bind_dying_president();
    else if (style == 22)
        images.bind_dying_driver();
    else
        images.bind_CAR_dying();
    const Point p = character.pos();
    return car.drawOnce(p.x, p.y, false, drawTimer(), character.size());
}

}  // namespace qm
