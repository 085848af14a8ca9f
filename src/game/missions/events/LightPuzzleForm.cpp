/*
 * Supplies the shared setup and drawing steps of levels that switch between a night picture and a
 * green night-vision picture. The blend between the two lives in the level as its fadeout value:
 * drawNightVisionTransition moves it on, and the night masks read it. The drawing helpers change
 * global colour or blend state and set white, and where needed the premultiplied blend, again
 * before they return. Code drawn between them can therefore count on that state.
 */
#include "game/missions/events/LightPuzzleForm.h"

#include <algorithm>

#include "game/engine/Aim.h"
#include "game/engine/Character.h"
#include "game/engine/FrameRegistry.h"
#include "game/engine/GameLogic.h"
#include "game/engine/ImageManager.h"
#include "game/engine/Level.h"
#include "game/engine/SpriteQuads.h"
#include "game/records/RecordsManager.h"
#include "platform/Graphics.h"
#include "platform/Platform.h"

namespace qm {
namespace {

constexpr int kGreenMaskPasses = 3;

Graphics* graphics() { return Platform::shared().graphics.get(); }

void setBlend(BlendMode mode) {
    if (Graphics* g = graphics()) g->setBlend(mode);
}

void drawQuad(LightPuzzleForm::TextureBinder texture, Point centre, float size) {
    StoryMissionForm::drawSceneQuad(texture, centre, size);
}

}  // namespace

void LightPuzzleForm::start(Level& level) const {
    // Saving sits inside the branch, so forms without the flag leave the records untouched here.
    if (clearsChapterTag_) {
        RecordsManager& record = RecordsManager::sharedRecordsManager();
        record.setShouldShowTag12(false);
        record.save();
    }
    story_.sendFirstPlayEvent(level);
}

void LightPuzzleForm::setUpLevel(Level& level) {
    level.setWind(0);
    level.setDistance(0);
    level.setNightVisionON(false);
    // This matches night vision being off. Starting from 0 instead would make the night picture
    // fade in over the first 34 frames.
    level.setFadeout_value(1.0f);
}

float LightPuzzleForm::zoom0() { return GameLogic::getGameMode() == 1 ? 1.2f : 1.0f; }

float LightPuzzleForm::nextFade(float value, bool nightVisionOn) {
    const float goal = nightVisionOn ? 0.0f : 1.0f;
    // The clamp stops the value from overshooting and swinging around its goal: 0.02 goes to 0,
    // not -0.01. A full change takes 34 calls at 0.03 each, so its length depends on the frame
    // rate and not on elapsed time.
    if (value > goal) return std::max(goal, value - kFadeStep);
    if (value < goal) return std::min(goal, value + kFadeStep);
    return value;
}

void LightPuzzleForm::drawNightVisionTransition(Level& level, TextureBinder night, float k, float sizeFactor) {
    // Each call moves the fade, so a second call in one frame would double its speed. Night masks
    // drawn before this call would still use the previous frame's value.
    const float fade = nextFade(level.fadeout_value(), level.nightVisionON());
    level.setFadeout_value(fade);
    setColor({k, k, k, fade});
    drawQuad(night, level.bg_origin(), sizeFactor * level.bg_size());
    setColor({1, 1, 1, 1});
}

void LightPuzzleForm::drawBackgroundQuad(Level& level, TextureBinder texture, float sizeFactor) {
    drawQuad(texture, level.bg_origin(), sizeFactor * level.bg_size());
}

void LightPuzzleForm::drawNightMask(Level& level, TextureBinder texture) {
    drawNightMaskAt(level, texture, level.bg_origin(), level.bg_size());
}

void LightPuzzleForm::drawNightMaskAt(Level& level, TextureBinder texture, Point centre, float size) {
    setColor({1, 1, 1, level.fadeout_value()});
    drawQuad(texture, centre, size);
    setColor({1, 1, 1, 1});
}

void LightPuzzleForm::drawGreenMask(Level& level, TextureBinder texture) {
    drawGreenMaskAt(level, texture, level.bg_origin(), level.bg_size());
}

void LightPuzzleForm::drawGreenMaskAt(Level& level, TextureBinder texture, Point centre, float size) {
    // The switch decides here, not the fade, so green masks appear or vanish at once while the
    // night picture is still changing.
    if (!level.nightVisionON()) return;
    // Drawn over itself to glow as brightly as night vision shows a light.
    for (int i = 0; i < kGreenMaskPasses; ++i) drawQuad(texture, centre, size);
}

void LightPuzzleForm::drawAlphaBlended(TextureBinder texture, Point centre, float size, float alpha) {
    setBlend(BlendMode::Alpha);
    setColor({1, 1, 1, alpha});
    drawQuad(texture, centre, size);
    // Fixed defaults are set here, not the state found on entry, so a caller using another blend
    // or colour must set it again.
    setBlend(BlendMode::Premultiplied);
    setColor({1, 1, 1, 1});
}

void LightPuzzleForm::drawPerson(const std::shared_ptr<Character>& person, bool lit) {
    if (!person) return;
    setColor(lit ? Color{1, 1, 1, 1} : Color{0, 0, 0, 1});
    person->draw();
    setColor({1, 1, 1, 1});
}

void LightPuzzleForm::drawLamp(const std::shared_ptr<Character>& lamp) {
    if (!lamp) return;
    setColor({1, 1, 1, 1});
    lamp->draw();
}

void LightPuzzleForm::drawWindowFrame(Level& level) { drawWindowFrame(level, FrameSizes{}); }

void LightPuzzleForm::drawWindowFrame(Level& level, const FrameSizes& sizes) {
    ImageManager::sharedImageManager().bind_windowFrameNightVision();
    const Point o = level.bg_origin();
    const double s = level.bg_size();
    // Both quads share a centre slightly off the background's. At size 2 and origin (0, 0) it is
    // (-0.0086, 0.004), with default widths of 3.124 and 2.84. The black quad goes first and shows
    // 0.142 beyond the inner one on each side, while their heights are equal.
    const float x = float(double(o.x) - 0.0043 * s), y = float(double(o.y) + 0.002 * s);
    setColor({0, 0, 0, 1});
    drawRectangle2(x, y, float(sizes.outerWidth * s), float(sizes.outerHeight * s));
    setColor({1, 1, 1, 1});
    drawRectangle2(x, y, float(sizes.innerWidth * s), float(sizes.innerHeight * s));
}

void LightPuzzleForm::drawScopeAndAfter(Level& level) {
    // Without a current aim the scope is skipped, but the two level overlays are still drawn.
    if (auto aim = GameLogic::getAim()) aim->drawAtLevel();
    level.drawPlayerDeath();
    level.drawWindDistanceHelper();
}

void LightPuzzleForm::setColor(const Color& color) {
    if (Graphics* g = graphics()) g->setColor(color);
}

}  // namespace qm
