/*
 * Runs a mission in which a swinging spotlight decides who can be seen. logic turns game time into
 * an angle, the angle into the centre of a lit band on the ground, and the band into changes to
 * the vision lists. The same angle turns the drawn beam, and the same band test picks who is drawn
 * as lit, so picture and rules stay in step. No lamp object exists here: the light cannot be shot
 * out, and the lists change for as long as the mission runs.
 */
#include "game/missions/events/Level_LightMovingHangar.h"

#include <algorithm>
#include <cmath>

#include "game/behaviors/Behavior.h"
#include "game/behaviors/Behavior_Death.h"
#include "game/engine/FrameRegistry.h"
#include "game/engine/GameLogic.h"
#include "game/engine/Human.h"
#include "game/engine/ImageManager.h"
#include "game/engine/SpriteQuads.h"
#include "game/missions/story/StoryCast.h"
#include "game/missions/story/StoryRules.h"
#include "game/records/RecordsManager.h"

namespace qm {
namespace {

// The "8 seconds" in the last text repeats kAchievementSeconds by hand; change both together.
StoryMissionInfo lighthouseInfo() {
    return {QM_STORY_RECORD_KEY(lightMovingHangar),
            "LightMovingHangar",
            {"Lighthouse", "4 criminals",
             "This lighthouse area keeps empty at night, being a good place for criminals to meet and share what they "
             "got during the day. Let's make part of it!",
             "Eliminate all of them.", "This meeting should be postponed...", "It's all about timing!",
             "Eliminate them in less than 8 seconds"},
            LightPuzzleForm::kRewardPaid,
            LightPuzzleForm::kRewardFree};
}

// The inner lambda copies its captures, since it is called after this function has returned.
StoryCastMember talker(Point at, int32_t dir, Point runTo, int32_t runDir) {
    return {.make = [=](const auto&) {
                return Human::talking_RunningDesperateFromToSpeedDirRunDirSize(at, runTo, 1.1f, dir, runDir, 0.6f);
            },
            .deathMode = Behavior_Death::kModeFallback,
            .wallBlood = false,
            .target = true,
            .drawn = false};
}

// The spotlight swings 110° in 6 s: from -55° to +55° and back.
constexpr float kSwingSpeed = 18.333334f, kSwingLimit = 55.0f;
constexpr float kSpotHeight = 4.0f;
// The night-vision frame is taller here.
constexpr double kOuterFrameHeight = 1.595;

}  // namespace

Level_LightMovingHangar::Level_LightMovingHangar() : form_(lighthouseInfo()) {
    LightPuzzleForm::setUpLevel(*this);
    using B = Behavior;
    // Two pairs, around x = -1.05 and x = 0.75. In each pair the partners face each other and run
    // off in opposite directions.
    const StoryCastMember cast[] = {
        talker({-1.2f, -0.9f}, B::East, {-10, -0.9f}, B::West),
        talker({-0.9f, -0.9f}, B::West, {10, -0.9f}, B::East),
        talker({0.6f, -0.9f}, B::East, {-10, -0.9f}, B::West),
        talker({0.9f, -0.9f}, B::West, {10, -0.9f}, B::East),
    };
    const auto people = StoryCast::build(*this, cast);
    // One list for all four: whoever stands in the band.
    const SharedVisionList lit = Character::makeVisionList();
    // Replaces whatever list the cast came with. It starts empty, so nobody sees anybody until
    // updateVisionLists finds someone in the band.
    for (size_t i = 0; i < 4; ++i) {
        people_[i] = people[i];
        people_[i]->setVisionList(lit);
    }
}

std::vector<std::string> Level_LightMovingHangar::texturesArray() const {
    using IM = ImageManager;
    return StoryMissionForm::textures(
        {&IM::hangar_lightbg_green, &IM::hangar_lightbg_night, &IM::hangar_lightspot_green, &IM::hangar_lightspot_night,
         &IM::window, StoryMissionForm::kAimTexture, &IM::blood_ground, &IM::rocket_explosion, &IM::hurt,
         &IM::windowFrameNightVision, &IM::talking, &IM::walking, &IM::standing, &IM::running_desperate,
         &IM::running_desperate_back, &IM::dying_fallback, &IM::dying_knees});
}

// Only the time within the current 12 s period matters. T = 27 leaves t = 3, halfway through the
// eastward swing, so the angle is about 0; T = 21 leaves t = 9, halfway back, again about 0. At t
// = 6 both branches give about 55, so the beam does not jump.
float Level_LightMovingHangar::angleAt(double T) {
    const double n = std::trunc(T / kSwingPeriod);
    const float t = float(T - kSwingPeriod * n);
    return t <= 6.0f ? kSwingSpeed * t - kSwingLimit : kSwingLimit - kSwingSpeed * (t - 6.0f);
}

// The band lies where the beam, from its lamp 4 above, meets the ground (π taken as 3.14).
float Level_LightMovingHangar::bandCentreFor(float angle) {
    // At 0 degrees the centre is x = 0; at 55 it is about 5.7, far beyond the starting places. The
    // band thus crosses the people quickly: on the first swing both members of the left pair are
    // lit together only from about 1.95 s to 2.46 s.
    return kSpotHeight * std::tan(angle * 3.14f / 180.0f);
}

void Level_LightMovingHangar::logic(double) {
    // The order matters: the band centre needs the new angle, and isInDark, used by
    // updateVisionLists, needs the new centre.
    angle_ = angleAt(GameLogic::getGameTime());
    xC_ = bandCentreFor(angle_);
    updateVisionLists();
}

bool Level_LightMovingHangar::isInDark(const std::shared_ptr<Character>& c) const {
    const float x = c->pos().x;
    // With xC_ = -1.0 the band runs from -1.5 to -0.5: people at -1.2 and -0.9 are lit, those at
    // 0.6 and 0.9 are not.
    return x > xC_ + kBandHalfWidth || x < xC_ - kBandHalfWidth;
}

void Level_LightMovingHangar::updateVisionLists() {
    // The loops walk a copy of the list, so a change to the level's own list during react() does
    // not disturb them.
    const CharacterList members = charactersList();
    const auto& a = people_[0];
    const auto& b = people_[1];
    for (const auto& s : members) {
        // humanB tells whether humanA is seen, humanA whether anyone else is.
        const bool seen = s == a ? b->seesCharacter(a) : a->seesCharacter(s);
        // Someone in the dark is dropped from the lists once, and the continue skips the alarm
        // below: a body alarms nobody until the band reaches it. Where the living stand makes no
        // difference, so those in the dark run too.
        if (isInDark(s)) {
            if (seen)
                for (const auto& other : members)
                    if (other != s) other->removeCharacterFromVisionList(s);
            continue;
        }
        if (!seen)
            for (const auto& other : members)
                if (other != s) other->addCharacterToVisionList(s);
        // A body in the light: the living who have not yet run, run now.
        if (!s->isAlive())
            for (const auto& other : members)
                if (other != s && other->isAlive() && !other->didReact()) other->react();
    }
}

bool Level_LightMovingHangar::timeHasElapsed() {
    return std::any_of(std::begin(people_), std::end(people_), [this](const auto& p) { return isOutOfBounds(p); });
}

void Level_LightMovingHangar::checkAchievement() {
    // Only the win and its time count here; the shots in nShots_ play no part.
    if (StoryRules::wonWithin(*this, kAchievementSeconds)) provideAchievementReward();
    StoryMissionForm::dismissAchievementViewAfter(timeOfAchievement_);
}

// Uses whatever texture and color the caller has set, so the spot image must be bound first.
void Level_LightMovingHangar::drawSpotlight() {
    const Point o = bg_origin();
    drawWithXSizeRotatedAroundTop(FrameRegistry::shared().frame("tc_background"), o.x, o.y, spotlight_xSize(),
                                  spotlight_yMultiplier(), angle_, false, false);
}

void Level_LightMovingHangar::drawBackGround() {
    LightPuzzleForm::drawBackgroundQuad(*this, &ImageManager::bind_hangar_lightbg_green);
    LightPuzzleForm::drawNightVisionTransition(*this, &ImageManager::bind_hangar_lightbg_night, 1.0f);
    LightPuzzleForm::setColor({1, 1, 1, fadeout_value()});
    ImageManager::sharedImageManager().bind_hangar_lightspot_night();
    drawSpotlight();
    // Back to opaque white, so the fade does not carry over into later drawing.
    LightPuzzleForm::setColor({1, 1, 1, 1});
}

void Level_LightMovingHangar::drawCast() {
    // A person is lit only while alive, inside the band and with night vision off.
    for (const auto& p : people_) LightPuzzleForm::drawPerson(p, !(isInDark(p) || nightVisionON() || !p->isAlive()));
}

void Level_LightMovingHangar::drawMasks() {
    if (!nightVisionON()) return;
    ImageManager::sharedImageManager().bind_hangar_lightspot_green();
    // Drawn three times in the same place, so a translucent spot builds up into a stronger one.
    for (int i = 0; i < 3; ++i) drawSpotlight();
}

void Level_LightMovingHangar::drawWindowFrame() {
    LightPuzzleForm::FrameSizes sizes;
    // Only the outer height differs from the defaults; the other sizes stay as FrameSizes sets
    // them.
    sizes.outerHeight = kOuterFrameHeight;
    LightPuzzleForm::drawWindowFrame(*this, sizes);
}

}  // namespace qm
