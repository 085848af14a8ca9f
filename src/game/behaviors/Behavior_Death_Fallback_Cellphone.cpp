#include "game/behaviors/Behavior_Death_Fallback_Cellphone.h"

#include "game/behaviors/SpriteAnimation.h"
#include "game/engine/Character.h"

namespace qm {
namespace {

constexpr int32_t kStylePlain = 0;
constexpr int32_t kStyleRobberHiding = 27;
constexpr int32_t kStyleWaving = 31;

const SpriteAnimation kPhoneFall{"tc_dying_fallback_cellphone", "tpf_dying_fallback_cellphone", 24};

}  // namespace

bool Behavior_Death_Fallback_Cellphone::drawDeathAnimation(Character& character) {
    ImageManager& images = ImageManager::sharedImageManager();
    bool mirrored = false;
    switch (character.style()) {
        case kStylePlain:
            images.bind_dying_fallback_cellphone();
            mirrored = true;
            break;
        case kStyleRobberHiding: images.bind_dying_fallback_robber_hidding(); break;
        case kStyleWaving: images.bind_dying_fallback_standing_front(); break;
        default: return Behavior_Death::drawDeathAnimation(character);
    }
    const Point p = drawingPos(character);
    return kPhoneFall.drawOnce(p.x, p.y, mirrored, drawTimer(), character.size());
}

}  // namespace qm
