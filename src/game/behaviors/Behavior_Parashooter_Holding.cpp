/*
 * Lowers a parachutist along a straight line from origin to destination while looping the hanging
 * animation. Both initialisers end in the same one, which stores the line and picks a random
 * animation phase. Starting puts the character at the origin, and each step moves it until it
 * lands or its duration elapses.
 */
#include "game/behaviors/Behavior_Parashooter_Holding.h"

#include "game/behaviors/SpriteAnimation.h"
#include "game/behaviors/StraightPath.h"
#include "game/engine/Character.h"
#include "game/support/RandomHelper.h"

namespace qm {
namespace {

const SpriteAnimation kHolding{"tc_paraquedas_holding", "tpf_paraquedas_holding", 50};
// The parachute sheets are drawn wider than the person.
constexpr float kWidthFactor = 1.8f;

}  // namespace

std::shared_ptr<Behavior_Parashooter_Holding> Behavior_Parashooter_Holding::atDirSizeSpeedOriginDestination(
    int32_t dir, float size, float speed, Point origin, Point destination) {
    auto made = std::make_shared<Behavior_Parashooter_Holding>();
    made->initWithDirSizeSpeedOriginDestination(dir, size, speed, origin, destination);
    return made;
}

void Behavior_Parashooter_Holding::initWithDirSizeSpeedOriginDestination(int32_t dir, float size, float descent,
                                                                         Point from, Point to) {
    // The size is used only to work out the hit area's offset; drawing takes the character's own
    // size.
    initWithDirDTargetPosSpeedOriginDestination(dir, dPosForSize(size), descent, from, to);
}

void Behavior_Parashooter_Holding::initWithDirDTargetPosSpeedOriginDestination(int32_t dir, Point offset,
                                                                               float descent, Point from, Point to) {
    initWithDirDTargetPos(dir, offset);
    speed = descent;
    origin = from;
    destination = to;
    // Starts the loop at a random frame from the first half of the 50, so that parachutists
    // appearing together do not swing in step.
    drawPhase_ = randomPhase();
}

double Behavior_Parashooter_Holding::randomPhase() { return timePassedForFrame(RandomHelper::randomIntBetweenAnd(0, 24)); }

// Turns a frame number into seconds, the unit the draw timer runs in.
double Behavior_Parashooter_Holding::timePassedForFrame(int n) { return kHolding.timeBeforeFrame(n); }

void Behavior_Parashooter_Holding::bind(const Character&) {
    ImageManager::sharedImageManager().bind_paraquedas_holding();
}

void Behavior_Parashooter_Holding::didStart(Character& character) {
    // The character is moved to the origin, so wherever it stood before has no effect on the
    // descent.
    character.setPos(origin);
    Behavior::didStart(character);
}

bool Behavior_Parashooter_Holding::applyToCharacterDtCurTime(Character& character, double dt, double curTime) {
    if (hasElapsed(curTime)) return true;
    // The path can be rebuilt at each step because the progress lies in the character's position;
    // changes to speed or destination take effect at the next step.
    return StraightPath(speed, origin, destination).advance(character, speed, dt) == StraightPath::Step::Arrived;
}

void Behavior_Parashooter_Holding::drawSouth(Character& character) {
    bind(character);
    const Point p = character.pos();
    // Always mirrored and widened by the same 1.8 as the parachutist's death, so the figure keeps
    // its scale when shot.
    kHolding.drawLooping(p.x, p.y, true, drawTimer(), kWidthFactor * character.size());
}

}  // namespace qm
