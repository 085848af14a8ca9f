/*
 * Runs a mission from loading to its result, and turns tilt and touch into camera movement, spread
 * and shots. One GameState, reached through state(), is shared by the functions here.
 * carregaFaseDoMundoReloadTextures loads the level, makes the aim and hands the texture list over;
 * startGame then sets the clocks and the game going. After that drawFrame does the work: it
 * measures the time step, runs runningStep while the state is 2, and draws the scene, the aim and
 * the mini map. Textures are made at their first bind, some from decodings started ahead on the
 * worker pool. pause, fimDaFase and termina stop, finish and clear the mission.
 */
#include "game/engine/GameLogic.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <future>
#include <map>
#include <numbers>
#include <tuple>
#include <utility>

#include "core/Calendar.h"
#include "core/Clock.h"
#include "core/Format.h"
#include "core/Log.h"
#include "core/WorkerPool.h"
#include "game/config/ABTestManagerSniper.h"
#include "game/config/UserRetentionManager.h"
#include "game/engine/Aim.h"
#include "game/engine/GameScreen.h"
#include "game/engine/ImageManager.h"
#include "game/engine/Level.h"
#include "game/engine/LevelManager.h"
#include "game/records/Chapter.h"
#include "game/records/RecordsManager.h"
#include "game/support/SniperEvents.h"
#include "game/support/SoundManager.h"
#include "game/support/Utils.h"
#include "game/time/NtpOffsetHolder.h"
#include "libs/analytics/GameAnalytics.h"
#include "platform/ImageCodec.h"
#include "platform/Motion.h"
#include "platform/Platform.h"
#include "ui/Window.h"

namespace qm {
namespace {

// All the mutable state of the running game, in one object so that reset() can replace it whole.
// The mode choices and the texture slots outlive a single mission; the clocks, references and
// camera are set anew at each load.
struct GameState {
    // 0 no mission, 1 loaded but not started, 2 running, 3 paused, 5 ended with a result. Shots,
    // spread and level logic run in 2 only; isInGame also leaves out 4.
    int gameState = 0;
    std::shared_ptr<Level> level;
    std::shared_ptr<Aim> aim;
    int currentMission = 0, currentChapter = 0;

    // Clocks: wall-clock seconds, and seconds of play.
    double ultimoPlay = 0;
    // Play time added up before ultimoPlay. The current total is this plus the time since
    // ultimoPlay, or this alone while bankedForBackground is set.
    double tempoPassado = 0;
    double gameTime = 0;
    double currentTime = 0;
    // Clock time of the last frame; 0 means none has been drawn yet, so the first frame takes no
    // time step.
    double lastDrawTime = 0;
    bool inBackground = false;
    bool bankedForBackground = false;  // the play time up to the background is in tempoPassado

    // Set and cleared by the touch handlers; updateSpread reads it once a frame, so a touch
    // shorter than a frame may widen nothing and still fire in touchesEnded.
    bool isTouchingScreen = false;
    Point touchPoint;
    // Play times of the last frame seen with and without a finger down. Which of the two is later
    // tells updateSpread whether the touch has just changed; -10 puts the last touch well before
    // the start, so the spread begins at its minimum.
    double lastTimeWasTouching = -10.0, lastTimeWasNotTouching = 0;
    // range is the present spread; lastRange is its value when the finger last went down or up,
    // from which range is worked out.
    float range = 0, lastRange = 0;

    Point posicaoCamera;
    // Scene units per screen unit, the reciprocal of the zoom: zoom 2 is stored as 0.5. setZoom
    // keeps it above zero for ordinary zooms, as other code divides by it.
    float scaleFactor = 1;
    float scaleFactorAim = 1;
    bool isZoomedIn = false;
    // -1 means not chosen yet, which inicia replaces. gMode 0 moves the aim and 1 the scenery;
    // cMode 0 is drag and 1 is tilt.
    int gMode = -1, cMode = -1;

    // Tilt.
    std::shared_ptr<Motion> motionManager;
    // The posture that counts as level. While it is empty, calibrateGyroDuringRunning tries to
    // take it at each running frame.
    std::optional<Attitude> attitudeRef;
    // Roll angles in radians at the moment of calibration, from gravity and from the
    // accelerometer. kNotCaptured marks one not taken, and without the gravity one the tilt does
    // not move the camera.
    double gravityAngleRef = GameLogic::kNotCaptured, accelAngleRef = GameLogic::kNotCaptured;
    float accelX = 0, accelY = 0, accelZ = 0;
    // Clock time at which the camera began pressing against the upper or lower bound; 0 while it
    // is not.
    double timeOnBoundary = 0;
    bool shouldDrawCorrectDeviceAnimation = false;

    // File names by slot, with textureNames and placeholders running parallel. A name here with a
    // texture id of 0 is a slot not bound so far.
    std::vector<std::string> texturesArray;
    std::array<TextureId, GameLogic::kTextureSlots> textureNames{};
    std::array<bool, GameLogic::kTextureSlots> placeholders{};  // the slot draws the placeholder
    // Sheets decoding before their first bind, by file name (decodeEarly).
    std::map<std::string, std::future<ImageCodec::Result>> early;
    // Name behind the last bindTexture call. It is a hint only: bindTexture also checks what the
    // graphics really has bound.
    std::string curTexture;
};

GameState& state() {
    static GameState s;
    return s;
}

// Plain pointer with a constant initialiser: still valid while statics are torn down.
GameScreen* screenPointer = nullptr;

double now() { return Clock::shared().now(); }

Graphics* graphics() { return Platform::shared().graphics.get(); }

// The image (or the placeholder, said once) into a texture slot.
void placeTexture(const std::string& name, int slot, const std::optional<Image>& image) {
    Graphics* g = graphics();
    TextureId texture = image ? g->createTexture(*image, name) : 0;
    if (!texture) {
        // Still draw something visible where the art is missing or unreadable.
        Log::once("texture:" + name, LogLevel::Error, "game: texture \"%s\" is missing or unreadable; drawing a placeholder",
                  name.c_str());
        texture = g->createTexture(ImageCodec::placeholder(), name);
    }
    auto& s = state();
    if (s.textureNames[size_t(slot)]) g->deleteTexture(s.textureNames[size_t(slot)]);
    s.textureNames[size_t(slot)] = texture;
    s.placeholders[size_t(slot)] = !image;
}

// A mission's picture as it goes up: at 16 bits a pixel where that does not
// show (RGB565 for opaque ones, the backgrounds; RGBA4444 for sprite sheets,
// whose see-through pixels are their edges); soft pictures stay at 8 bits.
// Half the driver's memory and half the copying for those.
ImageCodec::Result decodeForUpload(const std::filesystem::path& path) {
    ImageCodec::Result decoded = ImageCodec::decodeFile(path);
    if (decoded.image) ImageCodec::packForUpload(*decoded.image);
    return decoded;
}

// A mission lists every sheet it may draw from (people dying, running away, the
// blood), many for moments that never come in a given attempt, so a slot's file
// becomes a texture the first time it is bound rather than when the mission
// loads: the driver holds only what the attempt has drawn. A sheet decodes and
// goes up in a few milliseconds, inside the frame that first needs it, unless
// its decoding was started as the mission loaded (startEarlyDecoding).
TextureId slotTexture(size_t slot) {
    // Precondition: slot is below kTextureSlots, since the array is indexed before the list's
    // length is tested. A slot past the list, or a call without graphics, gives back whatever id
    // is stored, which may be 0.
    auto& s = state();
    if (s.textureNames[slot] || slot >= s.texturesArray.size() || !graphics()) return s.textureNames[slot];
    const std::string& name = s.texturesArray[slot];
    const std::optional<std::filesystem::path> found = Utils::imagePathForName(name);
    ImageCodec::Result decoded;
    std::future<ImageCodec::Result> early;
    if (auto started = s.early.find(name); started != s.early.end()) {
        // The future leaves the map before it is waited for, because get() empties it and a spent
        // entry would make decodeEarly believe the sheet is still on its way. A second slot with
        // the same name then decodes the file itself.
        early = std::move(started->second);
        s.early.erase(started);
    }
    if (early.valid()) {
        try {
            // Blocks the frame until the worker is done if the decoding is still under way; an
            // exception from the task comes out here as well.
            decoded = early.get();
        } catch (const std::exception& e) {  // the pool went first (the process is ending)
            decoded.error = name + ": not decoded: " + e.what();
        }
    } else if (found) {
        decoded = decodeForUpload(*found);
    }
    // With no file found, decoded is still empty here, and imageOrDownloaded decides whether there
    // is an image. Without one, placeTexture puts up the placeholder.
    placeTexture(name, int(slot), Utils::imageOrDownloaded(name, found, std::move(decoded)));
    return s.textureNames[slot];
}

// Starts decoding a sheet on the worker pool, unless it is decoding already or
// a slot holds its texture.
void decodeEarly(const std::string& name) {
    auto& s = state();
    if (name.empty() || s.early.count(name)) return;
    // A slot showing the placeholder does not count as holding the sheet, so a file that has
    // turned up since gets its decoding.
    for (size_t i = 0; i < s.texturesArray.size(); ++i)
        if (s.texturesArray[i] == name && s.textureNames[i] && !s.placeholders[i]) return;
    if (const auto found = Utils::imagePathForName(name))
        s.early.emplace(name, WorkerPool::shared().run([path = *found] { return decodeForUpload(path); },
                                                       WorkerPool::Urgency::Now));
}

// The sheets worth decoding before the next mission is known: the scope's window
// frame (70 of the 90 missions of chapters 1 to 19 list it), the people standing
// and walking (about half of them), the plain aim's sheet, and the default
// background, which only 4 missions draw but among them the first a new player
// meets (chapter 1, mission 1). A mission that lists one takes it at its first bind.
std::vector<std::string> commonSheets() {
    ImageManager& images = ImageManager::sharedImageManager();
    return {images.hotel(), images.standing(), images.walking(), images.windowFrame(), images.aim_07()};
}

// As a mission loads: the common sheets it lists, its first slot (its
// background, as most lists are written) and its aim's sheet decode on the
// worker pool while the rest loads. Sheets started ahead that it does not list
// are dropped; what its first frame did not bind after all is dropped after it
// (dropEarlyDecoding).
void startEarlyDecoding(const std::shared_ptr<Aim>& aim) {
    auto& s = state();
    // Only names in the mission's list count, because slotTexture looks for a started decoding
    // under the names of that list.
    auto listed = [&s](const std::string& name) {
        return std::find(s.texturesArray.begin(), s.texturesArray.end(), name) != s.texturesArray.end();
    };
    // Must follow the new list being stored in texturesArray; against the old list the wrong
    // sheets would be dropped.
    std::erase_if(s.early, [&](const auto& started) { return !listed(started.first); });
    std::vector<std::string> names = commonSheets();
    if (aim) names.push_back(aim->aimTexture());
    // The first slot is queued ahead of the common sheets. A name that turns up twice, say as
    // background and as common sheet, is queued once, since decodeEarly skips what is already in
    // the map.
    if (!s.texturesArray.empty()) decodeEarly(s.texturesArray.front());
    for (const std::string& name : names)
        if (listed(name)) decodeEarly(name);
}

// An unfinished decoding ends on its worker, unused.
void dropEarlyDecoding() { state().early.clear(); }

RecordsManager& theRecord() { return RecordsManager::sharedRecordsManager(); }

std::shared_ptr<Chapter> currentChapter() { return LevelManager::sharedLevelManager().curChapter(); }

// Frees the textures but leaves texturesArray alone, so a later bind of a listed slot would load
// its file again. Ids are zeroed even without graphics, when there is nothing to delete them with.
void deleteTextures() {
    auto& s = state();
    Graphics* g = graphics();
    for (auto& texture : s.textureNames) {
        if (texture && g) g->deleteTexture(texture);
        texture = 0;
    }
    dropEarlyDecoding();
}

// Seconds of play so far: stands still while the application is in the background.
double playTime() {
    const auto& s = state();
    // Once banked, ultimoPlay is out of date, and adding the time since it would count the stay in
    // the background.
    if (s.bankedForBackground) return s.tempoPassado;
    return now() - s.ultimoPlay + s.tempoPassado;
}

// Moves the time since ultimoPlay into tempoPassado and restarts the count from now. With 10 s
// banked and 4 s since the last start, tempoPassado becomes 14. Time already banked for the
// background is not added twice, and a call made in the background leaves the clock standing.
void bankPlayTime() {
    auto& s = state();
    if (!s.bankedForBackground) s.tempoPassado += now() - s.ultimoPlay;
    s.ultimoPlay = now();
    s.bankedForBackground = s.inBackground;
}

// Starts counting from now without adding what passed since ultimoPlay, which is how unpause
// leaves the pause out. In the background the clock stays frozen until
// handleApplicationWillEnterForeground restarts it.
void startPlayClock() {
    auto& s = state();
    s.ultimoPlay = now();
    s.bankedForBackground = s.inBackground;
}

// Called at the load and again at startGame, so the time spent reading the briefing is not play
// time. A lastDrawTime of 0 is left as it is, to keep its meaning of no frame yet.
void resetClocksAndTouches() {
    auto& s = state();
    s.gameTime = 0;
    s.lastTimeWasNotTouching = 0;
    s.lastTimeWasTouching = -10.0;
    s.currentTime = 0;
    s.tempoPassado = 0;
    s.range = s.lastRange = 0;
    // Loading the mission is no frame missed.
    if (s.lastDrawTime != 0) s.lastDrawTime = now();
    startPlayClock();
}

// Keeps readings inside the domain of asin; a jolt can push an accelerometer beyond 1, and asin
// would then give NaN.
float clampUnit(double v) { return float(std::clamp(v, -1.0, 1.0)); }

// Empty until createMotionManager has found a motion source, and whenever that source has no
// sample.
std::optional<DeviceMotion> currentMotion() {
    const auto& s = state();
    if (!s.motionManager) return std::nullopt;
    return s.motionManager->deviceMotion();
}

Vector3 currentGravity() {
    auto motion = currentMotion();
    return motion ? motion->gravity : Vector3{};
}

std::optional<Attitude> currentAttitude() {
    auto motion = currentMotion();
    if (!motion) return std::nullopt;
    return motion->attitude;
}

// The sideways angle of a gravity or acceleration reading, folded past the vertical.
double rollAngle(double x, double z) {
    double angle = std::asin(std::clamp(x, -1.0, 1.0));
    // asin alone cannot tell a tilt from its mirror image beyond the vertical; the sign of z can.
    // With x = 0.5 the angle is 0.52 for z below zero and pi - 0.52 = 2.62 for z above it; x =
    // -0.5 gives -0.52 and -2.62.
    if (std::asin(std::clamp(z, -1.0, 1.0)) > 0) angle = (angle > 0 ? std::numbers::pi : -std::numbers::pi) - angle;
    return angle;
}

std::string format(const char* pattern, int a, int b) { return formatString(pattern, a, b); }

// Reads the chapter and mission from the record, so the record must already name the mission that
// the event is about.
Value chapterMissionParameter() {
    return Value(Value::Dictionary{
        {"v4.7", Value(format("Capitulo %d Missao %d", theRecord().lastChapterStarted(), theRecord().lastMissionStarted()))}});
}

// The bonus-round wheel at a mission load; true when it was shown.
bool maybeShowBonusRound(int mission, int chapter, bool multiplayer) {
    RecordsManager& r = theRecord();
    // Needs the network time to have been fetched, and gives up once the three unlocks are owned
    // or the wheel was shown in this session.
    if (r.showedBonusInThisSession() || multiplayer || !worldMapNtpOffset().getNtpOffset_retrieved()) return false;
    if (r.unlocked_gauss() && r.unlocked_magic() && r.unlocked_psycho()) return false;
    const auto& retention = UserRetentionManager::current();
    const double sinceLast =
        retention ? now() - kReferenceDateOffset - retention->lastTimeShowedBonusRound().sinceReferenceDate : 0;
    const int shown = r.showedBonus();
    // Mission 4 only, at most three times: first from chapter 2, then from chapter 5, then from
    // chapter 8. A player who first qualifies in chapter 6 gets the first showing there and the
    // second at a later mission 4, once a day has passed.
    const bool due = mission == 4 && ((shown == 0 && chapter >= 2) || (shown == 1 && chapter >= 5 && sinceLast > 86400) ||
                                      (shown == 2 && chapter >= 8 && sinceLast > 86400));
    if (!due) return false;
    GameLogic::gameScreen().goBonusRoundViewAnimated(false);
    r.setShowedBonusInThisSession(true);
    r.setShowedBonus(shown + 1);
    // Saved straight away, as the day's wait before the next showing is counted from this date.
    if (retention) {
        retention->setLastTimeShowedBonusRound(Value::Date{now() - kReferenceDateOffset});
        retention->save();
    }
    char event[96];
    std::snprintf(event, sizeof event, "BONUS_ROUND: Mostrou roleta no capitulo %d", chapter);
    GameAnalytics::sendEvent(event);
    return true;
}

// The picture names what a tap will do: zoom_OFF while zoomed in, zoom_ON otherwise.
void setButtonImageForZoom(bool zoomedIn) {
    GameLogic::gameScreen().setImage(HudOutlet::bt_zoom, zoomedIn ? "zoom_OFF.png" : "zoom_ON.png");
}

void showBulletsRemaining(const std::shared_ptr<Chapter>& chapter) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", chapter->bulletsRemaining());
    GameLogic::gameScreen().setText(HudOutlet::lb_bulletsRemaining, text);
}

// The aim point of a shot: the camera when the scenery moves, the scope's place otherwise.
std::optional<Point> shotPoint() {
    // No value without an aim, so callers may use the aim whenever they get a point.
    const auto& s = state();
    if (!s.aim) return std::nullopt;
    if (s.gMode == 1) return s.posicaoCamera;
    if (s.gMode == 0) {
        // The aim's position is in its own scale and has to be brought to the scene's before the
        // camera is added. At zoom 2, k is 0.5 / 1; an aim at x = 0.4 with the camera at 1.0 hits
        // x = 0.4 * 0.5 + 1.0 = 1.2.
        const float k = s.scaleFactor / s.scaleFactorAim;
        const Point p = s.aim->pos();
        return Point{p.x * k + s.posicaoCamera.x, p.y * k + s.posicaoCamera.y};
    }
    return std::nullopt;
}

// Asks the level afresh at each running frame and shows or hides to match, so a script changes the
// hints just by changing its answers.
void tutorialHints(Level& level) {
    GameScreen& screen = GameLogic::gameScreen();
    if (level.tutorComment()) {
        screen.goDialogViewAnimated(true);
        // Done after the dialog is put up, so that the pause button is not left underneath it.
        screen.bringPauseToFront();
    } else {
        screen.dismissDialogView(true);
    }
    if (level.tutorComment2())
        screen.showCommentTutorial();
    else
        screen.hideCommentTutorial();
    if (auto warning = level.tutorCommentWarning()) {
        screen.setCommentWarningText(*warning);
        screen.showCommentWarning();
    }
    else
        screen.hideCommentWarning();
}

void zoomHint(Level& level) {
    if (!level.shouldShowZoomButton()) return;
    const auto& s = state();
    // For the first 7.2 s, twelve periods of 0.6 s, the button blinks until the player zooms. At
    // 1.0 s the period is 1, odd, and shows zoom_OFF; at 1.3 s it is 2 and shows zoom_ON.
    // Afterwards the picture follows the real zoom.
    if (s.gameTime < 7.2 && !s.isZoomedIn) {
        const long periods = long(std::floor(s.gameTime / 0.6));
        GameLogic::gameScreen().setImage(HudOutlet::bt_zoom, periods % 2 ? "zoom_OFF.png" : "zoom_ON.png");
    } else {
        setButtonImageForZoom(s.isZoomedIn);
    }
}

// Widens the spread by 0.05 a second while a finger is down, up to 0.5, and narrows it by 0.1 a
// second afterwards, down to 0.01. From 0.1, holding for 2 s gives 0.2, and 1 s after release it
// is back at 0.1.
void updateSpread() {
    auto& s = state();
    if (s.isTouchingScreen) {
        // True only on the first frame of a touch, when the untouched time is still the later one.
        // The spread reached so far becomes the starting value; latching it on later frames would
        // compound the growth.
        if (s.lastTimeWasTouching < s.lastTimeWasNotTouching) s.lastRange = s.range;
        s.lastTimeWasTouching = s.gameTime;
        s.range = std::min(float(s.lastRange + (s.gameTime - s.lastTimeWasNotTouching) * 0.05), 0.5f);
        // Comes after the new range is set, and on each touched frame; the aim decides in
        // fireAtWill what to do with the call.
        GameLogic::fireAtWill();
    } else {
        if (s.lastTimeWasNotTouching < s.lastTimeWasTouching) s.lastRange = s.range;
        s.lastTimeWasNotTouching = s.gameTime;
        s.range = std::max(float(s.lastRange - (s.gameTime - s.lastTimeWasTouching) * 0.1), 0.01f);
    }
}

// The running part of a frame.
void runningStep(double dt, const std::shared_ptr<Level>& level, const std::shared_ptr<Aim>& aim) {
    auto& s = state();
    GameLogic::calibrateGyroDuringRunning();
    if (s.gameState != 2) return;  // a device that cannot be calibrated pauses
    s.gameTime = playTime();
    if (level) {
        tutorialHints(*level);
        zoomHint(*level);
    }
    if (auto chapter = currentChapter(); chapter && chapter->shouldShowBulletsRemaining()) showBulletsRemaining(chapter);

    // Once the player has been killed, camera, spread and aim stand still, while the level's logic
    // goes on so that it can finish the mission.
    const bool playerKilled = level && level->playerWasKilled();
    if (s.cMode == 1 && !playerKilled) {
        GameLogic::updatePosWithAccelAndDt(dt);
        // The aim's own shake takes precedence; the level's shake is applied only when the aim has
        // none, so the two do not add up.
        if (aim && aim->shouldShake()) {
            Point v = aim->cameraShake();
            GameLogic::updatePosAndShakeCameraWithVelocityAndDt(v.x, v.y, dt);
        } else if (level && level->shouldShakeCamera()) {
            Point v = level->cameraShakeAmplitude();
            GameLogic::updatePosAndShakeCameraWithVelocityAndDt(v.x, v.y, dt);
        }
        updateSpread();
    }
    if (!playerKilled && aim) aim->updateDt(s.gameTime, dt);
    if (level) level->behaviorLogicCurTime(dt, s.gameTime);
}

void drawScene(const std::shared_ptr<Level>& level, const std::shared_ptr<Aim>& aim) {
    Graphics* g = graphics();
    if (!g) return;
    const auto& s = state();
    const float w = Utils::getScreenWidth(), h = Utils::getScreenHeight();
    // Makes one unit equally long both ways: y runs from -1 to 1 and x from -w/h to w/h. On 960 x
    // 640 the aspect is 0.667, and x = 1.5 lands on the right edge. A screen without size falls
    // back to 1.
    const float aspect = (w > 0 && h > 0) ? h / w : 1;
    g->clear({0, 0, 0, 1});
    if (!level && !aim) return;
    g->matrixMode(MatrixMode::ModelView);
    // Transforms apply to the vertices in reverse order: first the camera is subtracted, then the
    // zoom, then the aspect. With the translation ahead of the scaling, the camera would no longer
    // be in scene units.
    auto sceneTransform = [&] {
        g->loadIdentity();
        g->scale(aspect, 1, 1);
        g->scale(1 / s.scaleFactor, 1 / s.scaleFactor, 1);
        g->translate(-s.posicaoCamera.x, -s.posicaoCamera.y, 0);
    };
    if (level) {
        sceneTransform();
        level->draw();
    }
    // The aim is placed without the camera and in its own scale, so neither scrolling nor zooming
    // the scene shifts it on the screen.
    if (aim) {
        g->loadIdentity();
        g->scale(aspect, 1, 1);
        g->scale(1 / s.scaleFactorAim, 1 / s.scaleFactorAim, 1);
        aim->draw();
    }
    // The aim's transform replaced the scene's, so it is set again for the mini map, which is
    // drawn over both.
    if (level) {
        sceneTransform();
        level->drawMiniMap();
    }
}

}  // namespace

// ---- states ---------------------------------------------------------------

int GameLogic::getCurrentState() { return state().gameState; }
bool GameLogic::gameStateIsRunning() { return state().gameState == 2; }
bool GameLogic::isPaused() { return state().gameState == 3; }
bool GameLogic::isInGame() { return state().gameState != 0 && state().gameState != 4; }

// ---- the game screen ------------------------------------------------------

void GameLogic::setGameScreen(GameScreen* screen) { screenPointer = screen; }

GameScreen& GameLogic::gameScreen() {
    static GameScreen* none = new GameScreen();  // shows nothing; never destroyed, levels ask it at exit
    return screenPointer ? *screenPointer : *none;
}

bool GameLogic::hasGameScreen() { return screenPointer != nullptr; }

// ---- loading, starting, ending --------------------------------------------

void GameLogic::carregaFaseDoMundoReloadTextures(int mission, int chapter, bool reload) {
    auto& s = state();
    GameScreen& screen = gameScreen();
    RecordsManager& r = theRecord();
    LevelManager& manager = LevelManager::sharedLevelManager();

    resetClocksAndTouches();
    s.gameState = 1;
    s.isTouchingScreen = false;

    std::shared_ptr<Chapter> chapterRecord = manager.curChapter();
    // Read before the mission runs; the events and the purchase mode below compare this mission
    // with it to tell a first attempt from a replay.
    const int highestBeaten = chapterRecord ? chapterRecord->highestLevelBeaten() : 0;
    SniperEvents::startLevelHasWonAimType(int(getCurrentLevel()), mission <= highestBeaten, r.aim());

    s.attitudeRef.reset();
    s.currentMission = mission;
    s.currentChapter = chapter;
    // The old aim goes before the new level is loaded, so a load that makes no aim does not keep
    // the previous mission's.
    s.aim.reset();
    s.isZoomedIn = false;

    s.level = manager.loadLevel(mission);
    const std::shared_ptr<Level> level = s.level;

    setZoom(level ? level->zoom0() : 1.0f);
    s.scaleFactorAim = 1.0f;
    s.shouldDrawCorrectDeviceAnimation = false;
    s.gravityAngleRef = s.accelAngleRef = kNotCaptured;
    s.posicaoCamera = level ? level->posicaoCamera0() : Point{0, 0};

    // The aim needs a level and a mode already chosen: inicia replaces a gMode of -1 only further
    // down. The radius depends on the mode at this moment, and modifyAim runs afterwards so that
    // the level can adjust the aim just made.
    if (level && (s.gMode == 1 || s.gMode == 0)) {
        s.aim = level->aimWithRadiusPos(s.gMode == 1 ? 1.05f : 0.86f, {0, 0});
        level->modifyAim();
    }

    // After the level and the aim are in place: reloading the textures takes the list from the one
    // and a sheet to decode early from the other.
    inicia(reload);
    if (level) level->loadUI();

    // Everything optional is hidden first and then shown again where the level asks for it, so
    // nothing stays visible from the previous mission.
    screen.setHidden(HudOutlet::vi_loading, true);
    screen.setHidden(HudOutlet::bt_pause, false);
    screen.setHidden(HudOutlet::bt_controlMode, true);
    screen.setHidden(HudOutlet::bt_gameMode, true);
    screen.setHidden(HudOutlet::bt_retry, true);
    screen.setHidden(HudOutlet::bt_zoom, true);
    screen.setHidden(HudOutlet::bt_zoom_bg, true);

    if (level && level->shouldShowNightVisionButton()) {
        screen.setHidden(HudOutlet::bt_nightVision, false);
        screen.setImage(HudOutlet::bt_nightVision, level->nightVisionON() ? "nightvision_ON.png" : "nightvision_OFF.png");
    } else {
        screen.setHidden(HudOutlet::bt_nightVision, true);
    }
    if (level && level->shouldShowZoomButton()) {
        screen.setHidden(HudOutlet::bt_zoom, false);
        screen.setHidden(HudOutlet::bt_zoom_bg, false);
        setButtonImageForZoom(s.isZoomedIn);
    }
    if (chapterRecord && chapterRecord->shouldShowBulletsRemaining()) {
        screen.setHidden(HudOutlet::vi_bulletsRemaining, false);
        showBulletsRemaining(chapterRecord);
    } else {
        screen.setHidden(HudOutlet::vi_bulletsRemaining, true);
    }
    const bool multiplayer = level && level->isMultiplayer();
    for (HudOutlet bar : {HudOutlet::lifeBarFriendGreen, HudOutlet::lifeBarFriendRed, HudOutlet::lifeBarPlayerGreen,
                          HudOutlet::lifeBarPlayerRed})
        screen.setHidden(bar, !multiplayer);
    s.timeOnBoundary = 0;
    screen.setHidden(HudOutlet::btnRecalibrateAim, true);

    screen.dismissAchievementView(false);
    screen.dismissLoadingView(false);
    screen.goMissionViewAnimated(false);  // the game screen skips the briefing of two-player levels
    screen.updateWindAndDistanceLabels();
    // The briefing's and the controls' pictures decode while the record is saved.
    if (Window* window = Window::keyWindow()) window->prepareNextFrame();

    GameAnalytics::sendEvent(format("Comecou capitulo %i fase %i", chapter, mission));
    // Set before the events below that carry chapterMissionParameter, which reads these two
    // fields.
    r.setLastChapterStarted(chapter);
    r.setLastMissionStarted(mission);

    // The wheel and the interstitial exclude each other: mission 4 is where the wheel may come,
    // and also one of the missions 2 to 4 that show an interstitial. In the other cases one is
    // only cached.
    const bool bonusShown = maybeShowBonusRound(mission, chapter, multiplayer);
    if (!multiplayer && mission >= 2 && mission <= 4 && !bonusShown)
        screen.goInterstitial();
    else
        screen.goCacheInterstitial();

    if (highestBeaten < mission) {
        r.setIAPmode(2);
    } else {
        r.setIAPmode(0);
        if (shouldSendGeneralEventsByData())
            GameAnalytics::sendEventWithParameters("comecou fase ja tendo vencido _cliente", chapterMissionParameter());
    }
    r.save();
    if (shouldSendGeneralEventsByData())
        GameAnalytics::sendEventWithParameters("comecou fase _cliente", chapterMissionParameter());
}

// Fills in modes not chosen yet, moving aim and tilt control, and keeps earlier choices on later
// loads. Leaves the state at 1; startGame is what sets the mission running.
void GameLogic::inicia(bool reload) {
    auto& s = state();
    GameScreen& screen = gameScreen();
    s.curTexture.clear();
    if (s.gMode == -1) {
        s.gMode = 0;
        screen.setTitle(HudOutlet::bt_gameMode, "aimMoves");
        screen.setHidden(HudOutlet::bt_zoom, true);
        screen.setHidden(HudOutlet::bt_zoom_bg, true);
    }
    if (s.cMode == -1) {
        s.cMode = 1;
        screen.setTitle(HudOutlet::bt_controlMode, "gyro");
    }
    if (s.cMode == 1) {
        createMotionManager();
        // With tilt control, lifting the finger fires (touchesEnded), so the fire button is shown
        // for drag control only.
        screen.setHidden(HudOutlet::bt_fire, true);
        screen.setHidden(HudOutlet::bt_recalibrate, false);
    } else {
        screen.setHidden(HudOutlet::bt_fire, false);
        screen.setHidden(HudOutlet::bt_recalibrate, true);
    }
    s.gameState = 1;
    if (reload) reloadTextures();
}

// Starts the mission that the load prepared. The clocks are reset before startMission, so that a
// level reading the time there finds it at zero, and touches left over from the briefing are
// dropped.
void GameLogic::startGame() {
    auto& s = state();
    SoundManager::playMusic_Game();
    if (s.level) s.level->startSound();
    resetClocksAndTouches();
    if (s.level) s.level->startMission();
    gameScreen().cleanTouches();
    s.gameState = 2;
    s.isTouchingScreen = false;
    if (s.level && s.level->tutorComment()) gameScreen().goDialogViewAnimated(true);
    calibrateAccelDuringStart();
}

// Does nothing unless the game is running, so a repeated call cannot bank the play time twice.
void GameLogic::pause() {
    auto& s = state();
    if (s.gameState != 2) return;
    SoundManager::stopMusic_Game();
    if (s.level) s.level->stopSound();
    bankPlayTime();
    s.gameState = 3;
}

void GameLogic::unpause() {
    auto& s = state();
    if (s.gameState != 3) return;
    s.gameState = 2;
    // ultimoPlay is moved to now without banking, so the length of the pause does not enter the
    // play time.
    startPlayClock();
    SoundManager::playMusic_Game();
    if (s.level) s.level->startSound();
}

// 1 is a win, 0 stops the mission without a result, and other values are losses handed on to the
// result view. The play time is banked first because the win event reports tempoPassado.
void GameLogic::fimDaFase(int result) {
    auto& s = state();
    GameScreen& screen = gameScreen();
    bankPlayTime();
    if (s.level) s.level->stopSound();
    if (result == 1) SniperEvents::endLevelTimeAimType(int(getCurrentLevel()), float(s.tempoPassado), theRecord().aim());
    if (result != 0) {
        if (auto current = LevelManager::sharedLevelManager().curLevel()) current->saveRecords();
        // With the result view already up, a second ending is not scored: no further loss is
        // counted and no sound is played.
        if (!screen.fimDaFaseIsOnTopOfParent()) {
            std::shared_ptr<Chapter> chapter = currentChapter();
            const bool quiet = s.level && (s.level->isInfinityLevel() || s.level->isMultiplayer());
            screen.dismissDialogView(false);
            if (result == 1) {
                s.gameState = 5;
                screen.goFimDaFaseViewAnimatedGameResult(true, 1);
                if (!quiet) SoundManager::playSoundFileFormatInLoop("mission_accom_alto", "wav", false);
                screen.closeSpecialRatingPopup();
                if (s.currentChapter > 1 && s.currentMission > 1) ratingPopUp();
                // The highest mission only goes up. Winning mission 3 with 5 already beaten
                // changes nothing and sends no first-win event.
                if (chapter && chapter->highestLevelBeaten() < s.currentMission) {
                    GameAnalytics::sendEvent(format("Venceu 1a vez capitulo %i fase %i", s.currentChapter, s.currentMission));
                    chapter->setHighestLevelBeaten(s.currentMission);
                    theRecord().save();
                    if (shouldSendGeneralEventsByData())
                        GameAnalytics::sendEventWithParameters("venceu fase pela 1a vez _cliente",
                                                               chapterMissionParameter());
                }
            } else {
                if (chapter) chapter->incrementLossesForLevel(s.currentMission);
                s.gameState = 5;
                screen.goFimDaFaseViewAnimatedGameResult(true, result);
                if (!quiet) SoundManager::playSoundFileFormatInLoop("mission_fail_alto", "wav", false);
            }
        }
    }
    screen.setHidden(HudOutlet::lb_time, true);
}

void GameLogic::ratingPopUp() {
    RecordsManager& r = theRecord();
    if (r.shouldAksRating()) {
        const int group = ABTestManagerSniper::sharedABTestManager().getTestForTestKey("kABTest_specialRatingPopup");
        if ((group == 2 || group == 3) && !r.shouldShowSpecialRatingMessage())
            gameScreen().showSpecialRatingPopup();
        else
            gameScreen().popUpRating();
        // Cleared whichever popup was shown, so the question is not put again until something sets
        // the flag anew.
        r.setShouldAksRating(false);
    }
    r.save();
}

// Leaves the mission and frees its textures. A frame in progress may still draw the level, since
// drawFrame holds its own reference to it.
void GameLogic::termina(bool releaseMusic) {
    auto& s = state();
    if (releaseMusic) SoundManager::releaseMusic_Game();
    s.curTexture.clear();
    s.gameState = 0;
    deleteTextures();
    s.attitudeRef.reset();
    gameScreen().cleanTouches();
    s.level.reset();
}

void GameLogic::loadABTest() {
    state().cMode = 1;
    state().gMode = 1;
}

void GameLogic::handleApplicationDidEnterBackground() {
    auto& s = state();
    if (s.inBackground) return;
    if (s.gameState == 2 || s.gameState == 1) {
        // playTime must be read before the flag is set, as with the flag it would return the old
        // tempoPassado. A paused game was banked by pause and needs nothing here.
        s.tempoPassado = playTime();
        s.bankedForBackground = true;
    }
    s.inBackground = true;
}

void GameLogic::handleApplicationWillEnterForeground() {
    auto& s = state();
    if (!s.inBackground) return;
    s.inBackground = false;
    // The time away is the background's, not frames missed.
    if (s.lastDrawTime != 0) s.lastDrawTime = now();
    // Counting goes on from now with tempoPassado as it was, so the stay in the background adds
    // nothing to the play time.
    if (s.bankedForBackground) {
        s.bankedForBackground = false;
        s.ultimoPlay = now();
    }
}

// ---- the frame ------------------------------------------------------------

namespace {

// The frames of a gap are never run; a level may keep the gap out of its play time.
void missFrames(double gap, double dt, const std::shared_ptr<Level>& level) {
    auto& s = state();
    if (s.gameState != 2 || !level) return;
    // Shifts the start of the count forward, so that play time advances by dt and not by the whole
    // gap: with a gap of 2 s and a dt of 0.1 s, 1.9 s are taken out. While banked the clock stands
    // still and needs no shift.
    if (!level->countsMissedTimeAsPlay() && !s.bankedForBackground) s.ultimoPlay += gap - dt;
    s.currentTime = playTime();
    level->handleFramesMissed(gap);
}

// Kept outside GameState, so GameLogic::reset() does not remove a probe that has been set.
std::function<void()>& missedFramesProbe() {
    static std::function<void()> probe;
    return probe;
}
}  // namespace

void GameLogic::setMissedFramesProbe(std::function<void()> probe) { missedFramesProbe() = std::move(probe); }

void GameLogic::probeMissedFrames() {
    if (missedFramesProbe()) missedFramesProbe()();
}

// Accounts for a long gap ahead of the next frame. Having moved lastDrawTime up, it keeps
// drawFrame from reporting the same gap to the level a second time.
void GameLogic::takeMissedFrames() {
    auto& s = state();
    if (s.lastDrawTime == 0) return;
    const double t = now();
    const double gap = t - s.lastDrawTime;
    if (gap <= kMissedFramesLimit) return;
    // Taken now: the next frame steps on from here as after any frame.
    const double dt = kMaxTimeStep;
    s.lastDrawTime = t - dt;
    const std::shared_ptr<Level> level = s.level;
    missFrames(gap, dt, level);
}

void GameLogic::drawFrame() {
    auto& s = state();
    // Held for the whole frame: a script may end or replace the mission meanwhile.
    const std::shared_ptr<Level> level = s.level;
    const std::shared_ptr<Aim> aim = s.aim;
    s.currentTime = playTime();
    const double t = now();
    if (s.lastDrawTime == 0) {
        s.lastDrawTime = t;
    } else {
        const double gap = t - s.lastDrawTime;
        // Capped so that one slow frame cannot throw the camera or the aim a long way. A gap
        // beyond kMissedFramesLimit is also reported to the level, before this frame's step.
        const double dt = std::min(gap, kMaxTimeStep);
        s.lastDrawTime = t;
        if (gap > kMissedFramesLimit) missFrames(gap, dt, level);
        // Calibrating may resume the game here, but the running step then starts with the next
        // frame.
        if (s.gameState == 3)
            calibrateGyroDuringPause();
        else if (s.gameState == 2)
            runningStep(std::max(dt, 0.0), level, aim);
    }
    drawScene(level, aim);
    // A mission's first frame has bound what it draws; the loading cover's frames come before any.
    if (level) dropEarlyDecoding();
    drawCorrectDeviceOrientationVideo();
}

void GameLogic::touchesBeganAt(int x, int y) {
    auto& s = state();
    s.isTouchingScreen = true;
    s.touchPoint = {float(x), float(y)};
}

void GameLogic::touchesMovedAt(int x, int y) { state().touchPoint = {float(x), float(y)}; }

void GameLogic::touchesEnded() {
    state().isTouchingScreen = false;
    // With tilt control the single shot goes off as the finger lifts; holding it down calls
    // fireAtWill from updateSpread instead. fire() ignores the call unless the game is running.
    if (state().cMode == 1) fire();
}

bool GameLogic::isTouchingScreen() { return state().isTouchingScreen; }
Point GameLogic::getTouchPoint() { return state().touchPoint; }

// ---- tilt -----------------------------------------------------------------

void GameLogic::createMotionManager() {
    auto& s = state();
    // The source is fetched and started once, at 30 samples a second, and then kept across
    // missions until reset() stops it.
    if (!s.motionManager) {
        s.motionManager = Platform::shared().motion;
        if (s.motionManager) {
            s.motionManager->setDeviceMotionUpdateInterval(1.0 / 30);
            s.motionManager->startDeviceMotionUpdates();
        }
    }
    if (s.cMode == 1) {
        gameScreen().setTitle(HudOutlet::bt_controlMode, "gyro");
    } else if (s.cMode == 0) {
        gameScreen().setTitle(HudOutlet::bt_controlMode, "drag");
    } else if (s.cMode == -1) {
        s.cMode = 0;
        gameScreen().setTitle(HudOutlet::bt_controlMode, "drag");
    }
}

void GameLogic::updateAcelerometro(float x, float y, float z) {
    auto& s = state();
    // Clamped on the way in, so the asin calls on these fields further down are defined.
    s.accelX = clampUnit(x);
    s.accelY = clampUnit(y);
    s.accelZ = clampUnit(z);
}

// Takes only references that are missing, so a start does not overwrite one taken earlier by
// zeroAttitude.
void GameLogic::calibrateAccelDuringStart() {
    auto& s = state();
    if (s.gravityAngleRef == kNotCaptured) {
        const Vector3 g = currentGravity();
        s.gravityAngleRef = rollAngle(g.x, g.z);
    }
    if (s.accelAngleRef == kNotCaptured) s.accelAngleRef = rollAngle(s.accelX, s.accelZ);
}

// Makes the present posture the new level one, replacing whatever was captured before. Without a
// motion sample attitudeRef becomes empty and is sought again at the next running frame.
void GameLogic::zeroAttitude() {
    auto& s = state();
    s.attitudeRef = currentAttitude();
    const Vector3 g = currentGravity();
    s.gravityAngleRef = rollAngle(g.x, g.z);
    s.accelAngleRef = rollAngle(s.accelX, s.accelZ);
}

// Puts the camera back at the level's starting point; the aim's own position is not touched.
void GameLogic::centerAim() {
    auto& s = state();
    s.posicaoCamera = s.level ? s.level->posicaoCamera0() : Point{0, 0};
}

void GameLogic::calibrateGyroDuringRunning() {
    auto& s = state();
    // Once a reference exists this costs nothing. When the device cannot be calibrated the game
    // pauses, and runningStep notices from the changed state.
    if (s.attitudeRef) return;
    if (isDeviceCalibrateable()) {
        s.attitudeRef = currentAttitude();
        s.shouldDrawCorrectDeviceAnimation = false;
    } else {
        pause();
        s.shouldDrawCorrectDeviceAnimation = true;
    }
}

void GameLogic::calibrateGyroDuringPause() {
    auto& s = state();
    // A reference already taken means that the game was not paused for want of calibration, so a
    // pause chosen by the player is not ended here.
    if (s.attitudeRef || !isDeviceCalibrateable()) return;
    // Resume only once a posture was really taken (a device without samples stays paused).
    s.attitudeRef = currentAttitude();
    if (!s.attitudeRef) return;
    s.shouldDrawCorrectDeviceAnimation = false;
    unpause();
}

void GameLogic::calibrateGyroForMultiplayer() {
    auto& s = state();
    if (!isDeviceCalibrateable()) return;
    s.attitudeRef = currentAttitude();
    s.shouldDrawCorrectDeviceAnimation = false;
    s.posicaoCamera = {-0.5f, -0.6f};
}

void GameLogic::unsetRollReferences() { state().gravityAngleRef = state().accelAngleRef = kNotCaptured; }

bool GameLogic::hasAttitudeReference() { return state().attitudeRef.has_value(); }
double GameLogic::getGravityAngleRef() { return state().gravityAngleRef; }
double GameLogic::getAccelAngleRef() { return state().accelAngleRef; }

void GameLogic::updatePosWithAccelAndDt(double dt) {
    auto& s = state();
    // No movement before calibrateAccelDuringStart or zeroAttitude has run; the sentinel would
    // otherwise be taken for an angle.
    if (s.gravityAngleRef == kNotCaptured) return;
    const auto motion = currentMotion();
    double pitch, roll;
    if (s.motionManager && s.motionManager->isGyroAvailable()) {
        pitch = std::asin(std::clamp(motion ? motion->gravity.y : 0.0, -1.0, 1.0));
        roll = (motion ? motion->attitude.roll : 0.0) - (s.attitudeRef ? s.attitudeRef->roll : 0.0);
    } else {
        pitch = std::asin(double(s.accelY));
        const double c = std::asin(double(s.accelX));
        const double r = s.accelAngleRef;
        // The accelerometer path folds the angle as rollAngle does and then subtracts the
        // reference. With c = 0.3 and r = 0.1 the roll is 0.2; with z above zero it is pi - 0.1 -
        // 0.3 = 2.74.
        roll = std::asin(double(s.accelZ)) > 0 ? (c > 0 ? std::numbers::pi : -std::numbers::pi) - r - c : c - r;
    }
    // A quadratic response: fine aim near level, fast sweeps at strong tilts.
    const float P = float(pitch), R = float(roll);
    // P * |P| squares the tilt but keeps its sign. A pitch of 0.1 gives a speed of 0.1 + 0.085 =
    // 0.185, a pitch of 0.5 gives 0.5 + 2.125 = 2.625. Pitch drives x and roll drives y.
    float vx = -(P + 8.5f * P * std::fabs(P));
    float vy = R + 6.5f * R * std::fabs(R);
    if (theRecord().invertControl()) {
        vx = -vx;
        vy = -vy;
    }
    const float length = std::sqrt(vx * vx + vy * vy);
    // Both parts shrink by the same ratio, so the limit lowers the speed without bending the
    // direction.
    if (length > kMaxCameraSpeed) {
        vx *= kMaxCameraSpeed / length;
        vy *= kMaxCameraSpeed / length;
    }
    // Divided after the limit, so the scene passes across the screen at the same pace whether
    // zoomed in or not.
    if (s.isZoomedIn) {
        vx /= kZoomFactor;
        vy /= kZoomFactor;
    }
    s.posicaoCamera.x += vx * float(dt);
    s.posicaoCamera.y += vy * float(dt);
    camBounds();
}

void GameLogic::updatePosAndShakeCameraWithVelocityAndDt(float vx, float vy, double dt) {
    auto& s = state();
    s.posicaoCamera.x += vx * float(dt);
    s.posicaoCamera.y += vy * float(dt);
    camBounds();
}

// Brings the camera back inside the level's bounds, or inside the screen's own extent without a
// level. Each tilt or shake step ends here; setPosicaoCamera and toggleZoom do not clamp by
// themselves.
void GameLogic::camBounds() {
    auto& s = state();
    Point& p = s.posicaoCamera;
    if (!s.level) {
        const float ratio = Utils::getScreenRatio();
        p.x = std::clamp(p.x, -ratio, ratio);
        p.y = std::clamp(p.y, -1.0f, 1.0f);
        return;
    }
    Level& level = *s.level;
    if (p.x > level.maxBoundX())
        p.x = level.maxBoundX();
    else if (p.x < level.minBoundX())
        p.x = level.minBoundX();
    // Only the vertical bounds count towards the recalibration hint. A camera resting exactly on a
    // bound is not on it in this sense: the tilt has to keep pushing beyond it.
    bool onBound = true;
    if (p.y > level.maxBoundY())
        p.y = level.maxBoundY();
    else if (p.y < level.minBoundY())
        p.y = level.minBoundY();
    else
        onBound = false;
    checkIfHasToShowRecalibrateAim(onBound);
}

void GameLogic::checkIfHasToShowRecalibrateAim(bool onBound) {
    auto& s = state();
    GameScreen& screen = gameScreen();
    const double t = now();
    // The time is noted on the first pushed step only, and a single step off the bound clears it.
    // The button thus appears after more than 2 s of unbroken pressing and goes away as soon as
    // that ends.
    if (s.timeOnBoundary < 0.01 && onBound)
        s.timeOnBoundary = t;
    else if (!onBound)
        s.timeOnBoundary = 0;
    if (s.timeOnBoundary > 1 && t - s.timeOnBoundary > 2) {
        if (screen.isHidden(HudOutlet::btnRecalibrateAim)) screen.setHidden(HudOutlet::btnRecalibrateAim, false);
        return;
    }
    if (s.timeOnBoundary < 0.1 && !screen.isHidden(HudOutlet::btnRecalibrateAim))
        screen.setHidden(HudOutlet::btnRecalibrateAim, true);
}

// Gravity near -1 along z means the device lies flat with its screen up; z from about -1.15 to
// -0.85 passes.
bool GameLogic::isDeviceHorizontal() { return std::fabs(currentGravity().z + 1) < 0.15; }

// From aim units, y up with the origin in the middle, to pixels, y down from the top left. On 960
// x 640 at scale 1, (0, 0) becomes (480, 320) and (1.5, 1) becomes (960, 0).
Point GameLogic::toScreenCoords(Point p) {
    const float w = Utils::getScreenWidth(), h = Utils::getScreenHeight();
    const float k = state().scaleFactorAim;
    return {h / 2 * (p.x / k + w / h), h / 2 * (1 - p.y / k)};
}

Point GameLogic::workingLabelScreenPos() {
    const auto& aim = state().aim;
    if (!aim) return toScreenCoords({0, 0});
    return toScreenCoords({aim->pos().x, aim->pos().y - aim->radius() / 2});
}

Point GameLogic::bonusTimeLabelScreenPos() {
    const auto& aim = state().aim;
    const Point p = aim ? aim->pos() : Point{};
    return toScreenCoords({p.x + 0.2f, p.y});
}

// The hold-the-device hint is only asked for by a device that cannot be
// calibrated, which none is; the hook stays for such a device.
void GameLogic::drawCorrectDeviceOrientationVideo() {}

// ---- shooting and zoom ----------------------------------------------------

void GameLogic::fire() {
    if (state().gameState != 2) return;
    // A point is returned only when there is an aim, so the pointer needs no test of its own.
    if (auto p = shotPoint()) state().aim->fire(*p);
}

void GameLogic::fireAtWill() {
    if (state().gameState != 2) return;
    if (auto p = shotPoint()) state().aim->fireAtWill(*p);
}

// Moves the camera towards the aim when zooming in and takes the same shift back when zooming out.
// Both ways use the zoomed-in scale, hence setZoom comes before k on the way in and after it on
// the way out; swapped, the view would drift with each toggle.
void GameLogic::toggleZoom() {
    auto& s = state();
    const Point p = s.aim ? s.aim->pos() : Point{};
    const float zoom0 = s.level ? s.level->zoom0() : 1.0f;
    if (!s.isZoomedIn) {
        setZoom(zoom0 * kZoomFactor);
        const float k = s.scaleFactor / s.scaleFactorAim;
        s.posicaoCamera.x += p.x * k;
        s.posicaoCamera.y += p.y * k;
        s.isZoomedIn = true;
    } else {
        const float k = s.scaleFactor / s.scaleFactorAim;
        s.posicaoCamera.x -= p.x * k;
        s.posicaoCamera.y -= p.y * k;
        setZoom(zoom0);
        s.isZoomedIn = false;
    }
    setButtonImageForZoom(s.isZoomedIn);
}

void GameLogic::setZoom(float zoom) {
    // Written as a negation so that NaN is refused along with zero and negative values; the old
    // zoom stays in force.
    if (!(zoom > 0)) {
        QM_LOG_ERROR("game: zoom %g refused; the scene stays at zoom %g", double(zoom), double(1 / state().scaleFactor));
        return;
    }
    state().scaleFactor = 1 / zoom;
}

float GameLogic::zoom() { return 1 / state().scaleFactor; }

// ---- modes ----------------------------------------------------------------

void GameLogic::changeControlMode() {
    auto& s = state();
    if (s.cMode == -1) return;
    s.cMode = s.cMode == 1 ? 0 : 1;
    gameScreen().setTitle(HudOutlet::bt_controlMode, s.cMode == 1 ? "gyro" : "drag");
    gameScreen().setHidden(HudOutlet::bt_fire, s.cMode == 1);
}

// Swaps the mode at once for shotPoint, but keeps the aim the mission was loaded with, whose
// radius was picked for the mode of that time. Does nothing before inicia has chosen a mode.
void GameLogic::changeGameMode() {
    auto& s = state();
    if (s.gMode == -1) return;
    s.gMode = s.gMode == 1 ? 0 : 1;
    const bool sceneryMoves = s.gMode == 1;
    gameScreen().setTitle(HudOutlet::bt_gameMode, sceneryMoves ? "sceneryMoves" : "aimMoves");
    gameScreen().setHidden(HudOutlet::bt_zoom, !sceneryMoves);
    gameScreen().setHidden(HudOutlet::bt_zoom_bg, !sceneryMoves);
}

int GameLogic::getControlMode() { return state().cMode; }
int GameLogic::getGameMode() { return state().gMode; }

// ---- queries --------------------------------------------------------------

double GameLogic::getGameTime() { return state().gameTime; }
double GameLogic::getCurrentTime() { return state().currentTime; }
double GameLogic::getLastTimeWasTouching() { return state().lastTimeWasTouching; }
double GameLogic::getLastTimeWasNotTouching() { return state().lastTimeWasNotTouching; }
float GameLogic::getRange() { return state().range; }
float GameLogic::getLastRange() { return state().lastRange; }
std::shared_ptr<Aim> GameLogic::getAim() { return state().aim; }
bool GameLogic::getZoomedIn() { return state().isZoomedIn; }
float GameLogic::getScaleFactor() { return state().scaleFactor; }
float GameLogic::getScaleFactorAim() { return state().scaleFactorAim; }
Point GameLogic::getPosicaoCamera() { return state().posicaoCamera; }
void GameLogic::setPosicaoCamera(Point p) { state().posicaoCamera = p; }
int GameLogic::getCurrentMission() { return state().currentMission; }
int GameLogic::getCurrentChapter() { return state().currentChapter; }
std::shared_ptr<Level> GameLogic::getLevel() { return state().level; }
void GameLogic::setLevel(std::shared_ptr<Level> level) { state().level = std::move(level); }

// Numbers the missions through all chapters, five to a chapter: chapter 2, level 3 gives 2 * 5 + 3
// - 5 = 8.
unsigned GameLogic::getCurrentLevel() {
    LevelManager& manager = LevelManager::sharedLevelManager();
    const int chapter = manager.curChapter() ? manager.curChapter()->number() : 0;
    return unsigned(int64_t(chapter) * 5 + manager.level() - 5);
}

// ---- textures -------------------------------------------------------------

void GameLogic::reloadTextures() {
    if (Graphics* g = graphics()) {
        g->clear({0, 0, 0, 1});
        g->setBlend(BlendMode::Alpha);
        g->matrixMode(MatrixMode::Projection);
        g->loadIdentity();
        g->matrixMode(MatrixMode::ModelView);
        g->loadIdentity();
    }
    const auto& level = state().level;
    std::vector<std::string> list = level ? level->texturesArray() : std::vector<std::string>();
    // There are only kTextureSlots slots, so names beyond them are cut off; binding one of those
    // later falls back to slot 0.
    if (list.size() > size_t(kTextureSlots)) {
        QM_LOG_ERROR("game: the mission lists %zu textures; only the first %d are loaded", list.size(), kTextureSlots);
        list.resize(size_t(kTextureSlots));
    }
    loadTexturesFromArray(list);
}

void GameLogic::loadTexturesFromArray(const std::vector<std::string>& list) {
    // The slots take the list's names; each file is made a texture at its first
    // bind (slotTexture). A slot that keeps its file keeps its texture (a retry of
    // the mission), unless it holds the placeholder: the file may be there now.
    auto& s = state();
    std::vector<std::string> names(list.begin(), list.begin() + std::ptrdiff_t(std::min(list.size(), size_t(kTextureSlots))));
    // The old list is kept for comparison slot by slot. A file that moves to another slot loses
    // its texture and is loaded again there, while slots past the end of the new list are freed.
    const std::vector<std::string> before = std::exchange(s.texturesArray, std::move(names));
    Graphics* g = graphics();
    if (!g) return;
    for (size_t i = 0; i < s.textureNames.size(); ++i) {
        const bool kept = i < before.size() && i < s.texturesArray.size() && before[i] == s.texturesArray[i] &&
                          !s.placeholders[i];
        if (kept || !s.textureNames[i]) continue;
        g->deleteTexture(s.textureNames[i]);
        s.textureNames[i] = 0;
    }
    // Needs the new list in place and the unwanted textures gone, as decodeEarly skips sheets
    // whose texture a slot still holds.
    startEarlyDecoding(s.aim);
    s.curTexture.clear();
    g->setBlend(BlendMode::Premultiplied);
}

// Can run before any mission is loaded. The results wait in the early map until startEarlyDecoding
// keeps the listed ones and drops the rest.
void GameLogic::decodeCommonSheetsAhead() {
    for (const std::string& name : commonSheets()) decodeEarly(name);
}

std::optional<Image> GameLogic::getImageFromTexture(const std::string& name) { return Utils::getImageFromName(name); }

// Loads the picture at once instead of at the first bind, replacing what the slot held.
// texturesArray is not changed, so bindTexture does not find the picture under this name.
void GameLogic::loadTextureAtIndex(const std::string& name, int slot) {
    if (slot < 0 || slot >= kTextureSlots) {
        QM_LOG_ERROR("game: texture slot %d for \"%s\" is out of range", slot, name.c_str());
        return;
    }
    Graphics* g = graphics();
    if (!g) return;
    placeTexture(name, slot, getImageFromTexture(name));
    g->setBlend(BlendMode::Premultiplied);
}

void GameLogic::bindTexture(const std::string& name) {
    auto& s = state();
    Graphics* g = graphics();
    if (!g) return;
    size_t slots = std::min(s.texturesArray.size(), size_t(kTextureSlots));
    // The first slot with the name wins when a mission lists a file twice. This may decode and
    // upload the sheet within the call.
    for (size_t i = 0; i < slots; ++i) {
        if (s.texturesArray[i] != name) continue;
        // Skipped only while that bind is still in place: the screens draw
        // through the same graphics and may have bound another texture since.
        const TextureId texture = slotTexture(i);
        if (name == s.curTexture && g->boundTexture() == texture) return;
        s.curTexture = name;
        g->bindTexture(texture);
        return;
    }
    // Not one of the mission's textures: slot 0. Remember that slot 0's file is
    // bound now, so binding the previous texture again really rebinds it.
    s.curTexture = s.texturesArray.empty() ? std::string() : s.texturesArray.front();
    g->bindTexture(slotTexture(0));
}

void GameLogic::bindTextureAtIndex(int slot) {
    if (slot < 0 || slot >= kTextureSlots) return;
    // curTexture is left as it was. That does no harm, since bindTexture compares the texture
    // really bound before it skips a bind.
    if (Graphics* g = graphics()) g->bindTexture(slotTexture(size_t(slot)));
}

const std::vector<std::string>& GameLogic::getTexturesArray() { return state().texturesArray; }

// Not a plain lookup: a listed slot that was not bound before is loaded here. Out of range gives
// 0.
TextureId GameLogic::getTextureNameAtIndex(int slot) {
    if (slot < 0 || slot >= kTextureSlots) return 0;
    return slotTexture(size_t(slot));
}

// The order matters: the texture ids and the motion source are held by the state, so they are
// released before it is replaced by a fresh one.
void GameLogic::reset() {
    deleteTextures();
    if (state().motionManager) state().motionManager->stopDeviceMotionUpdates();
    state() = GameState{};
    screenPointer = nullptr;
}

// ---- analytics window -----------------------------------------------------

bool shouldSendGeneralEventsByData() {
    const auto& retention = UserRetentionManager::current();
    if (!retention) return false;
    const Calendar::DayMonthYear d = Calendar::dayMonthYear(retention->timeInstalledApp().sinceReferenceDate);
    const RecordsManager& r = theRecord();
    const auto installed = std::make_tuple(d.year, d.month, d.day);
    const auto from = std::make_tuple(r.analyticsYear0(), r.analyticsMonth0(), r.analyticsDay0());
    const auto to = std::make_tuple(r.analyticsYear1(), r.analyticsMonth1(), r.analyticsDay1());
    return from <= installed && installed <= to;
}

}  // namespace qm
