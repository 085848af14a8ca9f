/*
 * Plays a puzzle in two phases split by one event, the death of the antenna. Until then humanA_ is
 * the target, and the clock or too many window shots can lose the mission. logic() notices the
 * dead antenna once, records the time, swaps humanA_ for the walking humanB_ and changes the
 * sound. From then on antennaJustShot_ and the recorded time steer the rest: which man is drawn,
 * which track starts or stops, how long the crash picture stays and when timeHasElapsed() gives
 * him up.
 */
#include "game/missions/events/Level_LightTV.h"

#include <algorithm>
#include <cmath>

#include "game/behaviors/Behavior.h"
#include "game/behaviors/Behavior_Death.h"
#include "game/engine/FrameRegistry.h"
#include "game/engine/GameLogic.h"
#include "game/engine/Human.h"
#include "game/engine/ImageManager.h"
#include "game/engine/Light.h"
#include "game/engine/SpriteQuads.h"
#include "game/missions/story/StoryCast.h"
#include "game/missions/story/StoryRules.h"
#include "game/records/RecordsManager.h"
#include "game/support/SoundManager.h"

namespace qm {
namespace {

StoryMissionInfo tvInfo() {
    return {QM_STORY_RECORD_KEY(lightTV),
            "LightTV",
            {"Busy life", "Mr. Lazy",
             "This guy faked a medical certificate and asked for an invalidity retirement. Now he just sleeps and "
             "watches TV all day long. Let's make him busy again...",
             "Send him to a real doctor.", "Now he deserves an invalidity certificate...", "Shoot the antenna!",
             "Kill him in less than 4 seconds"},
            LightPuzzleForm::kRewardPaid,
            LightPuzzleForm::kRewardFree};
}

// humanA_ and the later humanB_ are separate objects, so each needs this call. A death behavior of
// another type is left as it is.
void fallsBack(const std::shared_ptr<Human>& h) {
    if (auto death = std::dynamic_pointer_cast<Behavior_Death>(h->deathBehavior())) {
        death->setMode(Behavior_Death::kModeFallback);
        death->setShouldSpillBloodWall(false);
    }
}

// He is back from the window once west of this, 2 s after the antenna fell.
constexpr float kBackFromWindowX = 0.6f;
// Both are seconds counted from timeAntennaJustShot_: the first holds back the loss test, the
// second limits the crash picture in drawMasks().
constexpr double kReturnGrace = 2.0, kCrashShown = 0.2;
constexpr float kMarkSize = 0.09f;

void quad(StoryMissionForm::TextureBinder texture, Level& level) { LightPuzzleForm::drawBackgroundQuad(level, texture); }

}  // namespace

Level_LightTV::Level_LightTV() : form_(tvInfo()) {
    LightPuzzleForm::setUpLevel(*this);
    humanA_ = Human::standingAtDirSize({0.55f, -0.4f}, Behavior::East, 0.52f);
    fallsBack(humanA_);
    addCriminal(humanA_);
    poste_ = Light::placeHolderAtPosSize({-1.47f, 0.43f}, 1.5f);
    antena_ = Light::placeHolderAtPosSize({0.22f, 0.95f}, 8.0f);
    // Both placeholders join the character and object lists but are not added as criminals. Their
    // isAlive() later tells logic() and the drawing code whether they have been shot.
    for (const auto& lamp : {poste_, antena_}) {
        charactersList().push_back(lamp);
        objectList().push_back(lamp);
    }
}

std::vector<std::string> Level_LightTV::texturesArray() const {
    using IM = ImageManager;
    return StoryMissionForm::textures(
        {&IM::TV_bg_green, &IM::TV_bg_night, &IM::TV_antenaCrash_green, &IM::TV_antenaCrash_night, &IM::TV_poste_green,
         &IM::TV_poste_night, &IM::TV_TVon_green, &IM::TV_TVon_night, &IM::TV_TVnoise1, &IM::TV_TVnoise2,
         &IM::TV_TVnoise3, &IM::TV_windows_green, &IM::TV_windows_night, &IM::TV_windowsOnly_green,
         &IM::cafe_layers_night, StoryMissionForm::kAimTexture, &IM::blood_ground, &IM::rocket_explosion, &IM::hurt,
         &IM::windowFrameNightVision, &IM::standing, &IM::walking, &IM::dying_fallback});
}

void Level_LightTV::logic(double) {
    // The flag lets everything below run just once, on the first call that finds the antenna dead.
    if (antena_->isAlive() || antennaJustShot_) return;
    antennaJustShot_ = true;
    timeAntennaJustShot_ = float(GameLogic::getGameTime());
    // The picture is gone: he walks to the TV, in front of the window, waits and walks back.
    if (humanA_->isAlive()) {
        // humanB_ starts on the spot where humanA_ was placed, so the swap does not make the man
        // jump. He is added before humanA_ is removed, which keeps a criminal listed throughout.
        // If humanA_ is already dead, humanB_ stays null.
        humanB_ = Human::walkingStandingWalking_RunningDesperateFromToDurTo2RunToSpeedRunSpeedDirDir2RunDirSize(
            {0.55f, -0.4f}, {1.0f, -0.4f}, 2.0, {0.55f, -0.4f}, {0.55f, -0.4f}, 0.1f, 1.0f, Behavior::East,
            Behavior::West, Behavior::West, 0.52f);
        fallsBack(humanB_);
        addCriminal(humanB_);
        removeCriminal(humanA_);
    }
    // startSound() and stopSound() choose between these two tracks by antennaJustShot_, so the
    // flag and the playing track have to change together.
    SoundManager::stopMusic_TVon();
    SoundManager::playMusic_TVoff();
}

void Level_LightTV::willShootAt(Point p) {
    ++nShots_;
    if (!onWindow(p)) return;
    // The count is read before it grows: the first window shot goes to slot 0, and the eleventh,
    // with windowShots_ at 10, overwrites slot 0 again.
    posOfShot_[size_t(windowShots_) % kMarks] = p;
    ++windowShots_;
}

bool Level_LightTV::timeHasElapsed() {
    const double now = GameLogic::getGameTime();
    // humanB_ starts at x 0.55, already west of 0.6, so without the grace period the mission would
    // be lost at once. With the antenna shot at 10 s, his position counts only after 12 s. The
    // test relies on logic() having stored the time first. With no humanB_ the answer is true.
    if (!antena_->isAlive() && now > double(timeAntennaJustShot_) + kReturnGrace)
        return !humanB_ || humanB_->pos().x < kBackFromWindowX;
    // Three window shots are tolerated and the fourth loses, as does passing 36 s. Neither limit
    // applies once the antenna is down.
    if (antena_->isAlive()) return now > kAntennaDeadline || windowShots_ > kWindowShotsAllowed;
    return false;
}

void Level_LightTV::startSound() {
    if (antennaJustShot_) SoundManager::playMusic_TVoff();
    else SoundManager::playMusic_TVon();
}

void Level_LightTV::stopSound() {
    if (antennaJustShot_) SoundManager::stopMusic_TVoff();
    else SoundManager::stopMusic_TVon();
}

void Level_LightTV::checkAchievement() {
    if (StoryRules::wonWithin(*this, kAchievementSeconds)) provideAchievementReward();
    StoryMissionForm::dismissAchievementViewAfter(timeOfAchievement_);
}

int Level_LightTV::noiseAt(double t) {
    static constexpr int kCycle[] = {1, 2, 3, 2};
    // At t = 0.5 the quotient 2.5 is cut to 2, which gives picture 3; at 0.9 it is cut to 4, which
    // wraps to index 0 and picture 1. t must not be negative, since the remainder could then be a
    // negative index.
    return kCycle[int64_t(std::trunc(t / 0.2)) % 4];
}

void Level_LightTV::drawTVnoise() {
    using IM = ImageManager;
    switch (noiseAt(GameLogic::getGameTime())) {
        case 1: quad(&IM::bind_TV_TVnoise1, *this); break;
        case 2: quad(&IM::bind_TV_TVnoise2, *this); break;
        default: quad(&IM::bind_TV_TVnoise3, *this); break;
    }
}

void Level_LightTV::drawNightVisionTransition(int windows) {
    LightPuzzleForm::drawNightVisionTransition(
        *this, windows != 0 ? &ImageManager::bind_TV_windows_night : &ImageManager::bind_TV_bg_night, 0.5f);
}

void Level_LightTV::drawBackGround() {
    quad(&ImageManager::bind_TV_bg_green, *this);
    drawNightVisionTransition(0);
}

void Level_LightTV::drawCast() {
    LightPuzzleForm::drawPerson(antennaJustShot_ ? humanB_ : humanA_, !nightVisionON());
    LightPuzzleForm::drawLamp(poste_);
    LightPuzzleForm::drawLamp(antena_);
}

void Level_LightTV::drawMasks() {
    using IM = ImageManager;
    const bool green = nightVisionON();
    if (antena_->isAlive()) {
        quad(green ? &IM::bind_TV_TVon_green : &IM::bind_TV_TVon_night, *this);
    } else {
        // For the first 0.2 s the crash picture lies beneath the noise; afterwards the noise is
        // drawn without it.
        if (GameLogic::getGameTime() - double(timeAntennaJustShot_) < kCrashShown)
            quad(green ? &IM::bind_TV_antenaCrash_green : &IM::bind_TV_antenaCrash_night, *this);
        drawTVnoise();
    }
    if (poste_->isAlive()) quad(green ? &IM::bind_TV_poste_green : &IM::bind_TV_poste_night, *this);
    if (green)
        for (int i = 0; i < 3; ++i) quad(&IM::bind_TV_windowsOnly_green, *this);
    quad(&IM::bind_TV_windows_green, *this);
    drawNightVisionTransition(1);
    // The marks of the last ten shots on the window.
    const FrameRecord& mark = FrameRegistry::shared().frame("tc_cafe_layers_night_07");
    // Below ten shots only the first windowShots_ slots hold a recorded point; from ten on all of
    // them do. The marks come last so that they lie over the window layers.
    for (size_t i = 0; i < std::min<size_t>(size_t(windowShots_), kMarks); ++i) {
        ImageManager::sharedImageManager().bind_cafe_layers_night();
        drawWithXSize(mark, posOfShot_[i].x, posOfShot_[i].y, kMarkSize);
    }
}

}  // namespace qm
