/*
 * Sends sixteen eggs along three conveyor belts, lets them drop off the ends, and decides when a
 * radioactive one has got away. The constructor turns a constant table of belt, start and style
 * into Egg objects and files them in the level's lists. drawBackGround does more than paint: it
 * finds freshly shot eggs, removes them and records the time and place for the flash. Removed eggs
 * stay in eggs_, which lets the loss and achievement tests go on asking about them.
 */
#include "game/missions/events/Level_EasterEggs.h"

#include <algorithm>
#include <cmath>

#include "game/behaviors/Behavior_Death.h"
#include "game/behaviors/SpriteAnimation.h"
#include "game/engine/Egg.h"
#include "game/engine/GameLogic.h"
#include "game/engine/ImageManager.h"
#include "game/engine/SpriteQuads.h"
#include "game/missions/events/BlinkingLayer.h"
#include "game/records/RecordsManager.h"
#include "platform/Graphics.h"
#include "platform/Platform.h"

namespace qm {
namespace {

using IM = ImageManager;
constexpr float kEggSpeed = 0.4f, kFallAccel = 3.0f, kEggSize = 0.32f, kEggGrowTarget = 6.0f;
// This style alone makes an egg a target. Table rows 1, 5, 8 and 12 carry it, and
// radioactiveEggs() lists the same four indexes by hand, so moving a radioactive row means
// changing both.
constexpr int32_t kRadioactive = 52;

// Eggs travel at height y until endX, where they drop. An eastbound belt needs start positions
// west of endX, a westbound one east of it.
struct Belt {
    float y, endX;
    bool east;
};
constexpr Belt kUpper{0.61f, -0.13f, true}, kMiddle{0.11f, 0.53f, false}, kLower{-0.29f, -0.53f, true};

// The belt is held by reference, so it must outlive the row; the namespace-level belts do.
struct EggRow {
    const Belt& belt;
    float startX;
    int32_t style;
};
// eggA to eggP, one every 0.9 scene units along the line of belts.
const EggRow kEggs[] = {
    {kUpper, -1.5f, 44},  {kMiddle, 2.4f, 52},  {kLower, -3.3f, 45},  {kUpper, -4.2f, 46},
    {kMiddle, 5.1f, 47},  {kLower, -6.0f, 52},  {kUpper, -6.9f, 44},  {kMiddle, 7.8f, 45},
    {kLower, -8.7f, 52},  {kUpper, -9.6f, 46},  {kMiddle, 10.5f, 47}, {kLower, -11.4f, 44},
    {kUpper, -12.3f, 52}, {kMiddle, 13.2f, 45}, {kLower, -14.1f, 46}, {kUpper, -15.0f, 47},
};

const SpriteAnimation kBelt{"tc_fabrica_esteira", "tpf_fabrica_esteira", 8};

StoryMissionInfo eggsInfo() {
    return {QM_STORY_RECORD_KEY(easterEggs),
            "EasterEggs",
            {"Easter Eggs", "Radioactive eggs",
             "Easter is coming and eggs production is in full swing! The trouble is that some of them have been "
             "contaminated and must be taken out while there is still time.",
             "Eliminate the radioactive Easter eggs", "Now we can enjoy Easter eggs safely!",
             "Shoot all the green ones", "Shoot a radioactive egg while it's falling"},
            150,
            300};
}

// Does nothing when the platform has no graphics object.
void setColor(Color c) {
    if (Graphics* g = Platform::shared().graphics.get()) g->setColor(c);
}

}  // namespace

Level_EasterEggs::Level_EasterEggs() : form_(eggsInfo()) {
    setWind(0);
    setDistance(0);
    // The bound comes from eggs_, so kEggs needs at least that many rows.
    for (size_t i = 0; i < eggs_.size(); ++i) {
        const EggRow& row = kEggs[i];
        const int32_t dir = row.belt.east ? Behavior::East : Behavior::West;
        // The second destination lies about 20 across and 100 down, so a falling egg drifts
        // slightly in its belt's direction and passes kFallenY long before arriving. The South
        // given for this leg is what checkAchievement looks for.
        auto egg = Egg::walkingFallingFromToTo2DirDir2SpeedFallAccelSize(
            {row.startX, row.belt.y}, {row.belt.endX, row.belt.y}, {row.belt.east ? 20.0f : -20.0f, -100.0f}, dir,
            Behavior::South, kEggSpeed, kFallAccel, kEggSize);
        egg->setStyle(row.style);
        egg->growTarget(kEggGrowTarget);
        if (auto death = std::dynamic_pointer_cast<Behavior_Death>(egg->deathBehavior()))
            death->setMode(Behavior_Death::kModeFallback);
        eggs_[i] = egg;
        charactersList_.push_back(egg);
        drawList_.push_back(egg);
        if (row.style == kRadioactive) killList_.push_back(egg);
    }
}

std::vector<std::string> Level_EasterEggs::texturesArray() const {
    return StoryMissionForm::textures({&IM::fabrica_bg, &IM::fabrica_mask, &IM::fabrica_esteira,
                                       StoryMissionForm::kAimTexture, &IM::blood_ground, &IM::rocket_explosion,
                                       &IM::hurt, &IM::windowFrame, &IM::egg_01, &IM::egg_02, &IM::egg_03,
                                       &IM::egg_04, &IM::egg_radioativo, &IM::glow});
}

void Level_EasterEggs::drawBackGround() {
    StoryMissionForm::drawSceneQuad(&IM::bind_fabrica_bg, bg_origin(), bg_size());
    const double t = GameLogic::getGameTime();
    {
        // A shot egg vanishes at once; the removal waits for the end of this walk.
        ListWalk walk(*this);
        for (const auto& egg : charactersList_) {
            const auto drawn = std::find(drawList_.begin(), drawList_.end(), std::static_pointer_cast<SceneObject>(egg));
            // A dead egg counts as freshly shot while it is still in drawList_; one already gone
            // from there must not restart the flash.
            if (egg->isAlive() || drawn == drawList_.end()) continue;
            // The field starts at -1, so before any shot the flash is given an age of t + 1 rather
            // than looking brand new at time zero.
            justShotEgg_ = float(t);
            posShotEgg_ = egg->pos();
            removeCharacter(egg);
        }
    }
    // Drawn before the eggs: the others and the masks cover it.
    GlowFlash::draw(posShotEgg_, t - double(justShotEgg_), bg_size());
}

void Level_EasterEggs::drawMasks() {
    StoryMissionForm::drawSceneQuad(&IM::bind_fabrica_mask, bg_origin(), bg_size());
    // Bound after the mask quad, which binds its own texture; the three belts below share this
    // one.
    ImageManager::sharedImageManager().bind_fabrica_esteira();
    const double t = GameLogic::getGameTime();
    // Belts are drawn 0.11 below the eggs' path: 0.5 for 0.61, -0.4 for -0.29 and 0 for 0.11. The
    // flag matches each Belt's east.
    kBelt.drawLooping(-1.0f, 0.5f, true, t, kBeltWidth);
    kBelt.drawLooping(-1.4f, -0.4f, true, t, kBeltWidth);
    kBelt.drawLooping(1.4f, 0.0f, false, t, kBeltWidth);
}

void Level_EasterEggs::drawWindowFrame() {
    ImageManager::sharedImageManager().bind_windowFrame();
    const Point o = bg_origin();
    const double s = bg_size();
    const float x = float(double(o.x) - 0.0043 * s), y = float(double(o.y) + 0.002 * s);
    // The black copy is 1.1 times the size of the white one (1.562 against 1.42) and has to go
    // first, or it would cover the frame. The second call also leaves the colour white for later
    // drawing.
    setColor({0, 0, 0, 1});
    drawRectangle2(x, y, float(1.562 * s), float(1.595 * s));
    setColor({1, 1, 1, 1});
    drawRectangle2(x, y, float(1.42 * s), float(1.45 * s));
}

bool Level_EasterEggs::timeHasElapsed() {
    if (!(GameLogic::getGameTime() > kGraceSeconds)) return false;
    // Ordinary eggs may fall freely. One living radioactive egg below the limit is enough to lose.
    for (const auto& egg : radioactiveEggs())
        if (egg->isAlive() && egg->pos().y < kFallenY) return true;
    return false;
}

void Level_EasterEggs::checkAchievement() {
    for (const auto& egg : radioactiveEggs()) {
        if (egg->isAlive()) continue;
        // Shot while falling: the behaviour it died in faced south.
        if (egg->prevBehavior() && egg->prevBehavior()->dir() == Behavior::South) {
            provideAchievementReward();
            break;
        }
    }
    StoryMissionForm::dismissAchievementViewAfter(timeOfAchievement_);
}

}  // namespace qm
