// One frame of a mission: the frame step (scope, 60 characters, the level's
// checks) and the drawing of the scene, the scope and the mini-map, on the
// recording backend. One iteration is one frame of 1/60 s of virtual time.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "core/Clock.h"
#include "core/Paths.h"
#include "core/RunLoop.h"
#include "game/behaviors/Behavior_Death.h"
#include "game/behaviors/Behavior_Walking.h"
#include "game/engine/Character.h"
#include "game/engine/GameLogic.h"
#include "game/engine/Level.h"
#include "game/engine/LevelFactory.h"
#include "game/engine/LevelManager.h"
#include "game/records/RecordsManager.h"
#include "platform/Platform.h"
#include "platform/headless/FixedDevice.h"
#include "platform/headless/RecordingGraphics.h"
#include "platform/headless/ScriptedMotion.h"

namespace {

constexpr int kCharacters = 60;

class CrowdLevel : public qm::Level {
public:
    CrowdLevel() {
        for (int i = 0; i < kCharacters; ++i) {
            const float x = -1.6f + float(i % 12) * 0.27f, y = -0.8f + float(i / 12) * 0.35f;
            // Walks to and fro, one animated quad a frame, as scripted walkers do.
            const qm::Point left{x - 0.2f, y}, right{x + 0.2f, y};
            auto c = std::make_shared<qm::Character>(
                0.12f, qm::Target::initWithRadiusAtPos(0.0088f, {x, y}), left,
                qm::BehaviorList{
                    qm::Behavior_Walking::atDirSizeSpeedOriginDestination(qm::Behavior::East, 0.12f, 0.3f, left, right),
                    qm::Behavior_Walking::atDirSizeSpeedOriginDestination(qm::Behavior::West, 0.12f, 0.3f, right, left)});
            c->setDeathBehavior(std::make_shared<qm::Behavior_Death>());
            if (i % 5 == 0)
                addCriminal(c);
            else
                addCharacter(c);
        }
    }
};

void BM_LevelFrameRecording(benchmark::State& state) {
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "qm-level-frame-bench";
    qm::Paths::shared().setDataDir(data);
    auto clock = std::make_shared<qm::VirtualClock>();
    qm::Clock::setShared(clock);
    qm::RunLoop::resetMain(clock);
    auto graphics = std::make_shared<qm::RecordingGraphics>();
    graphics->setRetainedFrames(1);
    qm::Platform p;
    p.graphics = graphics;
    p.device = std::make_shared<qm::FixedDevice>();
    p.motion = std::make_shared<qm::ScriptedMotion>();
    qm::Platform::install(p);
    qm::RecordsManager::sharedRecordsManager().reset();
    qm::LevelFactory::shared().registerLevel<CrowdLevel>("Level_Ponzi");
    qm::LevelManager::sharedLevelManager().goChapter(1);
    qm::GameLogic::startGame();
    static_cast<qm::ScriptedMotion&>(*p.motion).setAttitude({0.05, 0.1, 0});  // the camera drifts
    const qm::Framebuffer fb = graphics->createFramebuffer();
    for (auto _ : state) {
        qm::RunLoop::main().advance(1.0 / 60);
        qm::GameLogic::drawFrame();
        graphics->presentRenderbuffer(fb);
    }
    state.counters["characters"] = double(qm::GameLogic::getLevel()->charactersList().size());
    qm::GameLogic::termina(true);
    qm::LevelManager::reset();
    qm::LevelFactory::reset();
    qm::GameLogic::reset();
    qm::Platform::reset();
    qm::RunLoop::resetMain();
    qm::Clock::setShared(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
}
BENCHMARK(BM_LevelFrameRecording)->Unit(benchmark::kMicrosecond);

}  // namespace
