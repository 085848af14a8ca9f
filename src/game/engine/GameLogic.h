#pragma once
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Geometry.h"
#include "platform/Graphics.h"

namespace qm {

class Aim;
class GameScreen;
class Level;

// The one mission loaded at a time: its state (0 out of a mission, 1 loading and
// briefing, 2 running, 3 paused, 5 result shown), its clocks, the camera that the
// device's tilt moves under the fixed scope, zoom and fire spread, the control
// and game modes, the current level and scope, and the mission's 25 texture
// slots. Class operations over process-wide state, main thread only.
//
// Game time is wall-clock time of play: now minus the start of play plus the
// time banked at each pause; it also stands still while the application is in
// the background. Frame steps use their own time step, capped at 0.05 s.
class GameLogic {
public:
    static constexpr int kTextureSlots = 25;
    static constexpr double kMaxTimeStep = 0.05;
    // A wall-clock gap between two frames longer than this is missed frames (a stop, a sleep),
    // told to the level, never made up by steps.
    static constexpr double kMissedFramesLimit = 1.0;
    static constexpr float kZoomFactor = 2.2f;
    static constexpr float kMaxCameraSpeed = 8.0f;
    static constexpr double kNotCaptured = 500;  // a reference angle not taken yet

    // States.
    static int getCurrentState();
    static bool gameStateIsRunning();
    static bool isPaused();
    static bool isInGame();

    // Loading, starting and ending a mission.
    static void carregaFaseDoMundoReloadTextures(int mission, int chapter, bool reloadTextures);
    static void carregaFase() { carregaFaseDoMundoReloadTextures(1, 1, true); }
    static void inicia(bool reloadTextures);
    static void startGame();
    static void pause();
    static void unpause();
    // 1 wins, any other non-zero code loses, 0 only banks the time.
    static void fimDaFase(int result);
    static void termina(bool releaseMusic);
    static void loadABTest();  // tilt control, scenery moves
    static void ratingPopUp();

    // The application leaves and re-enters the foreground: the mission clock stops meanwhile.
    static void handleApplicationDidEnterBackground();
    static void handleApplicationWillEnterForeground();

    // The game screen (HUD and overlays); none: nothing is shown (headless).
    static void setGameScreen(GameScreen* screen);
    static GameScreen& gameScreen();
    static bool hasGameScreen();

    // One frame, between the game view's framebuffer bind and present.
    static void drawFrame();
    // Called before the platform's events are taken: a gap of missed frames (the process was
    // stopped, the machine slept) is told to the level first, so that what arrived meanwhile
    // (a peer that gave up waiting) is judged after it.
    static void takeMissedFrames();
    // Asked before a verdict that frames missed would change (a peer gone): the frame loop's
    // own look for a stop, then the gap (set by the frame loop; nothing without one).
    static void setMissedFramesProbe(std::function<void()> probe);
    static void probeMissedFrames();

    // Touches in view points; lifting the finger fires in tilt control.
    static void touchesBeganAt(int x, int y);
    static void touchesMovedAt(int x, int y);
    static void touchesEnded();
    static bool isTouchingScreen();
    static Point getTouchPoint();

    // Tilt.
    static void createMotionManager();
    static void updateAcelerometro(float x, float y, float z);
    static void calibrateAccelDuringStart();
    static void zeroAttitude();
    static void centerAim();
    static void calibrateGyroDuringRunning();
    static void calibrateGyroDuringPause();
    static void calibrateGyroForMultiplayer();
    static void unsetRollReferences();
    static void updatePosWithAccelAndDt(double dt);
    static void updatePosAndShakeCameraWithVelocityAndDt(float vx, float vy, double dt);
    static void camBounds();
    static void checkIfHasToShowRecalibrateAim(bool onBound);
    static bool isDeviceHorizontal();
    static bool isDeviceCalibrateable() { return true; }
    static bool hasAttitudeReference();
    static double getGravityAngleRef();
    static double getAccelAngleRef();

    // Screen positions of scene points and of the HUD's floating labels.
    static Point toScreenCoords(Point p);
    static Point workingLabelScreenPos();
    static Point bonusTimeLabelScreenPos();
    static void drawCorrectDeviceOrientationVideo();

    // Shooting and zoom.
    static void fire();
    static void fireAtWill();
    static void toggleZoom();
    static void setZoom(float zoom);
    static float zoom();

    // Modes: control 1 tilt ("gyro"), 0 drag; game 1 scenery moves, 0 aim moves; -1 unset.
    static void changeControlMode();
    static void changeGameMode();
    static int getControlMode();
    static int getGameMode();

    // Queries.
    static double getGameTime();
    static double getCurrentTime();
    static double getLastTimeWasTouching();
    static double getLastTimeWasNotTouching();
    static float getRange();
    static float getLastRange();
    static std::shared_ptr<Aim> getAim();
    static bool getZoomedIn();
    static float getScaleFactor();
    static float getScaleFactorAim();
    static Point getPosicaoCamera();
    static void setPosicaoCamera(Point p);
    static Point backGroundCoordinatesFromAimCoordinates(Point p) { return p; }
    // Chapter x 5 + mission - 5, from the level manager.
    static unsigned getCurrentLevel();
    static int getCurrentMission();
    static int getCurrentChapter();
    // The loaded mission (the level manager owns it); the load sets it.
    static std::shared_ptr<Level> getLevel();
    static void setLevel(std::shared_ptr<Level> level);

    // Textures: the fixed drawing state, then the mission's files into the slots.
    static void reloadTextures();
    static void loadTexturesFromArray(const std::vector<std::string>& list);
    static void loadTextureAtIndex(const std::string& name, int slot);
    static std::optional<Image> getImageFromTexture(const std::string& name);
    // The sheets many missions draw start decoding (the loading cover is going
    // up); the next mission's first bind takes them, its load and first frame drop the rest.
    static void decodeCommonSheetsAhead();
    // Binds the slot holding this file; slot 0 when the mission did not list it.
    static void bindTexture(const std::string& name);
    static void bindTextureAtIndex(int slot);
    static const std::vector<std::string>& getTexturesArray();
    static TextureId getTextureNameAtIndex(int slot);

    static void reset();  // tests: out of a mission, no textures, every value as at start
};

// True if the installation falls inside the record's window for sending
// analytics (inclusive at both ends; dates compared calendar field by field).
bool shouldSendGeneralEventsByData();

}  // namespace qm
