/*
 * Chooses between a fall of its own and the default one from the style and the pose the character
 * died in; both must match.
 */
#include "game/behaviors/Behavior_Death_Fallback_Afraid.h"

#include "game/behaviors/Behavior_Talking_Afraid.h"
#include "game/behaviors/SpriteAnimation.h"
#include "game/engine/Character.h"

namespace qm {
namespace {

constexpr int32_t kStyleBeret = 2;

const SpriteAnimation kAfraidFall{"tc_dying_fallback_afraid_beret", "tpf_dying_fallback_afraid_beret", 23};

}  // namespace

bool Behavior_Death_Fallback_Afraid::drawDeathAnimation(Character& character) {
    if (character.style() != kStyleBeret || !diedIn<Behavior_Talking_Afraid>(character))
        return Behavior_Death::drawDeathAnimation(character);
    // False instead of invX(): this sheet is drawn unmirrored whichever way the character faced.
    return drawOwnFall(character, &ImageManager::bind_dying_fallback_afraid_beret, kAfraidFall, false);
}

}  // namespace qm
