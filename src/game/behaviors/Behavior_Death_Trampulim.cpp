/*
 * Draws the trampoline and then the falling body over it, placing the body by key frames between
 * the inherited origin and destination. The end reported is that of the animation, not of the 0.72
 * s slide.
 */
#include "game/behaviors/Behavior_Death_Trampulim.h"

#include "game/behaviors/TrampolineStunt.h"
#include "game/engine/Character.h"

namespace qm {
namespace {

const SpriteAnimation kDying{"tc_trampulim_dying", "tpf_trampulim_dying", 30};

}  // namespace

bool Behavior_Death_Trampulim::drawDeathAnimation(Character& character) {
    const double t = drawTimer();
    const float size = character.size();
    const KeyFrame fall[] = {{origin, 0}, {{destination.x - 0.025f, destination.y + 0.025f}, 0.72}};
    drawTrampoline(destination, t, size);
    ImageManager::sharedImageManager().bind_trampulim_dying();
    const Point body = InterpolateKeyFrameKeyFramesCount(t, fall, 2);
    return kDying.drawOnce(body.x, body.y, true, t, size);
}

}  // namespace qm
