/*
 * Runs a night scene in which light decides who can be seen, both by the vandals and in the
 * drawing. Lamp A's state, the time it went out and lamp B's state together give lightBisON(), and
 * isInDark() turns that into lit stretches along x. Each frame logic() first handles lamp A going
 * out, swapping the living vandals for new walkers, and then brings the vision lists in line with
 * the light. The drawing methods ask the same two questions, so picture and behaviour agree.
 */
#include "game/missions/events/Level_Light2lamps.h"

#include <algorithm>
#include <cmath>

#include "game/behaviors/Behavior.h"
#include "game/behaviors/Behavior_Death.h"
#include "game/engine/GameLogic.h"
#include "game/engine/Human.h"
#include "game/engine/ImageManager.h"
#include "game/engine/Light.h"
#include "game/missions/story/StoryCast.h"
#include "game/records/RecordsManager.h"

namespace qm {
namespace {

StoryMissionInfo nightmareInfo() {
    return {QM_STORY_RECORD_KEY(light2lamps),
            "Light2lamps",
            {"Nightmare", "3 vandals",
             "These guys take advantage of the darkness to vandalize and destroy public places. Maybe we should "
             "encourage them to take a nap tonight...",
             "Kill all of them before they get in the action.", "They won't bore us for a while...",
             "What about shooting the turned off lamp?", "Accomplish mission with 4 shots"},
            LightPuzzleForm::kRewardPaid,
            LightPuzzleForm::kRewardFree};
}

// The walkers made in lampOut() don't pass through StoryCast::build, so they need by hand the
// death mode and wall-blood setting that vandal() gives the first cast.
void fallsBack(const std::shared_ptr<Human>& h) {
    if (auto death = std::dynamic_pointer_cast<Behavior_Death>(h->deathBehavior())) {
        death->setMode(Behavior_Death::kModeFallback);
        death->setShouldSpillBloodWall(false);
    }
}

// The watches are indexes into the cast table. The first two vandals watch each other and the
// third watches both, but nobody watches him yet: he starts in the dark at x = 2.0 and is added by
// updateVisionLists() once he steps into lamp A's light.
StoryCastMember vandal(std::function<std::shared_ptr<Human>()> make, std::vector<size_t> watches) {
    return {.make = [make = std::move(make)](const auto&) { return make(); },
            .deathMode = Behavior_Death::kModeFallback,
            .wallBlood = false,
            .watches = std::move(watches),
            .target = true,
            .drawn = false};
}

bool holds(const CharacterList& list, const std::shared_ptr<Character>& c) {
    return std::find(list.begin(), list.end(), c) != list.end();
}

}  // namespace

Level_Light2lamps::Level_Light2lamps() : form_(nightmareInfo()) {
    LightPuzzleForm::setUpLevel(*this);
    using B = Behavior;
    const StoryCastMember cast[] = {
        vandal([] {
            return Human::talking_RunningDesperateFromToSpeedDirRunDirSize({-0.8f, -1.24f}, {-10, -1.24f}, 1.0f, B::East,
                                                                          B::West, 0.572f);
        }, {1}),
        vandal([] {
            return Human::talking_RunningDesperateFromToSpeedDirRunDirSize({-0.55f, -1.24f}, {10, -1.24f}, 1.0f,
                                                                          B::West, B::East, 0.572f);
        }, {0}),
        vandal([] {
            return Human::walkingStanding_RunningDesperateFromToToSpeedRunSpeedDirRunDirSize(
                {2.0f, -1.31f}, {-0.3f, -1.31f}, {10, -1.31f}, 0.3f, 1.1f, B::West, B::East, 0.592f);
        }, {0, 1}),
    };
    const auto people = StoryCast::build(*this, cast);
    humanA_ = people[0];
    humanB_ = people[1];
    humanC_ = people[2];
    lightA_ = Light::placeHolderAtPosSize({-0.55f, -0.05f}, 1.2f);
    lightB_ = Light::placeHolderAtPosSize({deltaXlamp_ - 0.55f, -0.05f}, 1.2f);
    for (const auto& lamp : {lightA_, lightB_}) {
        charactersList().push_back(lamp);
        objectList().push_back(lamp);
    }
    drawList().push_back(humanC_);
}

// Names the textures bound by the drawing methods below as well as those of the people; keep it in
// step when a draw call changes.
std::vector<std::string> Level_Light2lamps::texturesArray() const {
    using IM = ImageManager;
    return StoryMissionForm::textures(
        {&IM::hotel_lightbg_green, &IM::hotel_lightbg_night, &IM::hotel_lightmask1_green, &IM::hotel_lightmask1_night,
         &IM::hotel_lightmask2_green, &IM::hotel_lightmask2_night, &IM::hotel_lightpost_green, &IM::hangar_lighteffect,
         &IM::window, StoryMissionForm::kAimTexture, &IM::blood_ground, &IM::rocket_explosion, &IM::hurt,
         &IM::windowFrameNightVision, &IM::talking, &IM::standing, &IM::walking, &IM::running_desperate,
         &IM::running_desperate_back, &IM::dying_fallback, &IM::dying_knees});
}

bool Level_Light2lamps::lightBisON() const {
    return !lightA_->isAlive() && lightB_->isAlive() &&
           GameLogic::getGameTime() > double(timeLightAjustShot_ + kLampBDelay);
}

// Lamp A lights x from -1.05 to -0.05, lamp B from there to 0.8, where the first test cuts the
// 0.85 bound short. So x = 0.5 is dark while A burns, because B can't be on yet, and lit once B
// is. A null character counts as standing at x = 0.
bool Level_Light2lamps::isInDark(const std::shared_ptr<Character>& c) const {
    const float x = c ? c->pos().x : 0.0f;
    if (x > 0.8f) return false;
    if (x > -0.05f && x < 0.85f && lightBisON()) return false;
    if (x > -1.05f && x < -0.05f && lightA_->isAlive()) return false;
    return true;
}

void Level_Light2lamps::logic(double) {
    // lampOut() has to come first: until it stamps the time, timeLightAjustShot_ is 0, and
    // lightBisON() would take lamp B as lit at once at any game time past 1.5 s.
    if (!lightA_->isAlive() && !lightAjustShot_) lampOut();
    updateVisionLists();
}

void Level_Light2lamps::lampOut() {
    lightAjustShot_ = true;
    timeLightAjustShot_ = float(GameLogic::getGameTime());
    // Read before humanC_ is replaced, so that his successor carries on from the same spot.
    const float x0 = humanC_ ? humanC_->pos().x : 0.0f;
    const SharedVisionList shared = Character::makeVisionList();
    using B = Behavior;
    // The field is taken by reference, so humanA_, humanB_ and humanC_ themselves change over. The
    // old vandal must be removed while the field still points to him, and the new one is added
    // only when his death settings and vision list are in place.
    auto replace = [&](std::shared_ptr<Human>& field, std::shared_ptr<Human> successor) {
        if (!field->isAlive()) return;  // a body stays where it lies
        removeCriminal(field);
        field = std::move(successor);
        fallsBack(field);
        field->setVisionList(shared);
        addCriminal(field);
    };
    replace(humanA_, Human::walking_RunningDesperateFromToToSpeedRunSpeedDirRunDirSize(
                         {-0.8f, -1.24f}, {10, -1.24f}, {10, -1.24f}, 0.34f, 1.0f, B::East, B::East, 0.572f));
    // He covers -0.35 to 0.1 in about 1.1 s and then stands for 2 s, so he is waiting inside lamp
    // B's stretch when it comes on after 1.5 s.
    replace(humanB_,
            Human::walkingStandingWalking_RunningDesperateFromToDurTo2RunToSpeedRunSpeedDirDir2RunDirSize(
                {-0.35f, -1.24f}, {0.1f, -1.24f}, 2.0, {10, -1.24f}, {10, -1.24f}, 0.4f, 1.0f, B::East, B::East,
                B::East, 0.572f));
    replace(humanC_, Human::walking_RunningDesperateFromToToSpeedRunSpeedDirRunDirSize(
                         {x0, -1.31f}, {10, -1.31f}, {10, -1.31f}, 0.33f, 1.0f, B::East, B::East, 0.592f));
}

void Level_Light2lamps::updateVisionLists() {
    // A copy, so that changes to the level's own list during the loop can't upset the iteration.
    const CharacterList members = charactersList();
    const CharacterList& objects = objectList();
    for (const auto& s : members) {
        // One witness speaks for all: humanB_ for humanA_, and humanA_ for everybody else.
        // Additions and removals below go to all the other members, which keeps their lists in
        // step with that witness.
        const bool seen = s == humanA_ ? humanB_->seesCharacter(s) : humanA_->seesCharacter(s);
        if (isInDark(s)) {
            if (seen)
                for (const auto& other : members)
                    if (other != s) other->removeCharacterFromVisionList(s);
            continue;
        }
        if (holds(objects, s)) continue;  // a lamp in its own light is nobody to see
        if (!seen)
            for (const auto& other : members)
                if (other != s) other->addCharacterToVisionList(s);
        // Reached only for somebody in the light, so a body in the dark raises no alarm here.
        // Those who have already reacted are not set off again.
        if (!s->isAlive())
            for (const auto& other : members)
                if (other != s && other->isAlive() && !other->didReact()) other->react();
    }
}

bool Level_Light2lamps::timeHasElapsed() {
    // At 0.3 a second the third vandal has come from x = 2.0 to about 0.8 by then. After that, one
    // vandal out of bounds is enough.
    if (!(GameLogic::getGameTime() > kEscapesCountAfter)) return false;
    return isOutOfBounds(humanA_) || isOutOfBounds(humanB_) || isOutOfBounds(humanC_);
}

void Level_Light2lamps::checkAchievement() {
    // Exactly four shots: one for each vandal leaves one over, for instance for a lamp. A win with
    // three doesn't count.
    if (myResult == 1 && nShots_ == kAchievementShots) provideAchievementReward();
    StoryMissionForm::dismissAchievementViewAfter(timeOfAchievement_);
}

float Level_Light2lamps::glowAlphaAt(double t) {
    // p is the time within the 1.6 s cycle and g its distance from the middle. At p = 0 the
    // formula gives -0.9, clamped to 0.1; at p = 0.4 it gives 0.25; at p = 0.8 it gives 1.4,
    // clamped to 0.4. The clamps make long dim and bright phases with quick ramps of about 0.1 s
    // between them.
    const double p = t - 1.6 * std::trunc(t / 1.6);
    const double g = std::fabs(p - 0.8);
    return float(std::clamp(1.4 - 2.3 * g / 0.8, 0.1, 0.4));
}

void Level_Light2lamps::drawBackGround() {
    using IM = ImageManager;
    const float s = bg_size();
    LightPuzzleForm::drawBackgroundQuad(*this, &IM::bind_hotel_lightbg_green);
    LightPuzzleForm::drawNightVisionTransition(*this, &IM::bind_hotel_lightbg_night, 0.5f);
    StoryMissionForm::drawSceneQuad(&IM::bind_hotel_lightpost_green, {deltaXlamp_ - 1.27f, 0}, s);
    if (lightA_->isAlive()) LightPuzzleForm::drawNightMask(*this, &IM::bind_hotel_lightmask2_night);
    // Lamp B borrows lamp A's mask, shifted by the distance between the lamps. It and the glow
    // below exclude each other, and a lamp B that was shot shows neither.
    if (lightBisON()) LightPuzzleForm::drawNightMaskAt(*this, &IM::bind_hotel_lightmask2_night, {deltaXlamp_, 0}, s);
    if (lightB_->isAlive() && !lightBisON())
        LightPuzzleForm::drawAlphaBlended(&IM::bind_hangar_lighteffect, {1.474f, -0.418f}, s,
                                          glowAlphaAt(GameLogic::getGameTime()));
    LightPuzzleForm::drawNightMaskAt(*this, &IM::bind_hotel_lightmask1_night, {-0.6f, 0.7f}, 1.4f * s);
}

void Level_Light2lamps::drawCast() {
    // The flag is true only for a vandal standing in light while night vision is off.
    for (const auto& v : {humanA_, humanB_, humanC_}) LightPuzzleForm::drawPerson(v, !(isInDark(v) || nightVisionON()));
    LightPuzzleForm::drawLamp(lightA_);
    LightPuzzleForm::drawLamp(lightB_);
}

void Level_Light2lamps::drawMasks() {
    using IM = ImageManager;
    const float s = bg_size();
    if (lightA_->isAlive()) LightPuzzleForm::drawGreenMask(*this, &IM::bind_hotel_lightmask2_green);
    if (lightBisON()) LightPuzzleForm::drawGreenMaskAt(*this, &IM::bind_hotel_lightmask2_green, {deltaXlamp_, 0}, s);
    LightPuzzleForm::drawGreenMaskAt(*this, &IM::bind_hotel_lightmask1_green, deltaLightMask1_, 1.4f * s);
}

}  // namespace qm
