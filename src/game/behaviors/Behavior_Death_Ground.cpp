#include "game/behaviors/Behavior_Death_Ground.h"

#include "game/behaviors/Behavior_Jumping_Ground.h"
#include "game/behaviors/SpriteAnimation.h"
#include "game/engine/Character.h"

namespace qm {
namespace {

// The last frame of the jump: lying on the ground.
const SpriteAnimation kLying{"tc_jumping_ground_35", "", 1};

}  // namespace

bool Behavior_Death_Ground::drawDeathAnimation(Character& character) {
    if (!diedIn<Behavior_Jumping_Ground>(character)) return Behavior_Death::drawDeathAnimation(character);
    return drawOwnFall(character, &ImageManager::bind_jumping_ground, kLying, invX());
}

}  // namespace qm
