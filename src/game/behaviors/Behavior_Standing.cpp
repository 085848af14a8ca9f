/*
 * Draws a person standing still by looking up the style's row in a table of sheets, frames and
 * permitted directions. East and west share drawSide, south reads the same table but sends the two
 * dancer styles to drawDance, and north uses one sheet for everybody. For the waving style,
 * drawing also moves the hit area, so that area is correct only once a frame has been drawn. The
 * dance keeps its progress in the object's own fields, timed by the same draw timer as the idle
 * poses.
 */
#include "game/behaviors/Behavior_Standing.h"

#include <algorithm>
#include <vector>

#include "game/behaviors/SpriteAnimation.h"
#include "game/engine/Character.h"

namespace qm {
namespace {

using IM = ImageManager;

constexpr int32_t kStyleWaving = 31;
constexpr int32_t kStyleDancer = 18;
constexpr int32_t kStyleDancerWoman = 19;

const SpriteAnimation kStanding{"tc_standing", "tpf_standing", 40};

// The idle pose of each style: where it is drawn and whether west and south
// show the frames mirrored (east never is).
struct StandingSprite {
    std::vector<int32_t> styles;
    SheetBinder sheet;
    SpriteAnimation animation;
    // The directions this style can be drawn in; for a false one nothing is drawn and the hit area
    // is left alone. Style 24, for example, shows facing east and south but not west.
    bool east, west, south;
    // Added to the position as they stand, not scaled by the character's size, and not used facing
    // south.
    Point offsetEast, offsetWest;
    // Applies to west and south together; the waving style 31 is the one row that turns it off.
    bool mirrored = true;
};
// Built on first use and never changed afterwards, so pointers to its rows stay valid.
const std::vector<StandingSprite>& standingSprites() {
    static const std::vector<StandingSprite> table = {
        {{0, 38}, &IM::bind_standing, kStanding, true, true, true, {}, {}},
        {{15}, &IM::bind_standing, kStanding, true, true, false, {}, {}},
        {{24}, &IM::bind_standing, kStanding, true, false, true, {}, {}},
        {{13}, &IM::bind_standing_sunglasses, {"tc_standing_sunglasses", "tpf_standing_sunglasses", 40}, true, true,
         true, {}, {}},
        {{7}, &IM::bind_standing_police, kStanding, true, true, true, {}, {}},
        {{8}, &IM::bind_standing_bone, kStanding, true, true, true, {}, {}},
        {{9}, &IM::bind_standing_capacete, kStanding, true, true, true, {}, {}},
        {{27}, &IM::bind_standing_robber_hide, kStanding, false, false, true, {}, {}},
        {{6}, &IM::bind_standing_country, kStanding, true, true, false, {}, {}},
        {{1}, &IM::bind_standing_ak47, {"tc_standing_ak47", "tpf_standing_ak47", 48}, true, true, true, {}, {}},
        {{39}, &IM::bind_standing_giftGuard, {"tc_standing_ak47", "tpf_standing_ak47", 40}, true, true, true, {}, {}},
        {{14}, &IM::bind_standing_woman, {"tc_standing_woman", "tpf_standing_woman", 47}, true, true, false, {}, {}},
        {{17}, &IM::bind_standing_woman_psicose, {"tc_woman_psicose", "tpf_woman_psicose", 19}, true, true, false,
         {-0.04f, 0}, {0.04f, 0}},
        {{23}, &IM::bind_standing_osmark, {"tc_standing_osmark", "tpf_standing_osmark", 30}, true, true, false,
         {-0.02f, 0.12f}, {-0.02f, 0.12f}},
        {{25}, &IM::bind_standing_osmark_spectator, {"tc_standing_osmark", "tpf_standing_osmark", 30}, true, true,
         false, {-0.02f, 0.12f}, {-0.02f, 0.12f}},
        {{31}, &IM::bind_standing_waving_A, {"tc_standing_waving_A", "tpf_standing_waving_A", 30}, true, true, true,
         {}, {}, false},
        {{36}, &IM::bind_walking_santaclaus, {"tc_walking_07", "", 1}, true, true, false, {}, {}},
        // The suitcase carrier has no idle sheet: he waits on a still frame of his walk.
        {{10}, &IM::bind_walking_suitcase, {"tc_walking_01", "", 1}, true, true, false, {}, {}},
        {{37}, &IM::bind_walking_grinch, {"tc_walking_01", "", 1}, true, true, false, {-0.03f, 0.05f},
         {-0.03f, 0.05f}},
    };
    return table;
}

// Callers must check for null: a style may have no row, as with the dancers' 18 and 19.
const StandingSprite* standingSpriteFor(int32_t style) {
    return rowForStyle<StandingSprite>(standingSprites(), style);
}

}  // namespace

std::shared_ptr<Behavior_Standing> Behavior_Standing::atDirSize(int32_t dir, float size) {
    auto standing = std::make_shared<Behavior_Standing>();
    standing->initWithDirSize(dir, size);
    standing->offset_target = {};
    return standing;
}

// The offset has to be set first because the pose's offsets are computed from it: dPosEast becomes
// {0.085 - 0.075, -0.025 + 0.26} = {0.01, 0.235}. It overwrites any offset_target set from
// outside, but only for the waving style.
void Behavior_Standing::followWavingHand(Character& character) {
    if (character.style() != kStyleWaving) return;
    offset_target = {0.085f, -0.025f};
    character.updateTargetPosWithDPos(dPosForSize(character.size()));
}

void Behavior_Standing::drawSide(Character& character, bool west) {
    const StandingSprite* sprite = standingSpriteFor(character.style());
    if (!sprite || !(west ? sprite->west : sprite->east)) return;
    followWavingHand(character);
    bindSheet(sprite->sheet);
    const Point p = character.pos();
    const Point offset = west ? sprite->offsetWest : sprite->offsetEast;
    sprite->animation.drawLooping(p.x + offset.x, p.y + offset.y, west && sprite->mirrored, drawTimer(),
                                  character.size());
}

void Behavior_Standing::drawEast(Character& character) { drawSide(character, false); }

void Behavior_Standing::drawWest(Character& character) { drawSide(character, true); }

void Behavior_Standing::drawSouth(Character& character) {
    const int32_t style = character.style();
    // Must come before the table lookup, which has no row for these styles and would leave the
    // dancers undrawn.
    if (style == kStyleDancer || style == kStyleDancerWoman) return drawDance(character);
    const StandingSprite* sprite = standingSpriteFor(style);
    if (!sprite || !sprite->south) return;
    followWavingHand(character);
    bindSheet(sprite->sheet);
    const Point p = character.pos();
    sprite->animation.drawLooping(p.x, p.y, sprite->mirrored, drawTimer(), character.size());
}

// Ignores the style and the table, so every character shows the common sheet from behind, and a
// waving person's hit area is not updated here.
void Behavior_Standing::drawNorth(Character& character) {
    ImageManager::sharedImageManager().bind_standing();
    const Point p = character.pos();
    kStanding.drawLooping(p.x, p.y, false, drawTimer(), character.size());
}

// Parts A and B, one-shot routines of 1.65 s each, play in turn; a part starts
// on the frame after the other's last frame.
void Behavior_Standing::drawDance(Character& character) {
    static const SpriteAnimation partA{"tc_dancingA_kaldo", "tpf_dancingA_kaldo", 45};
    static const SpriteAnimation partB{"tc_dancingB_kaldo", "tpf_dancingB_kaldo", 45};
    ImageManager& images = ImageManager::sharedImageManager();
    const bool woman = character.style() == kStyleDancerWoman;
    const Point p = character.pos();
    const float x = p.x + 0.015f, y = p.y - 0.01f;
    const double clock = drawTimer();
    if (!finished_part_A) {
        woman ? images.bind_dancingA_kaldo_woman() : images.bind_dancingA_kaldo();
        // Part A is timed from the end of part B, which is 0 at first, so the opening round runs
        // from clock 0. If its last frame is drawn at 1.66, part B counts from there and a draw at
        // 1.70 shows B at 0.04 s.
        if (partA.drawOnce(x, y, false, clock - time_part_B_finished, character.size())) {
            finished_part_A = true;
            time_part_A_finished = clock;
        }
        return;
    }
    woman ? images.bind_dancingB_kaldo_woman() : images.bind_dancingB_kaldo();
    // Rewritten on each draw of part B, so it stays true all through the next part A;
    // finished_part_A alone chooses the part to play.
    finished_part_B = partB.drawOnce(x, y, false, clock - time_part_A_finished, character.size());
    if (finished_part_B) {
        time_part_B_finished = clock;
        // Hands the next draw back to part A, timed from the clock value just stored.
        finished_part_A = false;
    }
}

}  // namespace qm
