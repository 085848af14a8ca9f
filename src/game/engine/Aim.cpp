/*
 * Moves, fires, animates and draws the sniper scope, and builds the scope class that belongs to a
 * weapon number. A shot passes through two timed phases: fire() stamps shootTime_, updateSizeDt()
 * swells the scope and then calls reload(), and updateAngleDt() tilts it until reloadTime_ is
 * cleared. A stamp of -1 means that the phase is not running, and done() refuses a new shot until
 * both are idle. Drawing only reads the radius and angle that the last update left behind.
 */
#include "game/engine/Aim.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "game/engine/GameLogic.h"
#include "game/engine/ImageManager.h"
#include "game/engine/Level.h"
#include "game/engine/LevelManager.h"
#include "game/engine/SpriteQuads.h"
#include "game/engine/scopes/Aim_Carbine.h"
#include "game/engine/scopes/Aim_Chapter8.h"
#include "game/engine/scopes/Aim_Chapter9.h"
#include "game/engine/scopes/Aim_FastReload.h"
#include "game/engine/scopes/Aim_Gauss.h"
#include "game/engine/scopes/Aim_Magic.h"
#include "game/engine/scopes/Aim_Massive.h"
#include "game/engine/scopes/Aim_NightVision.h"
#include "game/engine/scopes/Aim_NightVision2.h"
#include "game/engine/scopes/Aim_NightVision3.h"
#include "game/engine/scopes/Aim_Normal.h"
#include "game/engine/scopes/Aim_Psycho.h"
#include "game/engine/scopes/Aim_Rocket.h"
#include "game/engine/scopes/Aim_Silenced.h"
#include "game/engine/scopes/Aim_WindAndDistance.h"
#include "game/multiplayer/Aim_Multiplayer.h"
#include "game/records/Chapter.h"
#include "game/records/RecordsManager.h"
#include "game/support/Edition.h"
#include "game/support/SoundManager.h"
#include "game/support/Utils.h"
#include "platform/Platform.h"

namespace qm {
namespace {

using Maker = std::function<std::shared_ptr<Aim>(float, Point)>;

// Wraps the constructor of one scope class in a common signature, so that the table can hold them
// all. Scope must derive from Aim and take a radius and a position.
template <class Scope>
Maker maker() {
    return [](float radius, Point pos) { return std::make_shared<Scope>(radius, pos); };
}

// The weapons by number.
const Maker* scopeTable() {
    // The row is the weapon number, so the order matters. The limit of 15 in
    // aimForAimTypeRadiusAtPos() has to follow the size of this table.
    static const Maker table[16] = {
        maker<Aim_Normal>(),      maker<Aim_FastReload>(),   maker<Aim_WindAndDistance>(), maker<Aim_Silenced>(),
        maker<Aim_Magic>(),       maker<Aim_Psycho>(),       maker<Aim_Gauss>(),           maker<Aim_Carbine>(),
        maker<Aim_Chapter8>(),    maker<Aim_Chapter9>(),     maker<Aim_Rocket>(),          maker<Aim_NightVision>(),
        maker<Aim_NightVision2>(), maker<Aim_NightVision3>(), maker<Aim_Massive>(),        maker<Aim_Multiplayer>(),
    };
    return table;
}

// The whole texture with the scope's anchor, just left of the centre.
constexpr FrameRecord kScopeFrame = {0, 0, 0, 1, 1, 0, 1, 1, 0.4990234375f, 0.5f};

// A black w x h rectangle centred on c, turned by angle degrees about the pivot;
// untextured, and the colour back to opaque white.
void drawRotatedRectangleGL(Point c, Point pivot, float w, float h, float angle) {
    Graphics* g = Platform::shared().graphics.get();
    if (!g) return;
    // A positive angle turns the x axis towards the y axis: with the pivot at (0, 0) and 90
    // degrees, the corner (10, 0) lands on (0, 10).
    const double theta = double(angle) * M_PI / 180.0;
    const double cs = std::cos(theta), sn = std::sin(theta);
    // Left top, left bottom, right top, right bottom, with y upwards: the zigzag order a strip
    // needs to fill the rectangle.
    const float corners[8] = {c.x - w / 2, c.y + h / 2, c.x - w / 2, c.y - h / 2,
                              c.x + w / 2, c.y + h / 2, c.x + w / 2, c.y - h / 2};
    float vertices[8];
    for (int i = 0; i < 8; i += 2) {
        const double dx = double(corners[i]) - pivot.x, dy = double(corners[i + 1]) - pivot.y;
        vertices[i] = float(pivot.x + dx * cs - dy * sn);
        vertices[i + 1] = float(pivot.y + dx * sn + dy * cs);
    }
    g->setColor({0, 0, 0, 1});
    drawQuadStrip(vertices, nullptr);
    g->setColor({1, 1, 1, 1});
}

}  // namespace

Aim::Aim(float radius, Point pos) : Circle(radius, pos), tempRadius_(radius) {
    // Read once for each scope, so one that already exists keeps its reload time when the record
    // changes later.
    reloadT_ = RecordsManager::sharedRecordsManager().wonFastReload() ? 0.2 : 0.4;
}

std::shared_ptr<Aim> Aim::aimForAimTypeRadiusAtPos(int32_t type, float radius, Point pos) {
    // The cast turns a negative number into a very large one, so a single comparison catches both
    // ends: -1 and 16 both become 0, the plain scope. aimType_ then holds the corrected number,
    // not the one asked for.
    const uint32_t index = uint32_t(type) <= 15 ? uint32_t(type) : 0;
    std::shared_ptr<Aim> aim = scopeTable()[index](radius, pos);
    aim->aimType_ = int32_t(index);
    return aim;
}

namespace {
Aim::PriceLookup& priceLookup() {
    static Aim::PriceLookup lookup;
    return lookup;
}
}  // namespace

void Aim::setPriceLookup(PriceLookup lookup) { priceLookup() = std::move(lookup); }

Aim::Text Aim::priceStringForItem(const std::string& item) {
    // Calling an empty std::function would throw, so until a lookup is set there is simply no
    // price.
    if (!priceLookup()) return std::nullopt;
    const std::string prefix = Edition::isPaid() ? "quietmeridianpro.kelptide." : "quietmeridian.kelptide.";
    return priceLookup()(prefix + item);
}

std::optional<Image> Aim::imageNamed(const std::string& name) { return Utils::getImageFromName(name + ".png"); }

// ---- moving the scope -----------------------------------------------------

void Aim::translateFromTouch0TouchMaxXMaxy(Point from, Point touch0, Point touch, float maxX, float maxY) {
    const Point target{from.x + (touch.x - touch0.x), from.y + (touch.y - touch0.y)};
    // Goes half of the remaining way on each call, which smooths the finger's movement. From x = 0
    // with the target at 100, two calls give 50 and then 75.
    pos_ = {0.5f * target.x + 0.5f * pos_.x, 0.5f * target.y + 0.5f * pos_.y};
    posMaxXPosMaxY(maxX, maxY);
}

void Aim::translateWithSpeedSpeedFDtMaxXMaxy(Point speed, float speedF, double dt, float maxX, float maxY) {
    const float k = float(speedF * dt);
    pos_ = {pos_.x + speed.x * k, pos_.y + speed.y * k};
    posMaxXPosMaxY(maxX, maxY);
}

void Aim::translateWithAccelDtMaxXMaxy(Point accel, double, float maxX, float maxY) {
    pos_ = {pos_.x + accel.x, pos_.y + accel.y};
    posMaxXPosMaxY(maxX, maxY);
}

// The limits are distances to either side of 0 and must not be negative, since std::clamp needs
// its lower bound to be no greater than the upper one.
void Aim::posMaxXPosMaxY(float maxX, float maxY) {
    pos_.x = std::clamp(pos_.x, -maxX, maxX);
    pos_.y = std::clamp(pos_.y, -maxY, maxY);
}

// ---- the firing cycle -----------------------------------------------------

void Aim::playFireSound() {
    SoundManager::playSoundFileFormatInLoop(isSilenced_ ? "silenced_sniper" : "tiro_9_menor", "wav", false);
}

void Aim::reload() {
    shootTime_ = -1;
    reloadTime_ = GameLogic::getGameTime();
    SoundManager::playSoundFileFormatInLoop("loading_10_2", "wav", false);
}

bool Aim::done() const {
    // Bullets matter only in a chapter that shows how many remain; without a chapter, or in one
    // that does not show them, the scope counts as loaded.
    bool loaded = true;
    if (auto chapter = LevelManager::sharedLevelManager().curChapter(); chapter && chapter->shouldShowBulletsRemaining())
        loaded = chapter->bulletsRemaining() > 0;
    return loaded && shootTime_ < 0 && reloadTime_ < 0;
}

void Aim::fire(Point p) {
    // The time must be above 0 because updateSizeDt() takes a stamp of 0 or less as no shot: a
    // shot stamped 0 would never end, and done() would stay false.
    if (!done() || !(GameLogic::getGameTime() > 0)) return;
    // The hit is tested before the shot is added to the chapter's count below.
    if (auto level = LevelManager::sharedLevelManager().curLevel()) level->checkForDeath(p);
    shootTime_ = GameLogic::getGameTime();
    shakeTime_ = shootTime_;
    if (auto chapter = LevelManager::sharedLevelManager().curChapter()) chapter->incrementShots();
    playFireSound();
}

// The size comes first: when the swelling ends it calls reload(), and the angle step can then
// start on the reload within the same update.
void Aim::updateDt(double t, double dt) {
    updateSizeDt(t, dt);
    updateAngleDt(t, dt);
    updateShake(t);
    updateKillCircles();
}

void Aim::updateSizeDt(double t, double) {
    const bool scopeMoves = GameLogic::getGameMode() == 0;
    const float f = scopeMoves ? maxRadiusF() : maxRadiusF_sceneryMoves();
    const float period = scopeMoves ? growShrinkT() : growShrinkT_sceneryMoves();
    if (shootTime_ <= 0) return;
    const double e = t - shootTime_;
    if (e > period) {
        tempRadius_ = radius_;
        reload();
        return;
    }
    const float r = radius_;
    const float peak = f * r * 4;
    // A parabola over the period that reaches f * r halfway. With r = 100 and f = 1.5 the peak
    // factor is 600: a quarter of the way gives 112.5, halfway 150, and a tenth gives 54, which is
    // raised to 100. f must not be below 1, or the clamp's bounds would cross.
    const float c = float(e * double(peak) / double(period) * (1 - e / double(period)));
    tempRadius_ = std::clamp(c, r, f * r);
}

void Aim::updateAngleDt(double t, double) {
    if (reloadTime_ <= 0) return;
    const double e = t - reloadTime_;
    const double period = double(reloadT());
    if (e > period) {
        angle_ = 0;
        reloadTime_ = -1;
        return;
    }
    // The same curve with its top at 30 degrees: for a period of 0.4 s, 0.1 s gives 22.5 and 0.2 s
    // gives 30. A time before the stamp is held at 0.
    angle_ = std::clamp(float(e * 120 / period * (1 - e / period)), 0.0f, 30.0f);
}

// ---- drawing --------------------------------------------------------------

std::string Aim::aimTexture() { return ImageManager::sharedImageManager().aim_07(); }

void Aim::draw() {
    drawAim();
    drawSurroundingRectangles();
}

void Aim::drawAim() {
    GameLogic::bindTexture(aimTexture());
    drawWithXSizeRotated(pos_.x, pos_.y, 2 * tempRadius_, angle_);
}

void Aim::drawSurroundingRectangles() {
    const int mode = GameLogic::getGameMode();
    if (mode != 0 && mode != 1) return;
    const float d = surroundingBarsDistance(mode);
    // How far the scope has swollen. The bars move out by as much: with d = 120, a radius of 100
    // and a current radius of 150 they sit 170 from the centre. They also turn about the centre
    // with the scope.
    const float g = tempRadius_ - radius_;
    const Point c = pos_;
    drawRotatedRectangleGL({c.x + d + g, c.y}, c, 5, 7, angle_);
    drawRotatedRectangleGL({c.x - d - g, c.y}, c, 5, 7, angle_);
    drawRotatedRectangleGL({c.x, c.y + d + g}, c, 7, 5, angle_);
    drawRotatedRectangleGL({c.x, c.y - d - g}, c, 7, 5, angle_);
}

void Aim::drawWithXSizeRotated(float x, float y, float xSize, float angle) {
    // The qm:: is needed: inside the class the member of the same name hides the free function
    // that does the drawing.
    qm::drawWithXSizeRotated(kScopeFrame, x, y, xSize, angle);
}

}  // namespace qm
