/*
 * Scatters the shots of the rapid-fire gun and draws its scope, with a blinking warning that
 * depends on the current level and the game clock.
 */
#include "game/engine/scopes/Aim_Massive.h"

#include <cmath>

#include "game/engine/GameLogic.h"
#include "game/engine/ImageManager.h"
#include "game/engine/Level.h"
#include "game/engine/LevelManager.h"
#include "game/support/RandomHelper.h"

namespace qm {

std::optional<Image> Aim_Massive::weaponImageOffer() const { return imageNamed("popupGUN_gun1"); }

void Aim_Massive::fireAtWill(Point p) {
    // Each axis is drawn separately, so shots land in a square around p: with a range of 0.1,
    // aiming at x = 1 gives a hit between 0.9 and 1.1.
    const float s = GameLogic::getRange();
    const float dx = RandomHelper::randomFloatBetweenAnd(-s, s);
    const float dy = RandomHelper::randomFloatBetweenAnd(-s, s);
    fire({p.x + dx, p.y + dy});
}

void Aim_Massive::draw() {
    if (!GameLogic::getZoomedIn()) return;
    drawAim();
    drawSurroundingRectangles();
}

void Aim_Massive::drawAim() {
    ImageManager& images = ImageManager::sharedImageManager();
    images.bind_aim_massive();
    drawWithXSizeRotated(pos_.x, pos_.y, 2 * tempRadius_, angle_);
    auto level = LevelManager::sharedLevelManager().curLevel();
    if (!level || !level->warningSouth()) return;
    // On for 0.8 s, off for 0.8 s: even periods draw the warning, odd ones skip it.
    if (long(std::trunc(GameLogic::getGameTime() / 0.8)) % 2 != 0) return;
    images.bind_aim_massive_warning();
    // Six copies 60 degrees apart complete the circle, and they turn with the scope's own angle.
    for (int turn = 0; turn < 6; ++turn) drawWithXSizeRotated(pos_.x, pos_.y, 2 * tempRadius_, angle_ + 60.0f * turn);
}

std::string Aim_Massive::aimTexture() { return ImageManager::sharedImageManager().aim_massive(); }

}  // namespace qm
