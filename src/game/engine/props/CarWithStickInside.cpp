#include "game/engine/props/CarWithStickInside.h"

#include <array>

#include "game/engine/FrameRegistry.h"
#include "game/engine/ImageManager.h"
#include "game/engine/SpriteQuads.h"

namespace qm::props {

void CarWithStickInside::draw() {
    bind(&ImageManager::bind_cafe_layers);
    drawFrame("tc_cafe_layers_03");
    // The window layer is drawn three times over so it reads opaque.
    for (int i = 0; i < 3; ++i) drawFrame("tc_cafe_layers_05");
    if (isShot_) {
        drawBlood_wall();
        bind(&ImageManager::bind_cafe_layers);
        drawFrame("tc_cafe_layers_04");
    }
    Obstacle::draw();
}

void CarWithStickInside::drawBlood_wall() {
    // Played at a fixed late time, so the splash always shows its last frame.
    constexpr double kLongAfter = 10.0;
    bind(&ImageManager::bind_hurt);
    FrameRegistry& registry = FrameRegistry::shared();
    const std::array<const FrameRecord*, 2> frames = {&registry.frame("tc_hurt_14"), &registry.frame("tc_hurt_15")};
    const TimeTable& times = registry.timeTable("tpf_hurt_blood_wall", 2);
    const Point at = {pos_.x - 0.05f, pos_.y + 0.075f};
    drawAnimationOnce(frames, times, 2, kLongAfter, at.x, at.y, sizeTimes(0.14));
}

}  // namespace qm::props
