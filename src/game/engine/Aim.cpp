#include "game/engine/Aim.h"

#include "game/engine/GameLogic.h"
#include "game/engine/Level.h"
#include "game/engine/LevelManager.h"
#include "game/engine/SpriteQuads.h"
#include "game/shell/ImageManager.h"

namespace qm {

Aim::Aim(float radius, Point pos) : Circle(radius, pos), tempRadius_(radius) {}

std::shared_ptr<Aim> Aim::aimForAimTypeRadiusAtPos(int32_t type, float radius, Point pos) {
    auto aim = std::make_shared<Aim>(radius, pos);
    aim->aimType_ = (uint32_t(type) <= 15) ? type : 0;
    return aim;
}

void Aim::fire(Point p) {
    if (!(GameLogic::getGameTime() > 0)) return;
    if (auto level = LevelManager::sharedLevelManager().curLevel()) level->checkForDeath(p);
}

void Aim::updateDt(double, double) { tempRadius_ = radius_; }

void Aim::draw() {
    ImageManager::sharedImageManager().bind_aim_07();
    drawWithXSizeRotated(pos_.x, pos_.y, 2 * tempRadius_, angle_);
}

std::string Aim::aimTexture() { return ImageManager::sharedImageManager().aim_07(); }

}  // namespace qm
