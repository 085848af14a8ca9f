/*
 * Runs a one-frame mark beside a character. didStart stamps the clock and plays the sound, each
 * step copies the facing of the character's current behaviour into dir_, and draw turns clock,
 * size and facing into opacity, width and offset. With no current behaviour, dir_ keeps its last
 * value.
 */
#include "game/behaviors/Behavior_exclamate.h"

#include <algorithm>

#include "game/behaviors/SpriteAnimation.h"
#include "game/engine/Character.h"
#include "game/engine/GameLogic.h"
#include "game/support/SoundManager.h"
#include "platform/Graphics.h"
#include "platform/Platform.h"

namespace qm {
namespace {

const SpriteAnimation kMark{"tc_exclamation_04", "", 1};

void setColorAndBlend(float alpha) {
    Graphics* graphics = Platform::shared().graphics.get();
    if (!graphics) return;
    // The sheets are premultiplied: white at this opacity scales every channel.
    graphics->setBlend(BlendMode::Premultiplied);
    graphics->setColor({alpha, alpha, alpha, alpha});
}

}  // namespace

void Behavior_exclamate::didStart(Character& character) {
    startTime_ = GameLogic::getGameTime();
    if (character.curBehavior()) dir_ = character.curBehavior()->dir();
    SoundManager::playSoundFileFormatInLoop("alerta", "wav", false);
}

bool Behavior_exclamate::applyToCharacterDtCurTime(Character& character, double, double curTime) {
    if (hasElapsed(curTime)) return true;
    if (character.curBehavior()) dir_ = character.curBehavior()->dir();
    return false;
}

// Linear growth to 0.6 of the size: for size 1, t = 0.075 gives 0.3.
float Behavior_exclamate::widthAt(double t, float size) {
    return float(0.6 * size * std::clamp(t / kGrowTime, 0.0, 1.0));
}

// The clamp holds 1 up to one second and 0 from three on; t = 2 gives 0.5.
float Behavior_exclamate::alphaAt(double t) { return float(1 - std::clamp((t - kOpaqueTime) / kFadeTime, 0.0, 1.0)); }

Point Behavior_exclamate::offsetForSize(float size) const {
    if (dir_ == West) return {0.15f * size, 0.5f * size};
    if (dir_ == East) return {-0.15f * size, 0.5f * size};
    return {};
}

void Behavior_exclamate::draw(Character& character) {
    if (!character.isAlive()) return;
    ImageManager::sharedImageManager().bind_exclamation();
    const float s = character.size();
    const Point p = character.pos(), d = offsetForSize(s);
    const double t = drawTimer();
    setColorAndBlend(alphaAt(t));
    kMark.drawOnce(p.x + d.x, p.y + d.y, invX(), t, widthAt(t, s));
    // The colour is shared drawing state: without this, sprites drawn next would keep the mark's
    // opacity.
    setColorAndBlend(1);
}

}  // namespace qm
