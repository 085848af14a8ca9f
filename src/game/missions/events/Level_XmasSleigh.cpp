/*
 * Runs a mission whose target walks to a sleigh, stands there while it takes off and then rides
 * away on it. The person's behaviors and the sleigh's motion are computed separately, and they
 * stay together because both use kTakeOffSeconds and kVelocidade. The first logic call that finds
 * him standing starts the flight, records its time and sets the losing result, though he can still
 * be killed for the achievement. From then on the frame and position of the sleigh follow from the
 * game time and that recorded time alone.
 */
#include "game/missions/events/Level_XmasSleigh.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "game/behaviors/Behavior_Death.h"
#include "game/behaviors/Behavior_Death_Car.h"
#include "game/behaviors/Behavior_Running_Desperate.h"
#include "game/behaviors/Behavior_Standing.h"
#include "game/behaviors/Behavior_Walking.h"
#include "game/engine/Aim.h"
#include "game/engine/GameLogic.h"
#include "game/engine/Human.h"
#include "game/engine/ImageManager.h"
#include "game/engine/SpriteQuads.h"
#include "game/missions/story/StoryCast.h"
#include "game/records/RecordsManager.h"
#include "game/support/SoundManager.h"

namespace qm {
namespace {

using IM = ImageManager;
constexpr int32_t kStyleGrinch = 37;
constexpr float kWalkingSize = 0.52f;
constexpr int kGridSide = 4;
// Cells are 250 units wide but 251 apart on a 1024-unit sheet, which leaves a one-unit gap so that
// neighbouring frames do not touch.
constexpr float kCell = 250.0f / 1024.0f, kCellStep = 251.0f / 1024.0f;

StoryMissionInfo sleighInfo() {
    return {QM_STORY_RECORD_KEY(xmasSleigh),
            "XmasSleigh",
            {"Santa's sleigh", "Fake Santa",
             "The reindeer are harnessed and ready to depart with the gifts... but wait, it is not time yet... "
             "Someone must be pretending to be Santa Claus!",
             "Eliminate the poser before the sleigh departs!", "Now we are ready to depart...",
             "He is definitely not Santa!", "Kill target but fail mission"},
            150,
            300};
}

Point plus(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }

}  // namespace

Level_XmasSleigh::Level_XmasSleigh() : form_(sleighInfo()) {
    setWind(0);
    setDistance(0);
    const StoryCastMember cast[] = {
        {.make = [](const auto&) {
             auto grinch = Human::walkingFromToSpeedDirSize({-2.5f, -0.58f}, kGrinchDeparturePosition, 0.4f,
                                                            Behavior::East, kWalkingSize);
             // At the sleigh: he stands through the take-off, then rides off on its seat.
             auto stand = Behavior_Standing::atDirSize(Behavior::East, 0.36f);
             // The same duration holds the sleigh still in sleighPositionAt. Changing one without
             // the other would let the rider leave before or after his seat.
             stand->setDuration(kTakeOffSeconds);
             grinch->appendBehavior(stand);
             const Point seat = plus(kGrinchDeparturePosition, {-0.02f, 0.13f});
             // The speed is the length of the sleigh's velocity, sqrt(0.64 + 0.04) or about 0.825,
             // and the destination lies along that same vector. The seat works out at (0.56,
             // -0.45) and the destination at (8.56, 1.55), so he moves parallel to the sleigh.
             const float speed = std::sqrt(kVelocidade.x * kVelocidade.x + kVelocidade.y * kVelocidade.y);
             grinch->appendBehavior(Behavior_Walking::atDirSizeSpeedOriginDestination(
                 Behavior::South, kWalkingSize, speed, seat,
                 plus(seat, {10 * kVelocidade.x, 10 * kVelocidade.y})));
             grinch->append_Behavior(Behavior_Running_Desperate::atDirSizeSpeedDestination(
                 Behavior::East, kWalkingSize, 1.0f, {10, -0.58f}));
             return grinch;
         },
         .style = kStyleGrinch,
         .deathMode = Behavior_Death::kModeFallback,
         .wallBlood = false,
         .groundBlood = true,
         .target = true},
    };
    humanA_ = StoryCast::build(*this, cast)[0];
}

std::vector<std::string> Level_XmasSleigh::texturesArray() const {
    return StoryMissionForm::textures({&IM::xmasSleigh_bg, &IM::xmasSleigh_mask, StoryMissionForm::kAimTexture,
                                       &IM::blood_ground, &IM::rocket_explosion, &IM::hurt, &IM::windowFrame,
                                       &IM::walking_grinch, &IM::running_grinch, &IM::dying_grinch,
                                       &IM::standing_sleigh, &IM::flying_sleigh});
}

float Level_XmasSleigh::zoom0() { return GameLogic::getGameMode() == 1 ? 1.2f : 1.0f; }

void Level_XmasSleigh::logic(double) {
    const Behavior* now = humanA_->curBehavior().get();
    // timeDeparted_ starts at -1 and doubles as the "not yet departed" mark. Once it holds a game
    // time, everything below is skipped, so the departure happens once.
    if (!(now && typeid(*now) == typeid(Behavior_Standing) && timeDeparted_ < 0)) return;
    sleighIsFlying_ = true;
    timeDeparted_ = float(GameLogic::getGameTime());
    if (auto aim = GameLogic::getAim()) aim->setIsSilenced(true);
    setGameResult(13);
    SoundManager::playSoundFileFormatInLoop("grinch", "wav", false);
    // The cast gives null if the current death behavior is absent or of another type, and the step
    // is then skipped. It has to come before setDeathBehavior, which puts a different object in
    // place.
    if (auto death = std::dynamic_pointer_cast<Behavior_Death>(humanA_->deathBehavior()))
        death->setShouldSpillBloodGround(false);
    // Shot on the flying sleigh, he rides on with it.
    auto ride = std::make_shared<Behavior_Death_Car>();
    ride->setDir(Behavior::East);
    ride->setShouldSpillBloodGround(false);
    humanA_->setDeathBehavior(ride);
    humanA_->growTarget(1.5f);
}

bool Level_XmasSleigh::enemyEscaped() {
    // He starts far to the left at x = -2.5, so being out of bounds during the first five seconds
    // does not count.
    return GameLogic::getGameTime() > kGraceSeconds && isOutOfBounds(humanA_);
}

void Level_XmasSleigh::checkAchievement() {
    // Result 13 is the loss set in logic at departure, so a kill before the sleigh leaves does not
    // qualify.
    if (myResult == 13 && !humanA_->isAlive()) provideAchievementReward();
    StoryMissionForm::dismissAchievementViewAfter(timeOfAchievement_);
}

FrameRecord Level_XmasSleigh::sheetFrame(int k) {
    // The second remainder makes negative numbers wrap as well: -1 gives 15, and 16 gives 0. Cell
    // 6 is column 2 of row 1, so its left edge is 502/1024 and its top edge 251/1024.
    const int cell = ((k % (kGridSide * kGridSide)) + kGridSide * kGridSide) % (kGridSide * kGridSide);
    const float u0 = float(cell % kGridSide) * kCellStep, v0 = float(cell / kGridSide) * kCellStep;
    const float u1 = u0 + kCell, v1 = v0 + kCell;
    return {u0, v0, u0, v1, u1, v0, u1, v1, kCell / 2, kCell / 2};
}

int Level_XmasSleigh::flyingFrameAt(double since) {
    const double a = std::max(since, 0.0);
    // Times before the start show frame 0, and 0.1 seconds gives int(2.18), frame 2. From
    // kTakeOffSeconds on, frame 14 stays. Written as a negation, the test also catches a NaN
    // before it could reach the conversion to int.
    if (!(a < kTakeOffSeconds)) return kTakeOffFrames - 1;
    return std::min(int(a / double(kFlyingFrameTime)), kTakeOffFrames - 1);
}

int Level_XmasSleigh::standingFrameAt(double t) {
    const double cycle = double(kStandingFrameTime) * kStandingFrames;
    // One cycle lasts 17 * 11/120, about 1.558 seconds, so t = 1.0 shows frame 10 and t = 1.6 is
    // back at frame 0. Frame 16 wraps to cell 0 in sheetFrame. The min keeps rounding at the end
    // of a cycle from giving 17.
    const double phase = std::fmod(std::max(t, 0.0), cycle);
    return std::min(int(phase / double(kStandingFrameTime)), kStandingFrames - 1);
}

Point Level_XmasSleigh::sleighPositionAt(double t) const {
    if (!sleighIsFlying_) return kSleighDeparturePosition;
    // The sleigh stays put until the take-off frames have played. One second after that it has
    // moved by (0.8, 0.2), from (1.0, -0.51) to (1.8, -0.31).
    const float moving = float(std::max(t - double(timeDeparted_) - kTakeOffSeconds, 0.0));
    return plus(kSleighDeparturePosition, {kVelocidade.x * moving, kVelocidade.y * moving});
}

void Level_XmasSleigh::drawBackGround() {
    StoryMissionForm::drawSceneQuad(&IM::bind_xmasSleigh_bg, bg_origin(), bg_size());
}

void Level_XmasSleigh::drawMasks() {
    const double t = GameLogic::getGameTime();
    ImageManager& images = ImageManager::sharedImageManager();
    // The member is refreshed here, so sleighPosition() reports the place last drawn, not one
    // computed on request.
    sleighPosition_ = sleighPositionAt(t);
    int frame;
    if (sleighIsFlying_) {
        images.bind_flying_sleigh();
        frame = flyingFrameAt(t - double(timeDeparted_));
    } else {
        images.bind_standing_sleigh();
        frame = standingFrameAt(t);
    }
    // Both sheets share one grid, so the sheet bound above must match the function that chose the
    // frame. The mask follows so that it can cover the sleigh.
    drawWithXSize(sheetFrame(frame), sleighPosition_.x, sleighPosition_.y, kSleighWidth);
    StoryMissionForm::drawSceneQuad(&IM::bind_xmasSleigh_mask, bg_origin(), bg_size());
}

}  // namespace qm
