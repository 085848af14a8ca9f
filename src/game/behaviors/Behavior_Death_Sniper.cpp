/*
 * Plays one 14-frame fall mirrored by invX(), checking neither the style nor the pose the sniper
 * died in, with no default fall behind it.
 */
#include "game/behaviors/Behavior_Death_Sniper.h"

#include "game/behaviors/SpriteAnimation.h"
#include "game/engine/Character.h"

namespace qm {
namespace {

const SpriteAnimation kSniperFall{"tc_dying_fallback_sniper_beret", "tpf_dying_fallback_sniper_beret", 14};

}  // namespace

bool Behavior_Death_Sniper::drawDeathAnimation(Character& character) {
    return drawOwnFall(character, &ImageManager::bind_dying_fallback_sniper_beret, kSniperFall, invX());
}

}  // namespace qm
