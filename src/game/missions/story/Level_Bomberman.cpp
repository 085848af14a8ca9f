/*
 * Runs a mission in which a bomber walks towards a crowd and his blast kills every bystander.
 * willShootAt counts the shots and checkForDeath notes when he was killed. On each call, logic
 * sets him off if a loud shot has left him alive, and once the blast is due it kills the crowd and
 * raises killed_Everyone_. That flag ends the mission through timeHasElapsed and lets drawMasks
 * grow the white flash.
 */
#include "game/missions/story/Level_Bomberman.h"

#include <algorithm>

#include "core/Random.h"
#include "game/behaviors/Behavior_Death.h"
#include "game/engine/Aim.h"
#include "game/engine/GameLogic.h"
#include "game/engine/Human.h"
#include "game/engine/ImageManager.h"
#include "game/engine/SpriteQuads.h"
#include "game/missions/story/StoryCast.h"
#include "game/records/RecordsManager.h"

namespace qm {
namespace {

StoryMissionInfo bombermanInfo() {
    return {QM_STORY_RECORD_KEY(bomberman),
            "Bomberman",
            {"Bomber man ", "Shinichi ",
             "A suicide bomber is going to attack the financial district. Do not let him detonate his explosives! ",
             "Kill the bomber man before he kill us all!", "Bang on!", "Shoot him down!", "Kill him in under 3s"},
            530,
            1060};
}

constexpr float kSize = 0.4f;

// One walker of the crowd, from four draws of the crowd's generator in this
// order: the side he comes from (odd: the east), how far out he starts, his
// row and his pace.
std::shared_ptr<Human> crowdMember(Random& draws) {
    // Separate statements fix the order of the draws, which function arguments would not. Each
    // member takes exactly four, so one draw more or less would change everybody after him.
    const uint32_t d = draws.next();
    const uint32_t e = draws.next() % 80;
    const uint32_t u = draws.next();
    const uint32_t v = draws.next();
    // float() comes before the minus because u is unsigned and would wrap if negated. Rows run
    // from -0.4 down to -1.3: u = 7 gives -1.1.
    const float y = -float(u % 10) / 10.0f - 0.4f;
    const float runSpeed = float(v % 100) / 100.0f + 0.45f;
    const bool fromEast = d % 2 == 1;
    const float x = fromEast ? float(e) / 10.0f + 0.02f : -0.02f - float(e) / 10.0f;
    // He walks across and, alarmed, runs back far out the side he came from.
    const int32_t dir = fromEast ? Behavior::West : Behavior::East;
    const int32_t runDir = fromEast ? Behavior::East : Behavior::West;
    // With d = 3, e = 45 and v = 30 he starts at x 4.52, walks west at 0.375 and, alarmed, runs
    // east towards 452 at 0.75. The 0.02 in x keeps it off zero, so 100 * x always lies on his own
    // side.
    return Human::walking_RunningDesperateFromToToSpeedRunSpeedDirRunDirSize(
        {x, y}, {fromEast ? -200.0f : 200.0f, y}, {100 * x, y}, runSpeed / 2, runSpeed, dir, runDir, kSize);
}

}  // namespace

Level_Bomberman::Level_Bomberman() : form_(bombermanInfo()) {
    setWind(0);
    setDistance(0);
    const StoryCastMember bomber[] = {
        {.make = [](const auto&) {
             return Human::bombermanAtToSpeedDirSize({2, -0.4f}, {0, -0.4f}, 0.4f, Behavior::West, kSize);
         },
         .deathMode = Behavior_Death::kModeFallback,
         .wallBlood = true,
         .growTarget = 1.25f,
         .target = true},
    };
    humanA_ = StoryCast::build(*this, bomber)[0];

    Random draws(kCrowdSeed);
    bystanders_.reserve(kCrowdSize);
    for (int32_t i = 0; i < kCrowdSize; ++i) {
        bystanders_.push_back(crowdMember(draws));
        addCharacter(bystanders_.back());
    }
}

std::vector<std::string> Level_Bomberman::texturesArray() const {
    using IM = ImageManager;
    return StoryMissionForm::textures(
        {&IM::bank, StoryMissionForm::kAimTexture, &IM::blood_ground, &IM::rocket_explosion, &IM::hurt,
         &IM::windowFrame, &IM::dying_fallback, &IM::dying_knees, &IM::standing, &IM::walking,
         &IM::running_desperate, &IM::running_desperate_back, &IM::talking, &IM::bomberman_dying,
         &IM::bomberman_running, &IM::bomberman_exploding, &IM::bomberman_explosion, &IM::bomberman_walking});
}

void Level_Bomberman::drawBackGround() {
    StoryMissionForm::drawSceneQuad(&ImageManager::bind_bank, bg_origin(), bg_size());
}

float Level_Bomberman::zoom0() { return GameLogic::getGameMode() == 1 ? 1.5f : 1.0f; }

void Level_Bomberman::willShootAt(Point p) {
    Level::willShootAt(p);
    ++shotsfired_;
}

void Level_Bomberman::checkForDeath(Point p) {
    // Comparing his state before and after the base check records only the shot that kills him;
    // later shots leave the time alone.
    const bool wasAlive = humanA_->isAlive();
    Level::checkForDeath(p);
    if (wasAlive && !humanA_->isAlive()) killedAt_ = GameLogic::getGameTime();
}

bool Level_Bomberman::hasExploded() const {
    const auto& now = humanA_->curBehavior();
    // Facing south marks the explosion, as he walks in facing west. The limit is strict, so
    // exactly 0.75 is not yet enough.
    return now && now->dir() == Behavior::South && now->drawTimer() > kBlastAfter;
}

void Level_Bomberman::logic(double dt) {
    const auto aim = GameLogic::getAim();
    // Without an aim the shot counts as heard. The count is never reset, so react() is repeated on
    // each call while he lives.
    if (shotsfired_ > 0 && humanA_->isAlive() && !(aim && aim->isSilenced())) humanA_->react();
    // Decided here, once, in the frame's rules; the drawing only reads the outcome.
    if (killed_Everyone_ || !hasExploded()) return;
    for (const auto& person : bystanders_) person->die();
    killed_Everyone_ = true;
    // The flash's first drawn frame grows by one frame's worth.
    flashDrawnAt_ = GameLogic::getGameTime() - dt;
}

void Level_Bomberman::drawMasks() {
    if (!killed_Everyone_) {
        flash_ = 0;
        return;
    }
    const double now = GameLogic::getGameTime();
    // Growth follows game time, not the number of frames: half a second adds 0.45, and full white
    // takes about 1.1 seconds. The inner max keeps the flash from shrinking should the clock step
    // back.
    flash_ = std::min(1.0f, flash_ + kFlashPerSecond * float(std::max(0.0, now - flashDrawnAt_)));
    flashDrawnAt_ = now;
    const Point o = bg_origin();
    drawRectangleColor(o.x, o.y, bg_size(), bg_size(), 1, 1, 1, flash_);
}

void Level_Bomberman::checkAchievement() {
    // killedAt_ stays at -1 until a shot kills him, so the first test rules out a play where none
    // did.
    if (killedAt_ >= 0 && killedAt_ < kAchievementWithin) provideAchievementReward();
}

}  // namespace qm
