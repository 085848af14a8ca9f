/*
 * Draws two timed light effects: a layer whose alpha rises and falls over a repeating period, and
 * a glow whose width swells and shrinks once after a shot. Both turn a time into one number and
 * then draw the bound texture. The blinking layer also changes the shared blend mode and colour,
 * so fadeTo must be followed by drawAndUnfade, or later drawing inherits the fade.
 */
#include "game/missions/events/BlinkingLayer.h"

#include <algorithm>
#include <cmath>

#include "game/engine/FrameRegistry.h"
#include "game/engine/ImageManager.h"
#include "game/engine/SpriteQuads.h"
#include "platform/Graphics.h"
#include "platform/Platform.h"

namespace qm {
namespace {

Graphics* graphics() { return Platform::shared().graphics.get(); }

}  // namespace

float BlinkWave::phaseAt(double t) const {
    // Truncation drops the whole periods: period 2 at t 5.5 leaves 1.5. The period must not be
    // zero, and a negative t gives a negative phase.
    return float(t - double(period) * std::trunc(t / double(period)));
}

double BlinkWave::alphaAtPhase(float phase) const {
    const double half = double(period) / 2;
    // The unclamped line runs from min - margin at phase 0 to max + margin at half a period;
    // clamping cuts the flat rests. With period 2, margin 0.5, min 0 and max 1, phase 0.25 gives
    // 0, 0.5 gives 0.5 and 0.75 gives 1.
    const double a = (double(margin) + max) - (2.0 * margin + max - min) * std::fabs(phase - half) / half;
    return std::clamp(a, double(min), double(max));
}

void BlinkWave::fadeTo(double alpha) {
    if (Graphics* g = graphics()) {
        g->setBlend(BlendMode::Alpha);
        g->setColor({1, 1, 1, float(alpha)});
    }
}

void BlinkWave::drawAndUnfade(Point p, float width) {
    drawWithXSize(FrameRegistry::shared().frame("tc_background"), p.x, p.y, width);
    if (Graphics* g = graphics()) {
        g->setBlend(BlendMode::Premultiplied);
        g->setColor({1, 1, 1, 1});
    }
}

void BlinkWave::draw(StoryMissionForm::TextureBinder bind, Point p, float width, double t) const {
    fadeTo(alphaAt(t));
    (ImageManager::sharedImageManager().*bind)();
    drawAndUnfade(p, width);
}

float GlowFlash::widthAt(double since, float bgSize) {
    if (!(since >= 0 && since < double(float(kDuration)))) return 0;
    // A triangle: bgSize 10 gives width 10 at 0.1 s, 20 at 0.2 s and 10 again at 0.3 s. The time
    // test above keeps it from going negative.
    return float((double(0.2f) - std::fabs(double(0.2f) - since)) / double(0.1f) * bgSize);
}

bool GlowFlash::draw(Point p, double since, float bgSize) {
    const float width = widthAt(since, bgSize);
    // Zero width covers the instant of the shot too, so false means that nothing was drawn in this
    // call.
    if (width <= 0) return false;
    ImageManager::sharedImageManager().bind_glow();
    drawWithXSize(FrameRegistry::shared().frame("tc_background"), p.x, p.y, width);
    return true;
}

}  // namespace qm
