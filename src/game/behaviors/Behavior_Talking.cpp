/*
 * Draws a speaker in side view from a table keyed by style, and keeps the hit area on that
 * speaker. Each update places the target first and then leaves the timing to the base class.
 * Drawing east or west goes through one shared lookup, which takes the sheet and the animation for
 * that side from the same row. A style without a row draws nothing.
 */
#include "game/behaviors/Behavior_Talking.h"

#include "game/behaviors/SpriteAnimation.h"
#include "game/engine/Character.h"

namespace qm {
namespace {

using IM = ImageManager;

constexpr int32_t kStyleBlueCap = 4;

// The talk of each style that has one; style 0 only nods once facing east.
struct TalkingSprite {
    int32_t style;
    SheetBinder sheet;
    SpriteAnimation east, west;
};
const TalkingSprite kTalkingSprites[] = {
    {0, &IM::bind_talking, {"tc_talking", "tpf_talkSingleNod", 2}, {"tc_talking", "tpf_talking", 29}},
    {6, &IM::bind_talking_country, {"tc_talking", "tpf_talking", 29}, {"tc_talking", "tpf_talking", 29}},
    {4, &IM::bind_talking_bluecap, {"tc_talking_bluecap", "tpf_talking_bluecap", 29},
     {"tc_talking_bluecap", "tpf_talking_bluecap", 29}},
    {14, &IM::bind_talking_woman, {"tc_talking_woman", "tpf_talking_woman", 47},
     {"tc_talking_woman", "tpf_talking_woman", 47}},
};

}  // namespace

std::shared_ptr<Behavior_Talking> Behavior_Talking::atDirSize(int32_t dir, float size) {
    auto talking = std::make_shared<Behavior_Talking>();
    talking->initWithDirSize(dir, size);
    return talking;
}

Point Behavior_Talking::dTargetPosForCharacter(const Character& character) const {
    if (character.style() == kStyleBlueCap) return dTargetPos_bluecap(character);
    return dPosForSize(character.size());
}

// The offset scales with size and changes sign with the facing: at size 0.5 it is {-0.08, 0.1225}
// facing west and {0.08, 0.1225} for any other direction.
Point Behavior_Talking::dTargetPos_bluecap(const Character& character) const {
    const float s = character.size();
    return {dir_ == West ? -0.16f * s : 0.16f * s, 0.245f * s};
}

void Behavior_Talking::bind(int32_t style) {
    if (style == 0) ImageManager::sharedImageManager().bind_talking();
    if (style == 6) ImageManager::sharedImageManager().bind_talking_country();
}

// The target is moved before the base call, so it is up to date even on the update whose result
// ends the behaviour.
bool Behavior_Talking::applyToCharacterDtCurTime(Character& character, double dt, double curTime) {
    character.updateTargetPosWithDPos(dTargetPosForCharacter(character));
    return Behavior::applyToCharacterDtCurTime(character, dt, curTime);
}

void Behavior_Talking::drawSide(Character& character, bool west) {
    for (const auto& sprite : kTalkingSprites) {
        if (sprite.style != character.style()) continue;
        bindSheet(sprite.sheet);
        const Point p = character.pos();
        (west ? sprite.west : sprite.east).drawLooping(p.x, p.y, invX(), drawTimer(), character.size());
        // A style is drawn from its first matching row only; a second row for it would never be
        // reached.
        return;
    }
}

void Behavior_Talking::drawEast(Character& character) { drawSide(character, false); }

void Behavior_Talking::drawWest(Character& character) { drawSide(character, true); }

}  // namespace qm
