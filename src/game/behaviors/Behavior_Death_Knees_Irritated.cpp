/*
 * Plays a kneeling animation for a character killed in exactly the irritated talking pose,
 * mirrored by invX(), and hands any other pose to the default death, which then decides the
 * result.
 */
#include "game/behaviors/Behavior_Death_Knees_Irritated.h"

#include "game/behaviors/Behavior_Talking_Irritated.h"
#include "game/behaviors/SpriteAnimation.h"
#include "game/engine/Character.h"

namespace qm {
namespace {

const SpriteAnimation kKneeling{"tc_dying_knees_irritated", "tpf_dying_knees_irritated", 45};

}  // namespace

bool Behavior_Death_Knees_Irritated::drawDeathAnimation(Character& character) {
    if (!diedIn<Behavior_Talking_Irritated>(character)) return Behavior_Death::drawDeathAnimation(character);
    return drawOwnFall(character, &ImageManager::bind_dying_knees_irritated, kKneeling, invX());
}

}  // namespace qm
