/*
 * Runs a character along a StraightPath and draws the looping jog at its position. Starting fixes
 * the origin and may enlarge the hit area, each step moves the character until it arrives or its
 * duration elapses, and finishing undoes the enlargement. A start therefore needs its matching
 * finish.
 */
#include "game/behaviors/Behavior_Jogging.h"

#include "game/behaviors/SpriteAnimation.h"
#include "game/engine/Character.h"

namespace qm {
namespace {

const SpriteAnimation kJogging{"tc_jogging", "tpf_jogging", 24};
constexpr int32_t kStyleWoman = 14;
// During the first stride (one cycle of the jogging animation) the jogger runs at a fifth of its speed.
constexpr double kFirstStrideSpeed = 0.2;

}  // namespace

std::shared_ptr<Behavior_Jogging> Behavior_Jogging::atDirSizeSpeedDestination(int32_t dir, float size, float speed,
                                                                               Point destination) {
    auto jogging = std::make_shared<Behavior_Jogging>();
    jogging->initWithDirSizeSpeedDestination(dir, size, speed, destination);
    return jogging;
}

std::shared_ptr<Behavior_Jogging> Behavior_Jogging::atDirSizeSpeedOriginDestination(int32_t dir, float size,
                                                                                    float speed, Point origin,
                                                                                    Point destination) {
    auto jogging = std::make_shared<Behavior_Jogging>();
    jogging->initWithDirSizeSpeedOriginDestination(dir, size, speed, origin, destination);
    return jogging;
}

void Behavior_Jogging::initWithDirSizeSpeedDestination(int32_t dir, float size, float speed, Point destination) {
    initWithDirSize(dir, size);
    // The origin is left at its default here; didStart fills it in.
    path_ = StraightPath(speed, {}, destination);
}

void Behavior_Jogging::initWithDirSizeSpeedOriginDestination(int32_t dir, float size, float speed, Point origin,
                                                             Point destination) {
    initWithDirSizeSpeedDestination(dir, size, speed, destination);
    // Holds only until the behaviour starts, when didStart replaces it with the character's
    // position.
    path_.origin = origin;
}

void Behavior_Jogging::didStart(Character& character) {
    path_.origin = character.pos();
    Behavior::didStart(character);
    path_.growTargetIfCriminal(character);
}

// Reverses the growth made in didStart, so the larger hit area does not outlast the jog.
void Behavior_Jogging::didFinish(Character& character) { path_.shrinkTarget(character); }

bool Behavior_Jogging::applyToCharacterDtCurTime(Character& character, double dt, double curTime) {
    // Checked before moving, so a jog whose duration is over takes no further step.
    if (hasElapsed(curTime)) return true;
    // A jogger of speed 0.5 moves at 0.1 during the first animation cycle. The cycle length comes
    // from kJogging, so changing its frames also changes how long the slow start lasts.
    const double v = path_.speedWithSlowStart(drawTimer(), kJogging.period(), kFirstStrideSpeed);
    return path_.advance(character, v, dt) == StraightPath::Step::Arrived;
}

void Behavior_Jogging::bind(const Character& character) {
    ImageManager& images = ImageManager::sharedImageManager();
    if (character.style() == kStyleWoman)
        images.bind_Woman_jogging();
    else
        images.bind_jogging();
}

void Behavior_Jogging::drawCharacterDir(Character& character, int32_t dir) {
    bind(character);
    const Point p = character.pos();
    // The sheet is used as it is for East and mirrored for West, so one set of frames serves both
    // directions.
    kJogging.drawLooping(p.x, p.y, dir == West, drawTimer(), character.size());
}

}  // namespace qm
