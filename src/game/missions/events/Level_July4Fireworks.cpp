/*
 * Stages a night show in which one walking thief must be shot among twenty standing spectators
 * while ten bursts repeat overhead. The constructor schedules the bursts, then builds the crowd
 * and the thief, who alone goes on the kill list. Each drawn frame walks the burst schedule, moves
 * finished bursts on to their next start, and takes from the fresh ones the flash age that sets
 * the brightness of the light layer. Drawing therefore changes the schedule as well as showing it.
 */
#include "game/missions/events/Level_July4Fireworks.h"

#include "game/behaviors/Behavior_Death.h"
#include "game/behaviors/SpriteAnimation.h"
#include "game/engine/GameLogic.h"
#include "game/engine/Human.h"
#include "game/engine/ImageManager.h"
#include "game/missions/story/StoryCast.h"
#include "game/records/RecordsManager.h"
#include "game/support/RandomHelper.h"
#include "game/support/SoundManager.h"
#include "platform/Graphics.h"
#include "platform/Platform.h"

namespace qm {
namespace {

using IM = ImageManager;
constexpr float kCrowdY = -1.0f, kSize = 0.34f;

struct CrowdRow {
    float x;
    bool runsEast;
    float runSpeed;
};
// Four groups of five: fast runners to the east, fast to the west, slower to the east, slower to
// the west. The constructor indexes this table by the size of spectators_, so the two lengths must
// stay equal.
constexpr CrowdRow kCrowd[20] = {
    {-1.0f, true, 0.72f},   {-1.6f, true, 0.85f},   {-0.35f, true, 0.76f},  {0.21f, true, 0.81f},
    {0.77f, true, 0.79f},   {-0.9f, false, 0.74f},  {-1.53f, false, 0.87f}, {-0.2f, false, 0.73f},
    {0.29f, false, 0.84f},  {0.92f, false, 0.78f},  {-0.75f, true, 0.51f},  {-1.36f, true, 0.69f},
    {-0.03f, true, 0.55f},  {0.45f, true, 0.59f},   {1.02f, true, 0.63f},   {-0.59f, false, 0.55f},
    {-1.2f, false, 0.66f},  {0.06f, false, 0.56f},  {0.57f, false, 0.63f},  {1.15f, false, 0.61f},
};

// Both burst sheets share one frame table; only the first 22 frames show within a burst's second.
const SpriteAnimation kBurst{"tc_fireworks1", "tpf_fireworks1", Level_July4Fireworks::kBurstFrames};

StoryMissionInfo fireworksInfo() {
    return {QM_STORY_RECORD_KEY(july4Fireworks),
            "July4Fireworks",
            {"Fireworks", "1 stealer",
             "Tonight's fireworks show is expected to attract thousands of people... Unfortunately, pickpockets "
             "may show up as well...",
             "Kill the suspicious guy walking behind the crowd.", "Happy 4th of July!", "Look for a suspicious guy...",
             "Kill him when he is behind the car"},
            150,
            300};
}

Graphics* graphics() { return Platform::shared().graphics.get(); }

}  // namespace

Level_July4Fireworks::Level_July4Fireworks() : form_(fireworksInfo()) {
    setWind(0);
    setDistance(0);
    // The bursts draw their random numbers before the crowd does.
    initFireworks();
    criminal_ = Human::walking_RunningDesperateFromToToSpeedRunSpeedDirRunDirSize(
        {0.5f, -1.09f}, {-10, -1.09f}, {-10, -1.09f}, 0.3f, 0.9f, Behavior::West, Behavior::West, kSize);
    criminal_->setStyle(kStylePickpocket);
    criminal_->growTarget(1.2f);
    if (auto death = std::dynamic_pointer_cast<Behavior_Death>(criminal_->deathBehavior()))
        death->setMode(Behavior_Death::kModeKnees);
    for (size_t i = 0; i < spectators_.size(); ++i) {
        const CrowdRow& row = kCrowd[i];
        // Each spectator takes one random number, which puts the standing y between -1.01 and
        // -0.98. The run target uses plain kCrowdY, so the spread narrows as they flee.
        const float y = kCrowdY + RandomHelper::randomFloatBetweenAnd(-0.01f, 0.02f);
        auto h = Human::standing_RunningDesperateFromToSpeedDirRunDirSize(
            {row.x, y}, {row.runsEast ? 10.0f : -10.0f, kCrowdY}, row.runSpeed, Behavior::East,
            row.runsEast ? Behavior::East : Behavior::West, kSize);
        if (auto death = std::dynamic_pointer_cast<Behavior_Death>(h->deathBehavior()))
            death->setMode(Behavior_Death::kModeKnees);
        spectators_[i] = h;
        charactersList_.push_back(h);
        drawList_.push_back(h);
    }
    // Drawn last, over the crowd.
    charactersList_.push_back(criminal_);
    drawList_.push_back(criminal_);
    killList_ = {criminal_};
}

void Level_July4Fireworks::initFireworks() {
    for (int i = 0; i < kFireworks; ++i) {
        // The four draws are separate statements so that their order is fixed; swapping them would
        // change which value gets which number. Starts are 0.4 s apart, give or take 0.2 s each:
        // the first falls between -0.2 and 0.2, the last between 3.4 and 3.8. Neighbours can thus
        // be 0 to 0.8 s apart.
        const float r1 = RandomHelper::randomFloatBetweenAnd(-0.2f, 0.2f);
        const float r2 = RandomHelper::randomFloatBetweenAnd(-0.5f, 0.5f);
        const float r3 = RandomHelper::randomFloatBetweenAnd(-0.2f, 0.2f);
        const float r4 = RandomHelper::randomFloatBetweenAnd(-0.2f, 0.3f);
        timeOfFirework_[size_t(i)] = 0.4 * i + double(r1);
        posOfFirework_[size_t(i)] = {r2, 0.8f + r3};
        sizeOfFireworks_[size_t(i)] = 0.7f + r4;
    }
}

std::vector<std::string> Level_July4Fireworks::texturesArray() const {
    return StoryMissionForm::textures(
        {&IM::july4Fireworks_bg, &IM::july4Fireworks_dark, &IM::july4Fireworks_light, &IM::july4Fireworks_car,
         &IM::fireworks1, &IM::fireworks2, StoryMissionForm::kAimTexture, &IM::blood_ground, &IM::rocket_explosion,
         &IM::hurt, &IM::windowFrame, &IM::standing, &IM::running_desperate, &IM::running_desperate_back,
         &IM::dying_knees, &IM::walking_pickpocket, &IM::dying_fallback_pickpocket});
}

void Level_July4Fireworks::startSound() { SoundManager::playMusic_Fireworks(); }
void Level_July4Fireworks::stopSound() { SoundManager::stopMusic_Fireworks(); }

bool Level_July4Fireworks::burstIsShowing(double& start, double t) {
    // A start of 0.4 shows while t is above 0.4 and below 1.4; the call at 1.4 moves it to 4.4 and
    // returns false. Only one period is added per call, so after a long jump in time it takes
    // several calls to catch up.
    if (t - start >= kBurstSeconds) {
        start += kRepeatSeconds;
        return false;
    }
    return t > start;
}

int Level_July4Fireworks::burstFrameAt(double e) { return kBurst.loopingFrameAt(e); }

float Level_July4Fireworks::lightAlphaFor(float flash) {
    // Rises from 0.3 at age 0 to 1.0 at 0.1 s, then falls back: 0.15 gives 0.65 and 0.2 gives 0.3.
    // That equals the value for no flash, so the light doesn't jump when drawBackGround drops a
    // burst at 0.2 s.
    return flash > 0.1f ? 1.0f - 7.0f * (flash - 0.1f) : 0.3f + 7.0f * flash;
}

void Level_July4Fireworks::drawBackGround() {
    StoryMissionForm::drawSceneQuad(&IM::bind_july4Fireworks_bg, bg_origin(), bg_size());
    ImageManager& images = ImageManager::sharedImageManager();
    const double t = GameLogic::getGameTime();
    float flash = 0;
    for (int i = 0; i < kFireworks; ++i) {
        // A reference, not a copy: burstIsShowing writes the next start back into the schedule
        // through it.
        double& start = timeOfFirework_[size_t(i)];
        if (!burstIsShowing(start, t)) continue;
        const double e = t - start;
        if (i % 2 == 0) images.bind_fireworks1();
        else images.bind_fireworks2();
        const Point at = posOfFirework_[size_t(i)];
        kBurst.drawLooping(at.x, at.y, false, e, sizeOfFireworks_[size_t(i)]);
        // A later burst's flash outshines an earlier one's.
        if (e < 0.2) flash = float(e);
    }
    lastFlash_ = flash;
    StoryMissionForm::drawSceneQuad(&IM::bind_july4Fireworks_dark, bg_origin(), bg_size());
    // The light layer fades through the colour's alpha alone, with r, g and b left at 1, so it
    // needs plain alpha blending. Premultiplied blending and opaque white are put back afterwards,
    // or later draws would inherit the fade.
    if (Graphics* g = graphics()) {
        g->setBlend(BlendMode::Alpha);
        g->setColor({1, 1, 1, lightAlphaFor(flash)});
    }
    StoryMissionForm::drawSceneQuad(&IM::bind_july4Fireworks_light, bg_origin(), bg_size());
    if (Graphics* g = graphics()) {
        g->setBlend(BlendMode::Premultiplied);
        g->setColor({1, 1, 1, 1});
    }
}

void Level_July4Fireworks::drawMasks() {
    StoryMissionForm::drawSceneQuad(&IM::bind_july4Fireworks_car, bg_origin(), bg_size());
}

bool Level_July4Fireworks::enemyEscaped() {
    return GameLogic::getGameTime() > kGraceSeconds && isOutOfBounds(criminal_);
}

void Level_July4Fireworks::checkAchievement() {
    // His x is read at the time of the call, and both edges are excluded. He starts at 0.5 heading
    // west, so he must cover 1.5 units before a kill can count.
    const float x = criminal_->pos().x;
    if (!criminal_->isAlive() && x > kCarLeftX && x < kCarRightX) provideAchievementReward();
    StoryMissionForm::dismissAchievementViewAfter(timeOfAchievement_);
}

}  // namespace qm
