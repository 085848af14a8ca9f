/*
 * Puts the whole mission engine on headless devices for a test and steps it by hand. SetUp builds
 * on the records fixture, installs the platform, resets the singletons and only then hands the
 * engine its recording screen. Tests move time through frames() and read the outcome from the
 * screen and the recording devices.
 */
#include "support/EngineTest.h"

#include <algorithm>

#include "core/Log.h"
#include "core/RunLoop.h"
#include "game/engine/FrameRegistry.h"
#include "game/engine/GameLogic.h"
#include "game/engine/ImageManager.h"
#include "game/engine/LevelFactory.h"
#include "game/engine/LevelManager.h"
#include "game/records/RecordsManager.h"
#include "game/support/SoundManager.h"
#include "game/support/Utils.h"
#include "platform/Platform.h"

namespace qm::test {
namespace {

void resetEngineSingletons() {
    GameLogic::reset();
    LevelManager::reset();
    LevelFactory::reset();
    ImageManager::reset();
    Utils::reset();
    FrameRegistry::reset();
    SoundManager::reset();
    Log::resetOnce();
}

}  // namespace

// An outlet the engine never set counts as hidden, so a test that expects a visible control needs
// an explicit setHidden(outlet, false).
bool RecordingScreen::isHidden(HudOutlet outlet) const {
    auto found = hidden.find(outlet);
    return found == hidden.end() || found->second;
}

void RecordingScreen::goFimDaFaseViewAnimatedGameResult(bool, int result) {
    calls.push_back("goFimDaFaseViewAnimatedGameResult");
    results.push_back(result);
    // fimDaFaseIsOnTopOfParent() answers from this flag, which stays true for the rest of the test
    // unless the test clears it.
    resultShown = true;
}

int RecordingScreen::count(const std::string& call) const {
    return int(std::count(calls.begin(), calls.end(), call));
}

void EngineTest::SetUp() {
    RecordsTest::SetUp();
    graphics = std::make_shared<RecordingGraphics>();
    device = std::make_shared<FixedDevice>();
    display = std::make_shared<HeadlessDisplay>(device->screenSizeInPoints(), device->screenScale());
    touch = std::make_shared<TouchInput>();
    motion = std::make_shared<ScriptedMotion>();
    audio = std::make_shared<SilentAudio>();
    Platform p;
    p.graphics = graphics;
    p.device = device;
    p.display = display;
    p.touch = touch;
    p.motion = motion;
    p.audio = audio;
    Platform::install(p);
    resetEngineSingletons();
    images = std::make_unique<TempDir>();
    Utils::setImageFolders({images->path()});
    RecordsManager::sharedRecordsManager().reset();
    // Must follow the reset of GameLogic above. The engine gets a plain pointer; the screen stays
    // a member of the fixture.
    GameLogic::setGameScreen(&screen);
    GameLogic::drawFrame();  // the process's first frame only starts the frame clock
}

void EngineTest::TearDown() {
    // Runs while the platform and the image folder still exist, in the reverse of the order in
    // which SetUp made them.
    resetEngineSingletons();
    Platform::reset();
    images.reset();
    RecordsTest::TearDown();
}

void EngineTest::frames(int n, double dt) {
    for (int i = 0; i < n; ++i) {
        // Time moves once per frame, so frames(3, 0.5) advances 1.5 seconds in three large steps,
        // not in ninety small ones.
        RunLoop::main().advance(dt);
        GameLogic::drawFrame();
    }
}

// The attitude takes roll first, the reverse of this method's parameters; the third angle is held
// at 0.
void EngineTest::tilt(double pitch, double roll) { motion->setAttitude({roll, pitch, 0}); }

}  // namespace qm::test
