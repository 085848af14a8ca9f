/*
 * Moves a boat along a straight path at the path's speed and draws it with an animated splash over
 * it. Both factories only build the object and pass their values to a set-up method. One drawing
 * routine serves east and west, and invX() decides the mirroring.
 */
#include "game/behaviors/Behavior_Sailing.h"

#include "game/behaviors/SpriteAnimation.h"
#include "game/engine/Character.h"

namespace qm {

std::shared_ptr<Behavior_Sailing> Behavior_Sailing::atDirSizeSpeedOriginDestination(int32_t dir, float size,
                                                                                    float speed, Point origin,
                                                                                    Point destination) {
    auto sailing = std::make_shared<Behavior_Sailing>();
    sailing->initWithDirSizeSpeedOriginDestination(dir, size, speed, origin, destination);
    return sailing;
}

std::shared_ptr<Behavior_Sailing> Behavior_Sailing::atDirSizeSpeedAccelOriginDestination(
    int32_t dir, float size, float speed, float accel, Point origin, Point destination) {
    auto sailing = std::make_shared<Behavior_Sailing>();
    sailing->initWithDirSizeSpeedAccelOriginDestination(dir, size, speed, accel, origin, destination);
    return sailing;
}

bool Behavior_Sailing::applyToCharacterDtCurTime(Character& character, double dt, double curTime) {
    // Checked before moving, so the step that finds the time run out does not move the boat.
    if (hasElapsed(curTime)) return true;
    return path_.advance(character, path_.speed, dt) == StraightPath::Step::Arrived;
}

void Behavior_Sailing::drawEast(Character& character) {
    static const SpriteAnimation boat{"tc_background", "", 1};
    static const SpriteAnimation splash{"tc_ny_splash", "tpf_ny_splash", 24};
    const Point p = character.pos();
    const float size = character.size();
    ImageManager& images = ImageManager::sharedImageManager();
    images.bind_ny_boat();
    boat.drawLooping(p.x, p.y, invX(), 0, size);
    // Bound only now, after the boat is drawn, since each draw uses the sheet bound last.
    images.bind_ny_splash();
    // The splash keeps its place at the bow's side whichever way the boat goes.
    splash.drawLooping(p.x + 0.16f, p.y + 0.03f, invX(), drawTimer(), 1.6f * size);
}

}  // namespace qm
