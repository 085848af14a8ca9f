/*
 * Plays a landing once and then, in a single step, leaves a used parachute in the level and ends.
 * Drawing and stepping meet in animationFinished: drawSouth sets it and a later step acts on it,
 * so without drawing the behaviour goes on. The start gives the character a new death behaviour,
 * built from the falling direction passed at set-up.
 */
#include "game/behaviors/Behavior_Parashooter_Landing.h"

#include "game/behaviors/Behavior_Death.h"
#include "game/behaviors/SpriteAnimation.h"
#include "game/engine/Character.h"
#include "game/engine/Level.h"
#include "game/engine/LevelManager.h"
#include "game/engine/props/UsedParashooter.h"

namespace qm {
namespace {

const SpriteAnimation kLanding{"tc_paraquedas_pouso", "tpf_paraquedas_pouso", 20};
constexpr float kWidthFactor = 1.8f;

// Where the body lies after falling backwards out of the landing, by the way it falls.
Point deathOffset(int32_t dyingDirection, float size) {
    if (dyingDirection == Behavior::East) return {-0.05f * size, -0.45f * size};
    if (dyingDirection == Behavior::West) return {0.4f * size, -0.45f * size};
    return {0, 0};
}

}  // namespace

std::shared_ptr<Behavior_Parashooter_Landing> Behavior_Parashooter_Landing::atDirSizeDyingAtDir(
    int32_t dir, float size, int32_t dyingDirection) {
    auto made = std::make_shared<Behavior_Parashooter_Landing>();
    made->initWithDirSizeDyingAtDir(dir, size, dyingDirection);
    return made;
}

void Behavior_Parashooter_Landing::initWithDirSizeDyingAtDir(int32_t dir, float size, int32_t dying) {
    initWithDirSize(dir, size);
    animationFinished = false;
    dyingDirection = dying;
    usedParashooter = false;
}

void Behavior_Parashooter_Landing::didStart(Character& character) {
    Behavior::didStart(character);
    auto death = std::make_shared<Behavior_Death>();
    // The offset uses the character's size at the start, not the size given at set-up: at size
    // 0.5, falling east gives (-0.025, -0.225).
    death->initWithOffsetForDeathMode(deathOffset(dyingDirection, character.size()), Behavior_Death::kModeFallback);
    death->setDir(dyingDirection);
    character.setDeathBehavior(death);
}

bool Behavior_Parashooter_Landing::applyToCharacterDtCurTime(Character& character, double, double) {
    if (!animationFinished || usedParashooter) return false;
    const Point p = character.pos();
    const float s = character.size();
    // At size 0.5 and position (1, 1) the parachute is placed at (0.7696, 0.6904) with size 0.45.
    auto parachute = Obstacle::initWithPosSize<props::UsedParashooter>({p.x - 0.4608f * s, p.y - 0.6192f * s}, 0.9f * s);
    // With no current level nothing is placed, yet the flag is set and the behaviour still ends.
    if (auto level = LevelManager::sharedLevelManager().curLevel()) level->addObstacleAtIndex(parachute, 0);
    usedParashooter = true;
    return true;
}

void Behavior_Parashooter_Landing::drawSouth(Character& character) {
    ImageManager::sharedImageManager().bind_paraquedas_pouso();
    const Point p = character.pos();
    animationFinished = kLanding.drawOnce(p.x, p.y, true, drawTimer(), kWidthFactor * character.size());
}

}  // namespace qm
