// What the duel shows: the camera, the heads-up labels, the life bars and the texts.
#include <algorithm>
#include <array>
#include <cstdio>

#include "game/engine/GameLogic.h"
#include "game/engine/GameScreen.h"
#include "game/multiplayer/Level_Multiplayer.h"
#include "game/multiplayer/MultiplayerZoomLevelManager.h"
#include "game/records/RecordsManager.h"
#include "game/support/RandomHelper.h"
#include "game/support/Utils.h"

namespace qm {

namespace {
// How far the camera swings with the lane, of the scene's size.
constexpr float kCameraRange = 0.282f;
constexpr float kLaneSwing = 2.8f;
// A bar's height when the screen has no layout for it (headless).
constexpr float kBarHeight = 8;
}  // namespace

// ---- the camera --------------------------------------------------------------------------

float Level_Multiplayer::zoom0() {
    // Mode 1 sees the scene a tenth larger, so everything sized by dividing by zoom0() shrinks to
    // match: a factor of 2 becomes 2.2 there.
    const float zoom = MultiplayerZoomLevelManager::getMultiplayerZoom();
    return GameLogic::getGameMode() == 1 ? zoom * 1.1f : zoom;
}

// Both horizontal bounds slide by the same amount with the lane, so the camera's window keeps a
// width of 3.2 * 0.282 = 0.9024 of bg_size(). At lane position 0 it runs from -0.0564 to 0.846 of
// that size, and at 1 from -0.846 to 0.0564, the mirror image. Changing a constant in one bound
// alone breaks that symmetry.
float Level_Multiplayer::maxBoundX() {
    return (3 - kLaneSwing * playerRelativePositionX_) * kCameraRange * bg_size();
}
float Level_Multiplayer::minBoundX() {
    return (-0.2f - kLaneSwing * playerRelativePositionX_) * kCameraRange * bg_size();
}
// The vertical bounds ignore the lane and allow twice as much travel towards positive y as towards
// negative y.
float Level_Multiplayer::maxBoundY() { return 0.2f * bg_size(); }
float Level_Multiplayer::minBoundY() { return -0.1f * bg_size(); }

// ---- the heads-up labels and the texts ------------------------------------------------------

void Level_Multiplayer::loadUI() {
    // The base class goes first so that the duel's own visibility choices below are applied last.
    Level::loadUI();
    GameScreen& screen = GameLogic::gameScreen();
    screen.setHidden(HudOutlet::lb_multiKill, true);
    screen.setHidden(HudOutlet::lb_time, true);
    // A streak under 3 takes the else branch, which hides the label explicitly, so text left from
    // an earlier load does not stay on screen.
    if (streak() >= 3) {
        char text[32];
        std::snprintf(text, sizeof text, "streak: %i", streak());
        screen.setText(HudOutlet::lb_streak, text);
        screen.setHidden(HudOutlet::lb_streak, false);
    } else {
        screen.setHidden(HudOutlet::lb_streak, true);
    }
    screen.setHidden(HudOutlet::buttonMoveLeft, false);
    screen.setHidden(HudOutlet::buttonMoveRight, false);
}

Text Level_Multiplayer::tutorComment() {
    RecordsManager& record = RecordsManager::sharedRecordsManager();
    // The hints are for a player with no recorded duel: one win, draw or defeat is enough to
    // silence them.
    if (record.multiplayer_wins() + record.multiplayer_draws() + record.multiplayer_defeats() > 0) return std::nullopt;
    const double t = GameLogic::getGameTime();
    // The hints follow one another without overlap: exactly 8 s already gives the second one and
    // exactly 15 s the third. Up to and including 1 s, and from 22 s on, there is no text.
    if (t > 1 && t < 8) return "Now you can move yourself left and right using the arrow buttons.";
    if (t >= 8 && t < 15) return "You and your foe can hide behind the building.";
    if (t >= 15 && t < 22) return "Use this shelter wisely and show him who is the best sniper here.";
    return std::nullopt;
}

Text Level_Multiplayer::intel() {
    static const std::array<const char*, 4> kIntel = {
        "Shall we dance a little...",
        "I keep shooting and they keep coming... hey, this is great!",
        "No Bildo can hide from us!",
        "No stickman can know what I'm feeling.",
    };
    // The upper bound follows the array's size, so it moves along when the array grows or shrinks.
    return kIntel[size_t(RandomHelper::randomIntBetweenAnd(0, int32_t(kIntel.size()) - 1))];
}

Text Level_Multiplayer::tipForGameResult(int32_t code) {
    if (code == kResultTimeOver) return "Time is Over!";
    if (code == kResultPlayerDead) return "You dead!";
    return std::nullopt;
}

// ---- the life bars ---------------------------------------------------------------------------

Level_Multiplayer::LifeBarLayout Level_Multiplayer::lifeBarLayout(float screenWidth, bool tablet, bool fourInch) {
    LifeBarLayout layout;
    layout.unit = tablet ? 2.0f : 1.0f;
    // The tablet test comes first, so fourInch has no effect on a tablet. A plain phone screen 320
    // wide gets a unit of 1, room for 160 and a right edge at 233.6.
    layout.fraction = tablet ? 0.25f : (fourInch ? 0.4f : 0.5f);
    layout.rightEdge = (tablet ? 0.82f : 0.73f) * screenWidth;
    return layout;
}

Level_Multiplayer::LifeBarScales Level_Multiplayer::lifeBarScales(int32_t playerMax, int32_t friendMax,
                                                                  const LifeBarLayout& layout, float screenWidth) {
    // The work is done in terms of larger and smaller, and the return line maps the two scales
    // back to their owners. On a tie the player counts as the larger, and both scales come out
    // equal.
    const bool friendLarger = friendMax > playerMax;
    const float larger = float(friendLarger ? friendMax : playerMax);
    const float smaller = float(friendLarger ? playerMax : friendMax);
    const float room = layout.fraction * screenWidth;
    // A maximum of 0 never passes the test, so it is never divided by.
    const float sLarger = layout.unit * larger > room ? room / larger : 1.0f;
    // Stretches the shorter bar to at least a third of the longer one, so that a weak side stays
    // readable. With a unit of 1, room for 160 and maxima of 400 and 50, sLarger is 0.4 and the
    // factor 400 / 150 = 2.67, giving bars of 160 and about 53. Maxima of 100 and 50 stay under
    // the factor's floor of 1 and share one scale. The inner max keeps a smaller maximum of 0 from
    // being a divisor.
    const float sSmaller = sLarger * std::max(larger / (3 * std::max(smaller, 1.0f)), 1.0f);
    return friendLarger ? LifeBarScales{sSmaller, sLarger} : LifeBarScales{sLarger, sSmaller};
}

int32_t Level_Multiplayer::drawnProtectionStep(int32_t drawn, int32_t current) {
    const int32_t gap = current - drawn;
    if (gap == 0) return drawn;
    const int32_t size = gap < 0 ? -gap : gap;
    // Moves a twentieth of the gap, and at least 1, so the drawn value slows down as it closes in
    // and lands exactly on the current one without overshooting. From 100 towards 40 the first
    // step is 60 / 20 = 3, giving 97; once the gap is under 20 it goes by ones.
    const int32_t step = size >= 20 ? size / 20 : 1;
    return gap < 0 ? drawn - step : drawn + step;
}

void Level_Multiplayer::updateLifeBars() {
    // The drawn values advance once per call, whatever time has passed, so calling this twice in a
    // frame doubles the speed of the bars.
    player_currentProtectionDraw_ = drawnProtectionStep(player_currentProtectionDraw_, player_currentProtection_);
    friend_currentProtectionDraw_ = drawnProtectionStep(friend_currentProtectionDraw_, friend_currentProtection_);
    const float w = Utils::getScreenWidth();
    const LifeBarLayout layout = lifeBarLayout(w, Utils::isIPad(), Utils::isFourInchDisplay());
    const LifeBarScales scales = lifeBarScales(player_maxProtection_, friend_maxProtection_, layout, w);
    GameScreen& screen = GameLogic::gameScreen();
    auto place = [&](HudOutlet outlet, float width) {
        // The screen's own frame supplies the vertical position and the height; x and width are
        // overwritten below.
        Rect frame = screen.hudFrame(outlet).value_or(makeRect(0, 0, 0, kBarHeight));
        // A drawn protection above the maximum makes the red width negative; it is drawn as an
        // empty bar instead.
        width = std::max(width, 0.0f);
        // Bars are anchored at their right edge and grow to the left.
        frame.origin.x = layout.rightEdge - width;
        frame.size.width = width;
        screen.setHudFrame(outlet, frame);
    };
    const float pMax = float(std::max(player_maxProtection_, 0));
    const float fMax = float(std::max(friend_maxProtection_, 0));
    place(HudOutlet::lifeBarPlayerGreen, pMax * layout.unit * scales.player);
    // Green spans the whole maximum and red the part already lost, both ending at the same right
    // edge. With a maximum of 100, a drawn value of 70 and a unit and scale of 1, green is 100
    // wide and red 30.
    place(HudOutlet::lifeBarPlayerRed, (pMax - float(player_currentProtectionDraw_)) * layout.unit * scales.player);
    place(HudOutlet::lifeBarFriendGreen, fMax * layout.unit * scales.opponent);
    place(HudOutlet::lifeBarFriendRed, (fMax - float(friend_currentProtectionDraw_)) * layout.unit * scales.opponent);
}

}  // namespace qm

// ---- arena 99's scenery ------------------------------------------------------------------------

#include "game/engine/ImageManager.h"
#include "game/engine/MirroredSprites.h"
#include "game/engine/SpriteQuads.h"

namespace qm {

namespace {
const FrameRecord& frameNamed(const char* name) { return FrameRegistry::shared().frame(name); }
}  // namespace

// A rectangle of the given size centred on c, with a frame's texture coordinates.
static void drawFrameStretched(const FrameRecord& f, Point c, float w, float h) {
    // Corners in strip order: left high, left low, right high, right low. The frame's texture
    // coordinates must come in this same order, or the picture is twisted.
    const float vertices[8] = {c.x - w / 2, c.y + h / 2, c.x - w / 2, c.y - h / 2,
                               c.x + w / 2, c.y + h / 2, c.x + w / 2, c.y - h / 2};
    drawQuadStrip(vertices, f.data());
}

void Level_Multiplayer::drawBackGround() {
    GameLogic::bindTexture(ImageManager::sharedImageManager().Multiplayer_Texture());
    const float b = bg_size();
    const Point o = bg_origin();
    const Point f = getOffsetAtFriendPlane();
    // Painted from the farthest layer to the nearest, since later quads cover earlier ones. Nearer
    // layers follow more of the friend plane's offset: the sky none, the far buildings 4/29, the
    // side buildings 4/9 and the opponent's building all of it. An offset of 29 thus moves them by
    // 0, 4, about 12.9 and 29.
    drawWithXSize(frameNamed("tc_Multiplayer_Sky_01"), o.x, o.y, 3.8f * b);
    drawFrameStretched(frameNamed("tc_Multiplayer_predios_de_fundo"),
                       {o.x + 4.0f / 29 * f.x, o.y - 1.0f + 4.0f / 29 * f.y}, 6 * b, 6 * b * 0.307f);
    const FrameRecord& side = frameNamed("tc_Multiplayer_predio_lateral");
    const float sideY = o.y - 0.8f + 4.0f / 9 * f.y;
    drawWithXSize(side, o.x - 0.96f * b + 4.0f / 9 * f.x, sideY, true, 1.2f * b);
    drawWithXSize(side, o.x + 0.96f * b + 4.0f / 9 * f.x, sideY, false, 1.2f * b);
    drawWithXSize(frameNamed("tc_Multiplayer_predio_oponente"), o.x + f.x, o.y + f.y - 3.55f, 0.8f * b);
}

Point Level_Multiplayer::coverPosition() {
    const Point o = bg_origin();
    const Point f = getOffsetAtFriendPlane();
    // The cover moves with the whole friend plane and also slides against the player's lane: its
    // own x offset goes from 1.163 at lane position 0 to -1.137 at 1.
    return {o.x + f.x + 1.163f - 2.3f * playerRelativePositionX_, o.y + f.y - 3.0f};
}

void Level_Multiplayer::drawMasks() {
    // Binds the sheet again, so the cover does not depend on which texture was bound last.
    GameLogic::bindTexture(ImageManager::sharedImageManager().Multiplayer_Texture());
    const Point c = coverPosition();
    drawWithXSize(frameNamed("tc_Multiplayer_predio_escudo"), c.x, c.y, 1.15f * bg_size());
}

}  // namespace qm

// ---- the flashes and the death overlay ---------------------------------------------------------

#include "game/engine/Aim.h"
#include "platform/Platform.h"

namespace qm {

namespace {
// A whole texture over the scene at this opacity, blended by its alpha; opaque white and the
// premultiplied blend of the sheets afterwards.
void drawFlash(void (ImageManager::*bind)(), float alpha, Point at, float width) {
    Graphics* g = Platform::shared().graphics.get();
    // Leaves before any texture, colour or blend is touched, so a finished flash or a run without
    // graphics changes no drawing state.
    if (!g || alpha <= 0) return;
    (ImageManager::sharedImageManager().*bind)();
    g->setBlend(BlendMode::Alpha);
    g->setColor({1, 1, 1, alpha});
    drawWithXSize(FrameRegistry::shared().frame("tc_background"), at.x, at.y, width);
    g->setColor({1, 1, 1, 1});
    g->setBlend(BlendMode::Premultiplied);
}
}  // namespace

float Level_Multiplayer::shieldFlash() const {
    // Without an animation the flash is 0, which drawFlash skips; the clamp keeps the value usable
    // as an opacity.
    return animationsPlayerShield_ ? std::clamp(animationsPlayerShield_->getValue(), 0.0f, 1.0f) : 0.0f;
}
float Level_Multiplayer::hitFlash() const {
    return animationsPlayerWasShot_ ? std::clamp(animationsPlayerWasShot_->getValue(), 0.0f, 1.0f) : 0.0f;
}

void Level_Multiplayer::drawMiniMap() {
    const Point camera = GameLogic::getPosicaoCamera();
    float zoom = zoom0();
    // Written as a negated test so that NaN is caught along with zero and negative values before
    // the divisions below.
    if (!(zoom > 0)) zoom = 1;
    // Offset and width are divided by the zoom, so the shield flash keeps its place and size on
    // the screen: at a zoom of 2 it is 0.2 wide in the scene. The red flash is sized by the scene
    // instead and is drawn second, over the shield.
    drawFlash(&ImageManager::bind_Multiplayer_shield, shieldFlash(),
              {camera.x + Utils::getScreenRatio() * 0.8f / zoom, camera.y}, 0.4f / zoom);
    drawFlash(&ImageManager::bind_redTexture, hitFlash(), camera, 3 * bg_size());
}

void Level_Multiplayer::drawPlayerDeath() {
    if (myResult != kResultPlayerDead) return;
    const auto aim = GameLogic::getAim();
    if (!aim) return;
    const Point camera = GameLogic::getPosicaoCamera();
    Point centre;
    switch (GameLogic::getGameMode()) {
        case 1: centre = camera; break;
        case 0: {
            const float aimScale = GameLogic::getScaleFactorAim();
            // Converts the aim's position from the aim's scale to the scene's: with scales of 3
            // and 2 an aim at x = 10 lies 15 from the camera. A zero aim scale falls back to no
            // conversion.
            const float k = aimScale != 0 ? GameLogic::getScaleFactor() / aimScale : 1;
            centre = {camera.x + aim->pos().x * k, camera.y + aim->pos().y * k};
            break;
        }
        // Modes other than 0 and 1 have no centre for the overlay, so nothing is drawn.
        default: return;
    }
    float zoom = zoom0();
    if (!(zoom > 0)) zoom = 1;
    ImageManager::sharedImageManager().bind_hurt();
    FrameRegistry& registry = FrameRegistry::shared();
    const std::array<const FrameRecord*, 4> frames = {&registry.frame("tc_hurt_01"), &registry.frame("tc_hurt_02"),
                                                      &registry.frame("tc_hurt_03"), &registry.frame("tc_hurt_04")};
    const TimeTable& times = registry.timeTable("tpf_hurt_aim", 4);
    // Time is counted from the moment of the result, so the overlay starts at its first frame
    // whatever the duel's length. Its size follows the aim's radius, corrected for the zoom.
    drawAnimationOnce(frames, times, 4, GameLogic::getGameTime() - timeOfResult(), centre.x, centre.y,
                      aim->radius() * 1.7f / zoom);
}

}  // namespace qm
