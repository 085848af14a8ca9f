/*
 * Draws a phone call and keeps the hit area on the moving head by reading both from the same draw
 * timer. drawCall draws the frame, then asks dPosForSize for the head's offset and moves the main
 * target there.
 */
#include "game/behaviors/Behavior_Standing_CellPhone.h"

#include <cmath>

#include "game/behaviors/SpriteAnimation.h"
#include "game/engine/Character.h"
#include "game/engine/Target.h"

namespace qm {
namespace {

constexpr int32_t kStyleRobberHiding = 27;

const SpriteAnimation kPhoneCall{"tc_standing_cellphone", "tpf_standing_cellphone", 20};

}  // namespace

std::shared_ptr<Behavior_Standing_CellPhone> Behavior_Standing_CellPhone::atDirSize(int32_t dir, float size) {
    auto made = std::make_shared<Behavior_Standing_CellPhone>();
    made->initWithDirSize(dir, size);
    return made;
}

Point Behavior_Standing_CellPhone::dPosForSize(float size) const {
    // The head while the phone is down, raised by 2.54 s, held, and down again by 3.42 s.
    static constexpr KeyFrame kHead[] = {
        {{0.04f, 0.26f}, 0},   {{0.04f, 0.26f}, 2.44}, {{0.18f, 0.24f}, 2.54},
        {{0.18f, 0.24f}, 3.3}, {{0.04f, 0.26f}, 3.42},
    };
    constexpr double kCycle = 3.575;  // the phone animation's frame times summed
    const double clock = drawTimer();
    // Folds the clock into one cycle, since the keys cover just one: at 6.65 s the phase is 6.65 -
    // 3.575 = 3.075, when the head is at {0.18, 0.24}. A cycle length different from the
    // animation's would let the hit area drift away from the picture.
    const float phase = float(clock - kCycle * std::floor(clock / kCycle));
    const Point k = InterpolateKeyFrameKeyFramesCount(phase, kHead, 5);
    // North shares east's sign and south west's, matching how they are drawn.
    const float x = (dir_ == East || dir_ == North) ? -k.x : k.x;
    return {x * size, k.y * size};
}

void Behavior_Standing_CellPhone::drawCall(Character& character, bool mirrored) {
    ImageManager& images = ImageManager::sharedImageManager();
    if (character.style() == kStyleRobberHiding)
        images.bind_standing_robber_hide();
    else
        images.bind_standing_cellphone();
    const Point p = character.pos();
    const float s = character.size();
    kPhoneCall.drawLooping(p.x, p.y, mirrored, drawTimer(), s);
    if (const auto& target = character.mainTarget()) {
        const Point head = dPosForSize(s);
        target->setPos({p.x + head.x, p.y + head.y});
    }
}

}  // namespace qm
