/*
 * Shows the waiting sniper, and only when facing south in style 2; other styles draw nothing.
 */
#include "game/behaviors/Behavior_Standing_Sniper.h"

#include "game/behaviors/SpriteAnimation.h"
#include "game/engine/Character.h"

namespace qm {
namespace {

constexpr int32_t kStyleBeret = 2;

const SpriteAnimation kWaiting{"tc_standing_sniper_beret", "tpf_standing_sniper_beret", 45};

}  // namespace

std::shared_ptr<Behavior_Standing_Sniper> Behavior_Standing_Sniper::atDirSize(int32_t dir, float size) {
    auto made = std::make_shared<Behavior_Standing_Sniper>();
    made->initWithDirSize(dir, size);
    return made;
}

void Behavior_Standing_Sniper::drawSouth(Character& character) {
    if (character.style() != kStyleBeret) return;
    ImageManager::sharedImageManager().bind_standing_sniper_beret();
    const Point p = character.pos();
    // Played through once rather than looped; the result is not used, so running out of frames
    // does not end the pose here.
    kWaiting.drawOnce(p.x, p.y, false, drawTimer(), character.size());
}

}  // namespace qm
