/*
 * Places the hit areas of two people around the pair's position and keeps the clock of their
 * animations: timer() follows the game time until resultDidChange() stamps the first result, then
 * counts from that moment.
 */
#include "game/engine/DoubleHumanDrawer.h"

#include "game/engine/Human.h"
#include "game/engine/GameLogic.h"

namespace qm {

DoubleHumanDrawer::DoubleHumanDrawer(Point pos, float size, std::shared_ptr<Human> humanA,
                                     std::shared_ptr<Human> humanB)
    : pos_(pos), size_(size), humanA_(std::move(humanA)), humanB_(std::move(humanB)) {
    fixHumans();
}

void DoubleHumanDrawer::fixHumans() {
    const float radius = size_ * 0.073f;
    for (const auto& [human, at] : {std::pair{humanA_, posA()}, std::pair{humanB_, posB()}}) {
        if (!human) continue;
        human->updateTargetPosWithDPos(at);
        // Either person may be null, and a person without a main target gets only the new offset.
        if (human->mainTarget()) human->mainTarget()->setHorizDim(radius);
    }
}

Point DoubleHumanDrawer::posA() const {
    const Point d = dPosA();
    return {pos_.x + d.x * size_, pos_.y + d.y * size_};
}

Point DoubleHumanDrawer::posB() const {
    const Point d = dPosB();
    return {pos_.x + d.x * size_, pos_.y + d.y * size_};
}

double DoubleHumanDrawer::timer() const {
    const double now = GameLogic::getGameTime();
    return timeResultChanged_ > 0 ? now - timeResultChanged_ : now;
}

void DoubleHumanDrawer::resultDidChange() {
    // The field is -1 until the first change, so a second result does not restart the animation.
    if (timeResultChanged_ < 0) timeResultChanged_ = GameLogic::getGameTime();
}

}  // namespace qm
