/*
 * Picks the running-off sheet by the character's style, draws a turn followed by a looping run,
 * and sets a slower speed for the length of the turn. Speed and picture both read drawTimer(),
 * which keeps the slow stretch in step with the turning frames. The static helpers for speed and
 * drawing take the clock as an argument, so other runs can share them.
 */
#include "game/behaviors/Behavior_Running_Desperate_Back.h"

#include <array>

#include "game/behaviors/SpriteAnimation.h"

namespace qm {
namespace {

const SpriteAnimation kRunningBack{"tc_running_desperate_back", "tpf_running_desperate_back", 21};
// Never drawn: only its period is used, as the length of the turn.
const SpriteAnimation kTurning{"tc_running_desperate_back", "tpf_running_desperate_back", 10};
constexpr int kLoopStart = 16;
constexpr int32_t kStyleCorneta = 56;

const std::array<StyleSheet, 14> kSheets{{
    {0, &ImageManager::bind_running_desperate_back},
    {1, &ImageManager::bind_running_desperate_back_ak47},
    {2, &ImageManager::bind_running_desperate_back_beret},
    {4, &ImageManager::bind_running_desperate_back_bluecap},
    {6, &ImageManager::bind_running_desperate_back_country},
    {7, &ImageManager::bind_running_desperate_back_police},
    {8, &ImageManager::bind_running_desperate_back_bone},
    {9, &ImageManager::bind_running_desperate_back_capacete},
    {10, &ImageManager::bind_running_desperate_back_suitcase},
    {11, &ImageManager::bind_running_desperate_back_suitcase_egg},
    {12, &ImageManager::bind_running_desperate_back_suitcase_xray},
    {13, &ImageManager::bind_running_desperate_back_sunglasses},
    {55, &ImageManager::bind_running_desperate_back_prato},
    {56, &ImageManager::bind_running_desperate_back_corneta},
}};

}  // namespace

double Behavior_Running_Desperate_Back::speedWhileTurning(float speed, double clock) {
    // A speed of 0.5 gives 0.1 during the turn and 0.5 from the moment the clock reaches its
    // period.
    return clock < kTurning.period() ? 0.2 * speed : speed;
}

double Behavior_Running_Desperate_Back::runSpeed(const Character&) const {
    return speedWhileTurning(path_.speed, drawTimer());
}

void Behavior_Running_Desperate_Back::bind(const Character& character) {
    bindSheet(sheetForStyle(kSheets, character.style()));
}

void Behavior_Running_Desperate_Back::drawRunningOff(float x, float y, bool flip, double clock, float width) {
    kRunningBack.drawCompound(x, y, flip, kLoopStart, clock, width);
}

void Behavior_Running_Desperate_Back::drawCharacterDir(Character& character, int32_t) {
    bind(character);
    Point p = character.pos();
    // Shifts the picture only, by the same amount at any size and in either direction.
    if (character.style() == kStyleCorneta) p.x -= 0.02f;
    drawRunningOff(p.x, p.y, dir_ == East, drawTimer(), character.size());
}

}  // namespace qm
