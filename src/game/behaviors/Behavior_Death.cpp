/*
 * Draws a dying character as layers around one fall animation. Set-up picks a death mode, didStart
 * takes the facing from the previous behaviour, and each draw looks up the style's sheet and
 * frames for that mode. The moment the fall ends is kept in timeDeathAnimationFinished_, which
 * releases the ground blood and serves as its clock. offset_ is shared by the body and all the
 * effects, and a style's row may overwrite it during drawing.
 */
#include "game/behaviors/Behavior_Death.h"

#include <optional>
#include <vector>

#include "game/behaviors/SpriteAnimation.h"
#include "game/engine/Character.h"
#include "game/engine/Level.h"
#include "game/engine/LevelManager.h"
#include "game/records/RecordsManager.h"
#include "game/support/RandomHelper.h"

namespace qm {
namespace {

using IM = ImageManager;

// Compared with characterType(), which is separate from the style numbers in the tables below.
constexpr int32_t kCharacterEgg = 2;
constexpr int32_t kWeaponRocket = 10;

// The last number is passed on with the two names; the drawing code takes the length of a cycle
// from period().
const SpriteAnimation kBloodGround{"tc_blood_ground", "tpf_blood_ground", 34};
const SpriteAnimation kBloodWall{"tc_hurt_blood_wall", "tpf_hurt_blood_wall", 2};
const SpriteAnimation kHeadExplosion{"tc_hurt_head_explosion", "tpf_hurt_head_explosion", 3};
const SpriteAnimation kRocketExplosion{"tc_rocket_explosion", "tpf_rocket_explosion", 24};

// One fall of a death mode: the frames, the offset the style sets, and
// whether the body is drawn mirrored whatever its direction.
struct Fall {
    // Left empty in the two fallback falls, which are used when no row matches and are not looked
    // up by style.
    std::vector<int32_t> styles;
    SpriteAnimation animation;
    // Without a value, offset_ keeps what set-up gave it. A zero point is different: style 24's
    // {0, 0} clears the set-up offset.
    std::optional<Point> offset;
    bool alwaysMirrored = false;
};

// These three are copied into the rows and fallback falls below, so they must stay defined above
// them: objects at namespace scope in one file are initialised in order.
const SpriteAnimation kAssassin15{"tc_dying_assassin", "tpf_dying_assassin", 15};
const SpriteAnimation kKnees39{"tc_dying_knees", "tpf_dying_knees", 39};
const SpriteAnimation kFallback{"tc_dying_fallback", "tpf_dying_fallback", 24};

// Holds only the styles whose knee fall differs from kOtherKneeFall. The table is built on the
// first call and reused. A style listed here with its own frames also needs its matching sheet in
// kKneeSheets, because frames and sheet are looked up separately.
const std::vector<Fall>& kneeFalls() {
    static const std::vector<Fall> table = {
        {{0}, {"tc_dying_knees", "tpf_dying_knees", 46}, {}},
        {{17}, {"tc_dying_knees_woman_psicose", "tpf_dying_knees_woman_psicose", 48}, {}},
        {{23, 25}, {"tc_dying_knees_osmark", "tpf_dying_knees_osmark", 19}, Point{-0.02f, 0.12f}},
        {{28, 29}, {"tc_et_friend", "tpf_et_friend", 16}, {}},
        {{36, 37, 55, 56}, kAssassin15, {}},
        {{38, 42}, {"tc_dying_assassin", "tpf_dying_assassin", 14}, {}},
        {{53}, kAssassin15, Point{0, 0.03f}},
        {{54}, kKnees39, Point{0.02f, 0.04f}},
    };
    return table;
}
const Fall kOtherKneeFall{{}, kKnees39, {}};

// Style 24 has a row here but none in kFallbackSheets, so it plays kFallback on the default sheet,
// mirrored in every direction.
const std::vector<Fall>& backwardFalls() {
    static const std::vector<Fall> table = {
        {{16}, {"tc_dying_fallback_psicose", "tpf_dying_fallback_psicose", 24}, {}},
        {{17}, {"tc_dying_fallback_woman_psicose", "tpf_dying_fallback_woman_psicose", 45}, Point{0.05f, 0}},
        {{18, 19}, {"tc_dying_fallback_kaldo", "tpf_dying_fallback_kaldo", 24}, Point{0.015f, -0.01f}},
        {{23}, {"tc_dying_fallback_osmark", "tpf_dying_fallback_osmark", 19}, Point{-0.02f, 0.12f}},
        {{24}, kFallback, Point{0, 0}, true},
        {{36, 37}, kAssassin15, {}},
        {{41}, {"tc_dying_coelho", "tpf_dying_coelho", 15}, Point{0, 0.04f}},
    };
    return table;
}
const Fall kOtherBackwardFall{{}, kFallback, {}};

// A style missing here gets bind_dying_knees. A style with a sheet but no row in kneeFalls, such
// as 2, plays the kKnees39 frames on its own sheet, so that sheet has to share their layout.
const StyleSheet kKneeSheets[] = {
    {2, &IM::bind_dying_knees_beret},
    {3, &IM::bind_dying_knees_biker},
    {4, &IM::bind_dying_knees_police},
    {7, &IM::bind_dying_knees_police},
    {5, &IM::bind_dying_knees_cap},
    {6, &IM::bind_dying_knees_country},
    {8, &IM::bind_dying_knees_bone},
    {9, &IM::bind_dying_knees_capacete},
    {13, &IM::bind_dying_knees_sunglasses},
    {17, &IM::bind_dying_knees_woman_psicose},
    {23, &IM::bind_dying_knees_osmark},
    {25, &IM::bind_dying_knees_osmark_spectator},
    {28, &IM::bind_et_main},
    {29, &IM::bind_et_friend},
    {36, &IM::bind_dying_santaclaus},
    {37, &IM::bind_dying_grinch},
    {38, &IM::bind_dying_giftRobber},
    {42, &IM::bind_dying_easterRobber},
    {53, &IM::bind_dying_fallback_pickpocket},
    {54, &IM::bind_dying_knees_uncleSam},
    {55, &IM::bind_dying_knees_prato},
    {56, &IM::bind_dying_knees_corneta},
};

// Same pairing with backwardFalls: style 5 binds its own sheet and plays kFallback, while style 17
// has both its own sheet and its own frames. Unlisted styles get bind_dying_fallback.
const StyleSheet kFallbackSheets[] = {
    {1, &IM::bind_dying_fallback_ak47},
    {2, &IM::bind_dying_fallback_beret},
    {3, &IM::bind_dying_fallback_biker},
    {4, &IM::bind_dying_fallback_bluecap},
    {5, &IM::bind_dying_fallback_cap},
    {6, &IM::bind_dying_fallback_country},
    {7, &IM::bind_dying_fallback_police},
    {8, &IM::bind_dying_fallback_bone},
    {9, &IM::bind_dying_fallback_capacete},
    {10, &IM::bind_dying_fallback_suitcase},
    {11, &IM::bind_dying_fallback_suitcase},
    {12, &IM::bind_dying_fallback_suitcase},
    {13, &IM::bind_dying_fallback_sunglasses},
    {14, &IM::bind_dying_fallback_woman},
    {15, &IM::bind_bomberman_dying},
    {16, &IM::bind_dying_fallback_psicose},
    {17, &IM::bind_dying_fallback_woman_psicose},
    {18, &IM::bind_dying_fallback_kaldo},
    {19, &IM::bind_dying_fallback_kaldo_woman},
    {20, &IM::bind_dying_fallback_brevan},
    {23, &IM::bind_dying_fallback_osmark},
    {27, &IM::bind_dying_fallback_robber_hidding},
    {30, &IM::bind_dying_et_criminal},
    {32, &IM::bind_dying_fallback_ak47_south},
    {33, &IM::bind_dying_fallback_ak47_southB},
    {34, &IM::bind_dying_fallback_ak47_south_green},
    {35, &IM::bind_dying_fallback_ak47_southB_green},
    {36, &IM::bind_dying_santaclaus},
    {37, &IM::bind_dying_grinch},
    {39, &IM::bind_dying_fallback_giftGuard},
    {41, &IM::bind_dying_coelho},
    {43, &IM::bind_dying_coelhoFake},
    {53, &IM::bind_dying_fallback_pickpocket},
    {57, &IM::bind_dying_fallback_tambor},
};

// With the rocket as the aim, the explosion shows when there is no current level, or when the
// level is neither a massive kill mission nor multiplayer.
bool rocketLauncherShows() {
    if (RecordsManager::sharedRecordsManager().aim() != kWeaponRocket) return false;
    auto level = LevelManager::sharedLevelManager().curLevel();
    return !level || (!level->isMassiveKillMission() && !level->isMultiplayer());
}

}  // namespace

void Behavior_Death::init() {
    Behavior::init();
    // -1 means the fall has not finished; draw tests the sign, so a finish time of 0 still counts
    // as finished.
    timeDeathAnimationFinished_ = -1;
    mode_ = randomDeath();
    shouldSpillBloodWall_ = false;
    shouldBeNightVision_ = false;
    shouldSpillBloodGround_ = true;
    timeToDisappear_ = -1;
    offset_ = {};
    posOriginal_ = {100, 0};
}

void Behavior_Death::initWithOffsetForDeathMode(Point offset, int32_t mode) {
    // init picks a random mode and clears the offset, so both arguments are stored after it.
    init();
    offset_ = offset;
    mode_ = mode;
}

int32_t Behavior_Death::randomDeath() { return RandomHelper::randomIntBetweenAnd(0, 1); }

// The base call stamps the clock and places the hit area; the facing is then copied from the
// previous behaviour as it stands, None included. This class's draw does not dispatch on dir_, so
// a death with no direction is still drawn.
void Behavior_Death::didStart(Character& character) {
    Behavior::didStart(character);
    const auto& previous = character.prevBehavior();
    dir_ = previous ? previous->dir() : East;  // none reads as east
}

const Behavior* Behavior_Death::previousBehavior(const Character& character) {
    return character.prevBehavior().get();
}

// Plays a given fall without consulting the style tables, so offset_ is used as it is. The result
// has the same meaning as that of drawDeathAnimation: true once the fall is over.
bool Behavior_Death::drawOwnFall(Character& character, SheetBinder sheet, const SpriteAnimation& fall, bool mirrored) {
    bindSheet(sheet);
    const Point p = drawingPos(character);
    return fall.drawOnce(p.x, p.y, mirrored, drawTimer(), character.size());
}

Point Behavior_Death::drawingPos(const Character& character) const {
    const Point p = character.pos();
    return {p.x + offset_.x, p.y + offset_.y};
}

void Behavior_Death::draw(Character& character) {
    // Shot at any game time, 0 included; -1 means never shot.
    const auto& target = character.mainTarget();
    // Without a main target there is no shot to show, so the body is not drawn either.
    if (!target || !(target->shootTime() >= 0)) return;
    // Later layers cover earlier ones: wall and ground blood lie behind the body, the head burst
    // and rocket explosion in front.
    if (shouldSpillBloodWall_) drawBlood_wall(character);
    if (shouldSpillBloodGround_ && timeDeathAnimationFinished_ >= 0) drawBlood_ground(character);
    // drawDeathAnimation stands first in the condition because it also draws the body; behind the
    // time check it would stop being called once the fall was over. Only the first finish is
    // recorded, so the ground blood begins on the next draw.
    if (drawDeathAnimation(character) && timeDeathAnimationFinished_ < 0) timeDeathAnimationFinished_ = drawTimer();
    drawBlood_skullCrush(character);
    if (rocketLauncherShows()) drawRocketExplosion(character);
}

// Returns true once the fall has played out. A false result from an unknown mode, or from an egg
// in fallback mode, leaves the finish time unset, so no ground blood follows.
bool Behavior_Death::drawDeathAnimation(Character& character) {
    const int32_t style = character.style();
    const Fall* fall = nullptr;
    if (mode_ == kModeKnees) {
        bindKnees(character);
        fall = rowForStyle<Fall>(kneeFalls(), style);
        if (!fall) fall = &kOtherKneeFall;
    } else if (mode_ == kModeFallback) {
        if (character.characterType() == kCharacterEgg) return false;
        bindFallback(character);
        fall = rowForStyle<Fall>(backwardFalls(), style);
        if (!fall) fall = &kOtherBackwardFall;
    } else {
        return false;
    }
    // Must come before drawingPos, which adds offset_. The new value stays, so the effects drawn
    // afterwards move with the body.
    if (fall->offset) offset_ = *fall->offset;
    const Point p = drawingPos(character);
    return fall->animation.drawOnce(p.x, p.y, fall->alwaysMirrored || invX(), drawTimer(), character.size());
}

void Behavior_Death::bindKnees(const Character& character) {
    bindSheet(sheetForStyle(kKneeSheets, character.style(), &IM::bind_dying_knees));
}

void Behavior_Death::bindFallback(const Character& character) {
    // Repeats the egg check of drawDeathAnimation, so a direct call binds nothing for an egg
    // either.
    if (character.characterType() == kCharacterEgg) return;
    bindSheet(sheetForStyle(kFallbackSheets, character.style(), &IM::bind_dying_fallback));
}

// After a knee fall the blood lies to the side the body faces, and any direction but east counts
// as left. At (0.5, 0.5) with size 1, knees give (0.66, 0.24) facing east and (0.34, 0.24)
// otherwise; other modes give (0.5, 0.25).
Point Behavior_Death::bloodGroundPos(const Character& character) const {
    const Point p = character.pos();
    const float s = character.size();
    if (mode_ != kModeKnees) return {p.x, p.y - 0.25f * s};
    return {dir_ == East ? p.x + 0.16f * s : p.x - 0.16f * s, p.y - 0.26f * s};
}

void Behavior_Death::drawBlood_ground(Character& character) {
    ImageManager& images = ImageManager::sharedImageManager();
    Point p = bloodGroundPos(character);
    // bloodGroundPos starts from the bare character position, so the body's offset is added here.
    p = {p.x + offset_.x, p.y + offset_.y};
    if (shouldBeNightVision_) {
        images.bind_blood_ground_nightvision();
    } else {
        images.bind_blood_ground();
        // These style shifts are not scaled by size and do not apply in night vision.
        if (character.style() == 43) p.y -= 0.06f;
        if (character.style() == 53) p = {p.x + 0.03f, p.y + 0.01f};
    }
    // The clock restarts at the end of the fall: one that finished at 1.6 s shows the blood's 0.4
    // s frame at 2.0 s.
    kBloodGround.drawOnce(p.x, p.y, invXBloodGround(), drawTimer() - timeDeathAnimationFinished_, character.size());
}

void Behavior_Death::drawBlood_wall(Character& character) {
    ImageManager::sharedImageManager().bind_hurt();
    const Point p = drawingPos(character);
    const float s = character.size();
    // dTargetPos_ moves the splash from the body's position to the hit area; it sits 0.15 of the
    // size above that, at half scale.
    kBloodWall.drawOnce(p.x + dTargetPos_.x, p.y + dTargetPos_.y + 0.15f * s, invX(), drawTimer(), s / 2);
}

void Behavior_Death::drawBlood_skullCrush(Character& character) {
    // The burst lasts one period of its animation; after that nothing is bound or drawn.
    if (!(drawTimer() < kHeadExplosion.period())) return;
    const auto& previous = character.prevBehavior();
    if (previous && previous->type() == kTypeJumpingGround) return;  // lying on the ground: no burst
    ImageManager::sharedImageManager().bind_hurt();
    const Point p = drawingPos(character);
    kHeadExplosion.drawOnce(p.x + dTargetPos_.x, p.y + dTargetPos_.y, invX(), drawTimer(), character.size() / 2);
}

void Behavior_Death::drawRocketExplosion(Character& character) {
    ImageManager::sharedImageManager().bind_rocket_explosion();
    const Point p = drawingPos(character);
    const float s = character.size();
    // Centred 0.8 of the size above the hit area and drawn at double size: a character of size 0.5
    // gets a lift of 0.4 and an explosion of size 1.
    kRocketExplosion.drawOnce(p.x + dTargetPos_.x, p.y + dTargetPos_.y + 0.8f * s, invX(), drawTimer(), 2 * s);
}

}  // namespace qm
