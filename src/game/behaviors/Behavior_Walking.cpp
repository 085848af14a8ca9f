/*
 * Moves a character along a straight path and draws it by style. The set-up methods store the path
 * and a random phase, the start puts the character on the origin, and each update checks the path
 * before it moves the character. Falling eggs change the path's speed and the angle during the
 * update, and drawing south uses that angle. Rabbits scale their step by the animation frame on
 * show, so motion and picture depend on the same draw timer. Side views look for a sprite of the
 * style's own first and otherwise use the common cycle.
 */
#include "game/behaviors/Behavior_Walking.h"

#include <algorithm>
#include <vector>

#include "game/behaviors/SpriteAnimation.h"
#include "game/engine/Character.h"
#include "game/engine/FrameRegistry.h"
#include "game/engine/GameLogic.h"
#include "game/engine/SpriteQuads.h"
#include "game/support/RandomHelper.h"

namespace qm {
namespace {

using IM = ImageManager;

constexpr int32_t kStyleRabbit = 41;
constexpr int32_t kCharacterEgg = 2;

const SpriteAnimation kWalking{"tc_walking", "tpf_walking", 9};
// The same frame table as the full cycle, looped without its ninth frame.
const SpriteAnimation kWalkingFirst8{"tc_walking", "tpf_walking", 8};
const SpriteAnimation kRabbitHops{"tc_walking_coelho", "tpf_walking_coelho", 46};
const SpriteAnimation kWholeTexture{"tc_background", "", 1};

// The walking sheet of each style that has one.
const StyleSheet kWalkingSheets[] = {
    {0, &IM::bind_walking},
    {38, &IM::bind_walking},
    {1, &IM::bind_walking_ak47},
    {2, &IM::bind_walking_beret},
    {6, &IM::bind_walking_country},
    {7, &IM::bind_walking_police},
    {8, &IM::bind_walking_bone},
    {9, &IM::bind_walking_capacete},
    {10, &IM::bind_walking_suitcase},
    {11, &IM::bind_walking_suitcase_egg},
    {12, &IM::bind_walking_suitcase_xray},
    {13, &IM::bind_walking_sunglasses},
    {15, &IM::bind_bomberman_walking},
    {16, &IM::bind_walking_psicose},
    {20, &IM::bind_walking_brevan},
    {24, &IM::bind_shooting_osmark_killer},
    {32, &IM::bind_walking_ak47_south},
    {33, &IM::bind_walking_ak47_southB},
    {34, &IM::bind_walking_ak47_south_green},
    {35, &IM::bind_walking_ak47_southB_green},
    {36, &IM::bind_walking_santaclaus},
    {37, &IM::bind_walking_grinch},
    {39, &IM::bind_walking_giftGuard},
    {41, &IM::bind_walking_coelho},
    {43, &IM::bind_walking_coelhoFake},
    {54, &IM::bind_walking_uncleSam},
};

// Walking east and west (west is the same frames mirrored) for the styles with
// their own sprites; every other style walks the common cycle on its own sheet.
struct WalkingSprite {
    std::vector<int32_t> styles;
    SheetBinder sheet;
    SpriteAnimation animation;
    Point offset;
    bool mirrored = true;           // by direction; false: never
    // Read together with the character's current behaviour, which need not be this one.
    bool offsetFollowsFacing = false;  // x of the offset turns with the character's current facing
};
// Built on the first call and not changed afterwards, so pointers to its rows stay valid.
const std::vector<WalkingSprite>& walkingSprites() {
    static const std::vector<WalkingSprite> table = {
        {{14}, &IM::bind_walking_woman, {"tc_walking_woman", "tpf_walking_woman", 16}, {0, 0}},
        {{16}, &IM::bind_walking_psicose, {"tc_walking_psicose", "tpf_walking_psicose", 8}, {0, 0}},
        {{36}, &IM::bind_walking_santaclaus, {"tc_walking_psicose", "tpf_walking_psicose", 8}, {0, 0}},
        {{37}, &IM::bind_walking_grinch, {"tc_assassin_walking", "tpf_assassin_walking", 16}, {0.03f, 0.05f},
         true, true},
        {{53}, &IM::bind_walking_pickpocket, {"tc_assassin_walking", "tpf_assassin_walking", 16}, {-0.02f, 0.03f}},
        {{24}, &IM::bind_shooting_osmark_killer, {"tc_shooting_osmark_killer_01", "", 1}, {-0.05f, 0}, false},
        {{39}, &IM::bind_walking_giftGuard, kWalkingFirst8, {0, 0}},
        {{43}, &IM::bind_walking_coelhoFake, kWalkingFirst8, {0, 0}},
        {{41}, &IM::bind_walking_coelho, kRabbitHops, {0, 0.04f}},
        {{44}, &IM::bind_egg_01, kWholeTexture, {0, 0.08f}, false},
        {{45}, &IM::bind_egg_02, kWholeTexture, {0, 0.08f}, false},
        {{46}, &IM::bind_egg_03, kWholeTexture, {0, 0.08f}, false},
        {{47}, &IM::bind_egg_04, kWholeTexture, {0, 0.08f}, false},
        {{52}, &IM::bind_egg_radioativo, kWholeTexture, {0, 0.08f}, false},
        {{55}, &IM::bind_walking_prato, kWalkingFirst8, {0, 0.01f}},
        {{56}, &IM::bind_walking_corneta, kWalkingFirst8, {0, 0.01f}},
        {{57}, &IM::bind_walking_tambor, kWalkingFirst8, {0, 0.01f}},
        {{54}, &IM::bind_walking_uncleSam, kWalking, {0.02f, 0.04f}},
    };
    return table;
}

// Null means that the style has no sprite of its own, and drawEast() then falls back to the common
// cycle.
const WalkingSprite* walkingSpriteFor(int32_t style) {
    return rowForStyle<WalkingSprite>(walkingSprites(), style);
}

// Each style named here must also have a row in walkingSprites(), because drawSouth() uses that
// row without a null test.
bool isEggStyle(int32_t style) { return style == 44 || style == 45 || style == 46 || style == 47 || style == 52; }

}  // namespace

// One factor per frame of kRabbitHops, so the length must match its 46 frames. The zeros (frames 0
// to 4, 22 and 40 to 45) are the rests around two hops. The factors add up to about 45.95, a mean
// close to 1, so with frames of equal length a whole cycle covers about the same ground as steady
// walking at the path's speed.
const float Behavior_Walking::speedCorrectionFactorPerFrame[46] = {
    0, 0, 0, 0, 0, 0.138f, 0.276f, 0.552f, 1.104f,
    2.208f, 2.208f, 2.208f, 2.208f, 2.208f, 2.208f, 2.208f, 2.208f, 2.208f,
    1.104f, 0.552f, 0.276f, 0.138f, 0, 0.138f, 0.276f, 0.552f, 1.104f,
    2.208f, 2.208f, 2.208f, 2.208f, 2.208f, 2.208f, 2.208f, 2.208f,
    1.104f, 0.552f, 0.276f, 0.138f, 0.138f, 0, 0, 0, 0, 0, 0,
};

std::shared_ptr<Behavior_Walking> Behavior_Walking::atDirSizeSpeedOriginDestination(int32_t dir, float size,
                                                                                    float speed, Point origin,
                                                                                    Point destination) {
    auto walking = std::make_shared<Behavior_Walking>();
    walking->initWithDirSizeSpeedOriginDestination(dir, size, speed, origin, destination);
    return walking;
}

std::shared_ptr<Behavior_Walking> Behavior_Walking::atDirSizeSpeedAccelOriginDestination(
    int32_t dir, float size, float speed, float accel, Point origin, Point destination) {
    auto walking = std::make_shared<Behavior_Walking>();
    walking->initWithDirSizeSpeedAccelOriginDestination(dir, size, speed, accel, origin, destination);
    return walking;
}

// Leaves accel_ and angle_ as they are; only the set-up that takes an acceleration writes them.
void Behavior_Walking::initWithDirDTargetPosSpeedOriginDestination(int32_t dir, Point dTargetPos, float speed,
                                                                  Point origin, Point destination) {
    initWithDirDTargetPos(dir, dTargetPos);
    path_ = StraightPath(speed, origin, destination);
    drawPhase_ = randomPhase();
}

void Behavior_Walking::initWithDirSizeSpeedOriginDestination(int32_t dir, float size, float speed, Point origin,
                                                             Point destination) {
    initWithDirSize(dir, size);
    path_ = StraightPath(speed, origin, destination);
    // Figures made together thus start at different points of the cycle instead of stepping in
    // unison.
    drawPhase_ = randomPhase();
}

void Behavior_Walking::initWithDirSizeSpeedAccelOriginDestination(int32_t dir, float size, float speed, float accel,
                                                                  Point origin, Point destination) {
    initWithDirSizeSpeedOriginDestination(dir, size, speed, origin, destination);
    accel_ = accel;
    // Clears the turn left from an earlier fall if the object is set up again.
    angle_ = 0;
}

double Behavior_Walking::randomPhase() { return timePassedForFrame(RandomHelper::randomIntBetweenAnd(0, 8)); }

// Adds up frames 0 to n - 1, so n = 0 gives 0. With frame times 0.1, 0.1 and 0.2, n = 2 gives 0.2.
// An n beyond the table gives the length of the whole cycle.
double Behavior_Walking::timePassedForFrame(int n) {
    const TimeTable& times = FrameRegistry::shared().timeTable(kWalking.times, kWalking.count);
    float sum = 0;
    for (int i = 0; i < n && i < int(times.size()); ++i) sum += times[size_t(i)];
    return sum;
}

void Behavior_Walking::bind(const Character& character) {
    bindSheet(sheetForStyle(kWalkingSheets, character.style()));
}

void Behavior_Walking::didStart(Character& character) {
    // Done before the base start, so that whatever runs there finds the character already on the
    // origin.
    character.setPos(path_.origin);
    Behavior::didStart(character);
}

// The order matters: the duration and the path are checked first, so an update that ends the
// behaviour neither speeds up an egg nor moves anyone.
bool Behavior_Walking::applyToCharacterDtCurTime(Character& character, double dt, double curTime) {
    if (hasElapsed(curTime)) return true;
    const StraightPath::Step where = path_.check(character);
    // Only arrival ends the behaviour. Any other result that is not Moved keeps it running, with
    // the character left where it is for this update.
    if (where != StraightPath::Step::Moved) return where == StraightPath::Step::Arrived;
    if (character.characterType() == kCharacterEgg && dir_ == South) {
        // The gain stays in the path and builds up: speed 0.2 with acceleration 0.5 and dt 0.1
        // becomes 0.25, then 0.3 on the next equal step.
        path_.speed += float(accel_ * dt);
        const auto& previous = character.prevBehavior();
        const int32_t previousDir = previous ? previous->dir() : East;  // none reads as east
        // The egg turns by 100 per second, in a sense set by the behaviour before this one: after
        // east, or with none, the angle falls, otherwise it rises. A dt of 0.02 changes it by 2.
        angle_ += float(previousDir != East ? 100 * dt : -100 * dt);
        // Below -1 the speed is put back to 0.1 on each update, after the gain above, so the fall
        // no longer gets faster.
        if (character.pos().y < -1.0f) path_.speed = 0.1f;
    }
    // A local copy, so that the rabbit's factor does not pile up in the path's speed from one
    // update to the next.
    double v = path_.speed;
    if (character.style() == kStyleRabbit) {
        int frame = kRabbitHops.loopingFrameAt(drawTimer());
        // At path speed 0.1, frame 10 moves at 0.2208 and frame 0 not at all. A frame outside the
        // table keeps the plain speed.
        if (frame >= 0 && frame < 46) v = path_.speed * speedCorrectionFactorPerFrame[frame];
    }
    path_.move(character, v, dt);
    return false;
}

// Serves west as well; the two sides differ through invX() and, for some rows, the offset.
void Behavior_Walking::drawEast(Character& character) {
    const Point p = character.pos();
    const float size = character.size();
    const WalkingSprite* sprite = walkingSpriteFor(character.style());
    if (!sprite) {
        bind(character);
        kWalking.drawLooping(p.x, p.y, invX(), drawTimer(), size);
        return;
    }
    bindSheet(sprite->sheet);
    Point offset = sprite->offset;
    if (sprite->offsetFollowsFacing) {
        const auto& current = character.curBehavior();
        // An offset of 0.03 stays so while the current behaviour faces east and becomes -0.03 for
        // any other facing, or when there is no current behaviour.
        if (!current || current->dir() != East) offset.x = -offset.x;
    }
    // A row with mirrored set to false is drawn the same way round whatever invX() says.
    sprite->animation.drawLooping(p.x + offset.x, p.y + offset.y, sprite->mirrored && invX(), drawTimer(), size);
}

void Behavior_Walking::drawSouth(Character& character) {
    static const SpriteAnimation fastWalking{"tc_walking", "tpf_walking2", 9};
    static const SpriteAnimation santaTurning{"tc_standing", "tpf_standing_santa", 25};
    static const SpriteAnimation grinchStill{"tc_assassin_walking_01", "", 1};
    const Point p = character.pos();
    const float size = character.size();
    const int32_t style = character.style();
    // Binds the style's usual sheet first; the branches that need another one bind it over this,
    // so their bind has to come later.
    bind(character);
    if (style == 32) {
        fastWalking.drawLooping(p.x, p.y, invX(), drawTimer(), size);
    } else if (style == 36) {
        ImageManager::sharedImageManager().bind_walking_santaclaus_south();
        // Timed by GameLogic rather than by drawTimer(), so neither the random phase nor a new
        // start of this behaviour shifts the animation.
        santaTurning.drawOnce(p.x, p.y, false, GameLogic::getGameTime(), size);
    } else if (style == 37) {
        ImageManager::sharedImageManager().bind_walking_grinch();
        grinchStill.drawOnce(p.x + 0.05f, p.y - 0.05f, false, 0, size);
    } else if (isEggStyle(style)) {
        bindSheet(walkingSpriteFor(style)->sheet);
        // The 0.08 is the same lift the egg rows carry for the side view, so the egg keeps its
        // height when it changes facing. The angle is the one built up by the updates.
        drawWithXSizeRotated(p.x, p.y + 0.08f, size, angle_);
    } else {
        kWalking.drawLooping(p.x, p.y, invX(), drawTimer(), size);
    }
}

}  // namespace qm
