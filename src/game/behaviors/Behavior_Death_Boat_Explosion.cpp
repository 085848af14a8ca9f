/*
 * Plays two overlapping sequences on one draw timer: the passenger's body, which flies and then
 * splashes, and the explosion over the boat. The body is placed from the elapsed time, and the
 * moment its flight ends is stored so that the splash can run on a clock of its own. The return
 * value follows the explosion alone, not the splash.
 */
#include "game/behaviors/Behavior_Death_Boat_Explosion.h"

#include "game/behaviors/SpriteAnimation.h"
#include "game/engine/Character.h"

namespace qm {
namespace {

const SpriteAnimation kFlyingBody{"tc_dying_splashing", "tpf_dying_splashing", 20};
const SpriteAnimation kSplash{"tc_ny_splash_dying", "tpf_ny_splash_dying", 25};
const SpriteAnimation kExplosion{"tc_ny_explosion", "tpf_ny_explosion", 46};

// The body's flight: units per second west and up.
constexpr float kFlightX = -0.6f;
constexpr float kFlightY = 0.1f;

}  // namespace

void Behavior_Death_Boat_Explosion::init() {
    Behavior_Death::init();
    finished_part_A_ = false;
    timePartAFinished_ = -1;
}

bool Behavior_Death_Boat_Explosion::drawDeathAnimation(Character& character) {
    ImageManager& images = ImageManager::sharedImageManager();
    const Point p = drawingPos(character);
    const float s = character.size();
    const double t = drawTimer();
    if (!finished_part_A_) {
        images.bind_dying_splashing();
        const float x = p.x + kFlightX * float(t) + 0.2f, y = p.y + kFlightY * float(t);
        kFlyingBody.drawOnce(x, y, false, t, s / 2.5f);
        if (kFlyingBody.drawOnce(x, y, false, t, s / 2.5f)) {
            finished_part_A_ = true;
            timePartAFinished_ = t;
        }
    } else {
        images.bind_ny_splash();
        const float tA = float(timePartAFinished_);
        // With part A over at 1.1 s, the body was last drawn at x - 0.66 + 0.2 and the splash goes
        // to x - 0.66 + 0.18, slightly further west.
        kSplash.drawOnce(p.x + kFlightX * tA + 0.18f, p.y + kFlightY * tA - 0.05f, invX(), t - timePartAFinished_,
                         s / 1.5f);
    }
    images.bind_ny_explosion();
    return kExplosion.drawOnce(p.x + 0.35f, p.y + 0.2f, invX(), t, 5 * s);
}

}  // namespace qm
