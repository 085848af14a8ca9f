/*
 * Runs along a path with a rifle sheet or, for one style, a sheet of its own, borrowing the
 * turning speed and the drawing of Behavior_Running_Desperate_Back. The factory stores an offset
 * that shifts the picture and is also built into the hit area.
 */
#include "game/behaviors/Behavior_Running_Desperate_Back_AK47.h"

#include "game/behaviors/Behavior_Running_Desperate_Back.h"
#include "game/behaviors/SpriteAnimation.h"

namespace qm {
namespace {

// The criminal from space runs on the first twelve frames of its shooting sheet, all looping.
const SpriteAnimation kCriminalRunning{"tc_shooting_et_criminal", "tpf_shooting_et_criminal", 12};
constexpr int32_t kStyleEtCriminal = 30;
constexpr Point kCriminalOffset{0.04f, -0.02f};

}  // namespace

std::shared_ptr<Behavior_Running_Desperate_Back_AK47>
Behavior_Running_Desperate_Back_AK47::atDirSizeSpeedOriginDestinationWithOffset(int32_t dir, float size, float speed,
                                                                                Point origin, Point destination,
                                                                                Point offset) {
    auto made = atDirSizeSpeedOriginDestination(dir, size, speed, origin, destination);
    // Replaces the hit-area offset after the plain set-up: at size 0.4 with offset (0.01, 0.02),
    // east gives (0.11, 0.072) and west (-0.09, 0.0732).
    if (dir == East)
        made->dTargetPos_ = {offset.x + 0.25f * size, offset.y + 0.13f * size};
    else if (dir == West)
        made->dTargetPos_ = {offset.x - 0.25f * size, offset.y + 0.133f * size};
    else
        made->dTargetPos_ = {};
    made->offset_ = offset;
    return made;
}

double Behavior_Running_Desperate_Back_AK47::runSpeed(const Character&) const {
    // The criminal is slowed for this time too, though its frames loop from the first.
    return Behavior_Running_Desperate_Back::speedWhileTurning(path_.speed, drawTimer());
}

void Behavior_Running_Desperate_Back_AK47::drawCharacterDir(Character& character, int32_t) {
    ImageManager& images = ImageManager::sharedImageManager();
    const Point p = character.pos();
    if (character.style() == kStyleEtCriminal) {
        images.bind_running_et_criminal();
        offset_ = kCriminalOffset;  // and so it stays
        // Mirrored the opposite way to the rifle sheet below, which is flipped for east.
        kCriminalRunning.drawCompound(p.x + offset_.x, p.y + offset_.y, dir_ != East, 1, drawTimer(),
                                      character.size());
        return;
    }
    images.bind_running_desperate_back_ak47();
    Behavior_Running_Desperate_Back::drawRunningOff(p.x + offset_.x, p.y + offset_.y, dir_ == East, drawTimer(),
                                                    character.size());
}

}  // namespace qm
