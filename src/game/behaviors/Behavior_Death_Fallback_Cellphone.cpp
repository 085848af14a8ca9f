/*
 * Selects a sheet by style alone, whatever pose the character died in, and leaves other styles to
 * the default death.
 */
#include "game/behaviors/Behavior_Death_Fallback_Cellphone.h"

#include "game/behaviors/SpriteAnimation.h"
#include "game/engine/Character.h"

namespace qm {
namespace {

constexpr int32_t kStylePlain = 0;
constexpr int32_t kStyleRobberHiding = 27;
constexpr int32_t kStyleWaving = 31;

// One set of frames serves all three sheets below, so their images must share the same layout;
// changing the frame count here changes all three falls.
const SpriteAnimation kPhoneFall{"tc_dying_fallback_cellphone", "tpf_dying_fallback_cellphone", 24};

}  // namespace

bool Behavior_Death_Fallback_Cellphone::drawDeathAnimation(Character& character) {
    switch (character.style()) {
        case kStylePlain: return drawOwnFall(character, &ImageManager::bind_dying_fallback_cellphone, kPhoneFall, true);
        case kStyleRobberHiding:
            return drawOwnFall(character, &ImageManager::bind_dying_fallback_robber_hidding, kPhoneFall, false);
        case kStyleWaving:
            return drawOwnFall(character, &ImageManager::bind_dying_fallback_standing_front, kPhoneFall, false);
        default: return Behavior_Death::drawDeathAnimation(character);
    }
}

}  // namespace qm
