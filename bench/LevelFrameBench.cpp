// One frame of a mission: the frame step (scope, 60 characters, the level's
// checks) and the drawing of the scene, the scope and the mini-map, on the
// recording backend. One iteration is one frame of 1/60 s of virtual time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Clock.h"
#include "core/Paths.h"
#include "core/RunLoop.h"
#include "game/config/ABTestManagerSniper.h"
#include "game/behaviors/Behavior_Death.h"
#include "game/behaviors/Behavior_Walking.h"
#include "game/engine/Character.h"
#include "game/engine/GameLogic.h"
#include "game/engine/Level.h"
#include "game/engine/LevelFactory.h"
#include "game/engine/LevelManager.h"
#include "game/missions/defence/Level_BriefingTeste.h"
#include "game/missions/defence/Level_BriefingTesteFacil.h"
#include "game/missions/defence/Level_BriefingTesteLong.h"
#include "game/missions/events/Level_Endless.h"
#include "game/missions/events/Level_NightVisionBank.h"
#include "game/missions/story/Level_Intruder.h"
#include "game/missions/story/UnslottedStoryLevels.h"
#include "game/multiplayer/Level_Multiplayer.h"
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

// The recording backend on a virtual clock with a fresh player record; the
// mission of the chapter cell is loaded and started.
class BenchGame {
public:
    BenchGame(int chapter, int mission) {
        qm::Paths::shared().setDataDir(data_);
        clock_ = std::make_shared<qm::VirtualClock>();
        qm::Clock::setShared(clock_);
        qm::RunLoop::resetMain(clock_);
        graphics_ = std::make_shared<qm::RecordingGraphics>();
        graphics_->setRetainedFrames(1);
        qm::Platform p;
        p.graphics = graphics_;
        p.device = std::make_shared<qm::FixedDevice>();
        motion_ = std::make_shared<qm::ScriptedMotion>();
        p.motion = motion_;
        qm::Platform::install(p);
        qm::RecordsManager::sharedRecordsManager().reset();
        chapter_ = chapter;
        mission_ = mission;
    }
    void start() {
        qm::LevelManager& manager = qm::LevelManager::sharedLevelManager();
        manager.goChapter(chapter_);
        if (mission_ != 1) {
            manager.setLevel(mission_);
            qm::GameLogic::carregaFaseDoMundoReloadTextures(mission_, chapter_, true);
        }
        qm::GameLogic::startGame();
        motion_->setAttitude({0.05, 0.1, 0});  // the camera drifts
        fb_ = graphics_->createFramebuffer();
    }
    void frame() {
        qm::RunLoop::main().advance(1.0 / 60);
        qm::GameLogic::drawFrame();
        graphics_->presentRenderbuffer(fb_);
    }
    qm::RecordingGraphics& graphics() { return *graphics_; }
    ~BenchGame() {
        qm::GameLogic::termina(true);
        qm::LevelManager::reset();
        qm::LevelFactory::reset();
        qm::GameLogic::reset();
        qm::Platform::reset();
        qm::RunLoop::resetMain();
        qm::Clock::setShared(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(data_, ec);
    }

private:
    const std::filesystem::path data_ = std::filesystem::temp_directory_path() / "qm-level-frame-bench";
    std::shared_ptr<qm::VirtualClock> clock_;
    std::shared_ptr<qm::RecordingGraphics> graphics_;
    std::shared_ptr<qm::ScriptedMotion> motion_;
    qm::Framebuffer fb_{};
    int chapter_ = 1, mission_ = 1;
};

void BM_LevelFrameRecording(benchmark::State& state) {
    BenchGame game(1, 1);
    qm::LevelFactory::shared().registerLevel<CrowdLevel>("Level_Ponzi");
    game.start();
    for (auto _ : state) game.frame();
    state.counters["characters"] = double(qm::GameLogic::getLevel()->charactersList().size());
}
BENCHMARK(BM_LevelFrameRecording)->Unit(benchmark::kMicrosecond);

// Every mission of the level table whose script is written (chapters 1 to 19,
// and the duel's arenas 99 to 103, played against the find-match bot), as the
// table gives it: one benchmark each, named by chapter and mission, registered
// when the program starts, so a chapter joins as soon as its scripts are registered.
struct TableMission {
    int chapter, mission;
    std::string level;
    int weeklySet = 0;  // the weekly chapter's set the mission is found in
    int easierGroup = 0;  // the easier-levels group a script only those groups play is found in
};

// Plays the mission table as the easier-levels group `group` sees it.
void playEasierLevelsGroup(int group) {
    qm::ABTestManagerSniper::sharedABTestManager().setTestForTestKey("kABTest_easierLevels", group);
}

constexpr int kFirstArena = 99, kLastArena = 103;

// The weekly chapter's seven scenes lie in three sets; each scene is measured
// once, in the first set that has it (the street, the busiest, comes first).
std::vector<TableMission> registeredMissions() {
    constexpr int kWeekly = 18;
    std::vector<TableMission> missions;
    std::vector<std::string> weeklySeen;
    for (int chapter = 1; qm::LevelManager::isInMissionTable(1, chapter); ++chapter)
        for (int set : chapter == kWeekly ? std::vector<int>{0, 2, 1} : std::vector<int>{0}) {
            qm::LevelManager::setWeeklyRewardDif(set);
            for (int mission = 1; mission <= qm::LevelManager::kMissionsPerChapter; ++mission) {
                auto name = qm::LevelManager::levelClassNameFromIntAndChapter(mission, chapter);
                if (!name || !qm::LevelFactory::shared().hasLevel(*name)) continue;
                if (chapter == 14 && mission > 1) continue;  // every mission of it is the same street
                if (chapter == kWeekly) {
                    if (std::find(weeklySeen.begin(), weeklySeen.end(), *name) != weeklySeen.end()) continue;
                    weeklySeen.push_back(*name);
                }
                missions.push_back({chapter, mission, *name, set});
            }
        }
    qm::LevelManager::clearWeeklyChoices();
    // Scripts only the easier-levels groups play (the others there are the same scripts reordered).
    constexpr int kEasierGroup = 2;
    playEasierLevelsGroup(kEasierGroup);
    std::vector<TableMission> easier;
    for (int chapter = 1; qm::LevelManager::isInMissionTable(1, chapter); ++chapter) {
        if (chapter == kWeekly) continue;
        for (int mission = 1; mission <= qm::LevelManager::kMissionsPerChapter; ++mission) {
            auto name = qm::LevelManager::levelClassNameFromIntAndChapter(mission, chapter);
            if (!name || !qm::LevelFactory::shared().hasLevel(*name)) continue;
            const bool measured = std::any_of(missions.begin(), missions.end(),
                                              [&](const TableMission& m) { return m.level == *name; });
            if (!measured) easier.push_back({chapter, mission, *name, 0, kEasierGroup});
        }
    }
    playEasierLevelsGroup(0);
    missions.insert(missions.end(), easier.begin(), easier.end());
    for (int chapter = kFirstArena; chapter <= kLastArena; ++chapter) {
        if (!qm::LevelManager::isInMissionTable(1, chapter)) continue;
        auto name = qm::LevelManager::levelClassNameFromIntAndChapter(1, chapter);
        if (name && qm::LevelFactory::shared().hasLevel(*name)) missions.push_back({chapter, 1, *name});
    }
    return missions;
}

// A duel is measured against the bot once it has entered and both stand on their
// roofs (the opponent's figure, the cover, the scope and the life bars all drawn).
constexpr double kDuelUnderWayAt = 3.0;
constexpr int kDuelMeasuredFrames = 600;  // ten seconds, well inside the minute a duel lasts
bool isArena(const TableMission& m) { return m.chapter >= kFirstArena && m.chapter <= kLastArena; }
void startBotDuel(BenchGame& game) {
    auto duel = std::dynamic_pointer_cast<qm::Level_Multiplayer>(qm::GameLogic::getLevel());
    if (!duel) return;
    duel->handleStartMultiplayerWithBot(std::string("Bench Bot"));
    while (qm::GameLogic::getGameTime() < kDuelUnderWayAt) game.frame();
}

// The weekly scenes are busiest on their first frames, with the whole first
// crowd and the target on stage (61 people in the street) before the crowd's
// far members leave: a second of frames from the start is measured there.
constexpr int kWeeklyMeasuredFrames = 60;

// The survival street is busiest once it holds its cap of people with all
// eleven sniper slots taken. It is played there: each sniper is shot through
// the level's own shot path before its fourth shot (a shot that scares nobody,
// see EndlessPlayer::shoot), and from 250 s of game
// time the street stays at its hardest difficulty, which brings a sniper a
// second. Then a second of frames is measured, the snipers still shot in time.
constexpr double kSniperShotAtAge = 10.0, kHardFrom = 250.0, kEndlessGiveUp = 600.0;
class EndlessPlayer {
public:
    void frame(BenchGame& game) {
        game.frame();
        auto endless = std::dynamic_pointer_cast<qm::Level_Endless>(qm::GameLogic::getLevel());
        if (!endless) return;
        const double now = qm::GameLogic::getGameTime();
        if (now >= kHardFrom) endless->setDifficulty(qm::Level_Endless::Hard);
        for (const auto& sniper : endless->curSnipers()) {
            if (!sniper || !sniper->isAlive()) continue;
            const double seen = born_.emplace(sniper, now).first->second;
            if (now - seen > kSniperShotAtAge) shoot(*endless, sniper, now < kHardFrom);
        }
    }
    static bool busiest() {
        auto endless = std::dynamic_pointer_cast<qm::Level_Endless>(qm::GameLogic::getLevel());
        if (!endless) return true;
        const auto& slots = endless->curSnipers();
        return endless->nCharacters() >= qm::Level_Endless::kPeopleCap &&
               std::all_of(slots.begin(), slots.end(), [](const auto& s) { return s != nullptr; });
    }

private:
    // Every shot scares the whole street into running off, so that a player
    // who must shoot a sniper every second never sees the street full: once
    // the snipers come every second, the bench's shots scare nobody (reactions
    // blocked for the shot), so the street fills up with people and snipers.
    static void shoot(qm::Level& level, const std::shared_ptr<qm::Character>& sniper, bool scares) {
        std::vector<std::shared_ptr<qm::Character>> unblocked;
        for (const auto& c : scares ? qm::CharacterList{} : level.charactersList())
            if (!c->blockReaction()) {
                c->setBlockReaction(true);
                unblocked.push_back(c);
            }
        level.checkForDeath(level.killCirclePosForCharacter(sniper));
        for (const auto& c : unblocked) c->setBlockReaction(false);
    }

    std::map<std::shared_ptr<qm::Character>, double> born_;  // held, so that no address is reused
};

// The Christmas chapter is busiest a few seconds in, with everybody on stage
// and every light blinking; the bells mission then has its centre bell rung,
// so that the guard walks and the bell's flash grows over the measured frames.
constexpr int kChristmas = 15, kBells = 3, kHolidayMeasuredFrames = 24;
constexpr double kChristmasBusiestAt = 3.0;
void playChristmasToBusiest(const TableMission& m, BenchGame& game) {
    while (qm::GameLogic::getGameTime() < kChristmasBusiestAt) game.frame();
    if (m.mission != kBells) return;
    auto level = qm::GameLogic::getLevel();
    for (const auto& c : level->objectList())
        if (c->pos().x > -0.2f && c->pos().x < 0.0f) level->checkForDeath(level->killCirclePosForCharacter(c));
}

// A holiday mission played to `at` seconds; in its `shotMission` the first
// target is shot then, so that what follows the shot is measured.
void playHolidayToBusiest(const TableMission& m, BenchGame& game, double at, int shotMission) {
    while (qm::GameLogic::getGameTime() < at) game.frame();
    if (m.mission != shotMission) return;
    auto level = qm::GameLogic::getLevel();
    if (level->killList().size() > 0)
        level->checkForDeath(level->killCirclePosForCharacter(level->killList().front()));
}

// The Easter chapter at 4 s: all seventeen on the bridge; in the factory a
// radioactive egg is shot then, so that its flash grows over the measured frames.
constexpr int kEaster = 16, kEggs = 4;
constexpr double kEasterBusiestAt = 4.0;

// The July 4th chapter at 4.5 s: the band's 39 marching and watching, the
// street's seven, the fireworks' 21 under bursts in flight; the boat is blown
// up then, so that the explosion, the pulsing light and the shake are measured.
constexpr int kJuly4 = 17, kJuly4Boat = 1;
constexpr double kJuly4BusiestAt = 4.5;

// The night-vision missions at their busiest: the meeting while its dark view
// fades (one more full-scene quad), the bank once its third runner is out with
// the others still running, the race with both cars on screen and racing, the
// alien mission with all six on stage. (The fast track replays three of these
// scripts; they are measured here.)
constexpr int kNightVision = 11, kNightMeasuredFrames = 24;
constexpr double kMeetingFadeAt = 1.6, kRaceBothCarsAt = 3.5, kAliensAllOnStageAt = 3.0, kBankGiveUp = 40.0;
bool isNightVision(const TableMission& m) {
    return m.chapter == kNightVision && m.mission <= 4;
}
void playNightToBusiest(BenchGame& game) {
    const auto level = qm::GameLogic::getLevel();
    const std::string& name = level->className();
    double until = 0;
    if (name == "Level_NightVisionMeeting") until = kMeetingFadeAt;
    if (name == "Level_StreetRacing") until = kRaceBothCarsAt;
    if (name == "Level_ET") until = kAliensAllOnStageAt;
    while (qm::GameLogic::getGameTime() < until) game.frame();
    if (auto bank = std::dynamic_pointer_cast<qm::Level_NightVisionBank>(level))
        while (bank->runners().size() < 3 && qm::GameLogic::getGameTime() < kBankGiveUp) game.frame();
}

void playToBusiest(const TableMission& m, BenchGame& game, EndlessPlayer& player) {
    if (isNightVision(m)) return playNightToBusiest(game);
    if (m.chapter == kJuly4) return playHolidayToBusiest(m, game, kJuly4BusiestAt, kJuly4Boat);
    if (m.chapter == kChristmas) return playChristmasToBusiest(m, game);
    if (m.chapter == kEaster) return playHolidayToBusiest(m, game, kEasterBusiestAt, kEggs);
    if (m.chapter != 14) return;
    while (!EndlessPlayer::busiest() && qm::GameLogic::getGameTime() < kEndlessGiveUp) player.frame(game);
}

// The light puzzles draw the most while a fade between the night view and
// night vision is under way (one more full-scene quad, every mask under its
// fade) with the lamps still lit: the view is switched every half second, as a
// fade takes 34 frames, so that every measured frame fades.
constexpr int kLightSwitchEvery = 30;
bool isLightPuzzle(const TableMission& m) { return (m.chapter == 12 || m.chapter == 13) && m.mission <= 4; }

// Chapter 13 has two busier moments of its own: the TV's noise with ten shot
// marks on the window (the antenna and ten window shots through the level's
// own shot path), and the spotlight while its band sweeps over the four.
constexpr double kSpotlightOverTheFour = 1.7;
void playLightPuzzleToBusiest(const TableMission& m, BenchGame& game) {
    if (m.chapter != 13) return;
    auto level = qm::GameLogic::getLevel();
    if (m.mission == 1) {
        level->checkForDeath({0.22f, 0.95f});  // the antenna
        for (int i = 0; i < 10; ++i) level->checkForDeath({1.22f, -0.2f - 0.02f * float(i)});
        game.frame();
    } else if (m.mission == 4) {
        while (qm::GameLogic::getGameTime() < kSpotlightOverTheFour) game.frame();
    }
}

void missionFrame(benchmark::State& state, TableMission m) {
    qm::LevelManager::setWeeklyRewardDif(m.weeklySet);
    BenchGame game(m.chapter, m.mission);
    playEasierLevelsGroup(m.easierGroup);
    game.start();
    if (isArena(m)) startBotDuel(game);
    EndlessPlayer player;
    playToBusiest(m, game, player);
    if (isLightPuzzle(m)) playLightPuzzleToBusiest(m, game);
    // A mission's sheets become textures at their first bind: that first frame
    // belongs to the load, not to the frames measured.
    game.frame();
    const size_t characters = qm::GameLogic::getLevel()->charactersList().size();
    state.counters["game_time"] = qm::GameLogic::getGameTime();
    int frame = 0;
    for (auto _ : state) {
        if (isLightPuzzle(m) && frame++ % kLightSwitchEvery == 0) qm::LevelManager::sharedLevelManager().toggleNightVision();
        player.frame(game);
    }
    state.SetLabel(qm::GameLogic::getLevel()->className());
    state.counters["characters"] = double(characters);  // as the measured frames began
}

// The street crowd of the easier levels' chapter 6, at its cap of 61 walkers
// with the man in sunglasses among them. While the crowd fills up he is kept
// out of the mission in the middle of the street (or he would have walked out
// of it and ended the mission), then put back in.
void BM_IntruderCrowdAtCap(benchmark::State& state) {
    qm::ABTestManagerSniper::sharedABTestManager().setTestForTestKey("kABTest_easierLevels", 2);
    {
        BenchGame game(6, 5);
        game.start();
        auto intruder = std::dynamic_pointer_cast<qm::Level_Intruder>(qm::GameLogic::getLevel());
        if (!intruder) {
            state.SkipWithError("chapter 6 mission 5 is no street crowd");
        } else {
            const auto man = intruder->intruder();
            intruder->removeCriminal(man);
            man->setPos({0, -1});
            man->updateTargetPos();
            for (int i = 0; i < 60 * 120 && intruder->nCharacters() < qm::Level_Intruder::kCrowdCap; ++i) game.frame();
            intruder->addCriminal(man);
            state.counters["game_time"] = qm::GameLogic::getGameTime();
            state.counters["characters"] = double(intruder->charactersList().size());
            for (auto _ : state) game.frame();
            state.SetLabel("Level_Intruder");
        }
    }
    qm::ABTestManagerSniper::sharedABTestManager().setTestForTestKey("kABTest_easierLevels", 0);
}

// The slowest of them all, measured the same way in one go: its mean frame is
// this benchmark's time, its name the label.
void BM_SlowestRegisteredMissionFrame(benchmark::State& state) {
    constexpr int kWarmUp = 30, kFrames = 240;
    const auto missions = registeredMissions();
    for (auto _ : state) {
        double slowest = 0;
        std::string which;
        for (const auto& m : missions) {
            qm::LevelManager::setWeeklyRewardDif(m.weeklySet);
            BenchGame game(m.chapter, m.mission);
            playEasierLevelsGroup(m.easierGroup);
            game.start();
            if (isArena(m)) startBotDuel(game);
            for (int i = 0; i < kWarmUp; ++i) game.frame();
            const auto start = std::chrono::steady_clock::now();
            for (int i = 0; i < kFrames; ++i) game.frame();
            const double frame = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kFrames;
            if (frame > slowest) {
                slowest = frame;
                which = "chapter " + std::to_string(m.chapter) + " mission " + std::to_string(m.mission) + " " + m.level;
            }
        }
        state.SetIterationTime(slowest);
        state.SetLabel(which);
    }
    state.counters["missions"] = double(missions.size());
}

// The Army missions at their busiest: every intruder of the attempt alive (no
// shot is fired) and the valley fullest, the moment the first of them nears
// the fortress (crosses the breach line, -0.6); a second of frames is measured
// there. The unslotted ones are played in the first one's cell, by class name.
struct ArmyMission {
    const char* level;
    void (*install)();
};
template <class Script>
void installInFirstCell() {
    qm::LevelFactory::shared().registerLevel<Script>("Level_BriefingTeste");
}
const ArmyMission kArmy[] = {
    {"Level_BriefingTeste", nullptr},
    {"Level_BriefingTeste2", &installInFirstCell<qm::Level_BriefingTeste2>},
    {"Level_BriefingTeste3", &installInFirstCell<qm::Level_BriefingTeste3>},
    {"Level_BriefingTeste4", &installInFirstCell<qm::Level_BriefingTeste4>},
    {"Level_BriefingTeste2Facil", &installInFirstCell<qm::Level_BriefingTeste2Facil>},
    {"Level_BriefingTeste3Facil", &installInFirstCell<qm::Level_BriefingTeste3Facil>},
    {"Level_BriefingTeste4Facil", &installInFirstCell<qm::Level_BriefingTeste4Facil>},
    {"Level_BriefingTeste5", &installInFirstCell<qm::Level_BriefingTeste5>},
    {"Level_BriefingTeste6", &installInFirstCell<qm::Level_BriefingTeste6>},
    {"Level_BriefingTeste7", &installInFirstCell<qm::Level_BriefingTeste7>},
    {"Level_BriefingTeste8", &installInFirstCell<qm::Level_BriefingTeste8>},
};
constexpr int kArmyMeasuredFrames = 60;

// Starts the mission and plays it, unshot, until an intruder crosses the breach line.
std::shared_ptr<qm::WaveDefenceMission> playArmyToBusiest(const ArmyMission& m, BenchGame& game) {
    if (m.install) m.install();
    game.start();
    auto mission = std::dynamic_pointer_cast<qm::WaveDefenceMission>(qm::GameLogic::getLevel());
    if (!mission) return nullptr;
    for (int i = 0; i < 60 * 120 && !mission->isWarning(); ++i) game.frame();
    return mission;
}

// Living intruders inside the scene's bounds.
int intrudersInView(const qm::WaveDefenceMission& mission) {
    int n = 0;
    for (const auto& who : mission.intruder())
        if (who && who->isAlive() && std::fabs(who->pos().x) < 1.8f && who->pos().y < 1.6f) ++n;
    return n;
}

void BM_ArmyFrame(benchmark::State& state, ArmyMission m) {
    BenchGame game(6, 5);
    auto mission = playArmyToBusiest(m, game);
    if (!mission) {
        state.SkipWithError("not an Army mission");
        return;
    }
    const int alive = mission->nAlive(), inView = intrudersInView(*mission);
    for (auto _ : state) game.frame();
    state.SetLabel(m.level);
    state.counters["alive"] = double(alive);
    state.counters["in_view"] = double(inView);
    state.counters["game_time"] = qm::GameLogic::getGameTime();
}

// The slowest of them, beside its anchor: the same number of bare quads as
// its frame draws, sent straight to the same recording backend.
void BM_SlowestArmyFrame(benchmark::State& state) {
    for (auto _ : state) {
        double slowest = 0, bare = 0;
        size_t quads = 0;
        std::string which;
        for (const ArmyMission& m : kArmy) {
            BenchGame game(6, 5);
            auto mission = playArmyToBusiest(m, game);
            if (!mission) continue;
            const auto start = std::chrono::steady_clock::now();
            for (int i = 0; i < kArmyMeasuredFrames; ++i) game.frame();
            const double frame =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kArmyMeasuredFrames;
            if (frame <= slowest) continue;
            slowest = frame;
            which = m.level;
            quads = game.graphics().strips().size();
            const float xy[8] = {0, 0, 0.1f, 0, 0, 0.1f, 0.1f, 0.1f}, uv[8] = {0, 0, 1, 0, 0, 1, 1, 1};
            const auto bareStart = std::chrono::steady_clock::now();
            for (int i = 0; i < kArmyMeasuredFrames; ++i) {
                game.graphics().clearCalls();
                for (size_t q = 0; q < quads; ++q) game.graphics().drawTriangleStrip(xy, uv);
            }
            bare = std::chrono::duration<double>(std::chrono::steady_clock::now() - bareStart).count() /
                   kArmyMeasuredFrames;
        }
        state.SetIterationTime(slowest);
        state.SetLabel(which);
        state.counters["quads"] = double(quads);
        state.counters["bare_quads_us"] = bare * 1e6;
        state.counters["over_bare"] = bare > 0 ? slowest / bare : 0;
    }
}

// The ten finished story scripts no chapter slot names, played by class name in
// the first story mission's cell: one frame, measured over their first second.
const char* const kUnslottedStory[] = {"Level_Cafe",      "Level_Gang",         "Level_BodyGuard",
                                       "Level_Precision", "Level_Briefing",     "Level_Cornered",
                                       "Level_OldCriminals", "Level_Construction", "Level_SuperGang",
                                       "Level_ShootoutTeste"};
constexpr int kUnslottedMeasuredFrames = 60;

void BM_UnslottedStoryFrame(benchmark::State& state, const char* name) {
    BenchGame game(1, 1);
    qm::registerUnslottedStoryLevels(qm::LevelFactory::shared());
    qm::LevelFactory::shared().registerLevel("Level_Ponzi",
                                             [name] { return qm::LevelFactory::shared().create(name); });
    game.start();
    for (auto _ : state) game.frame();
    state.counters["characters"] = double(qm::GameLogic::getLevel()->charactersList().size());
    state.SetLabel(name);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    for (const auto& m : registeredMissions()) {
        auto* bench = benchmark::RegisterBenchmark(
            ("BM_MissionFrame/chapter:" + std::to_string(m.chapter) + "/mission:" + std::to_string(m.mission) +
             (m.chapter == 18 ? "/set:" + std::to_string(m.weeklySet) : std::string()) +
             (m.easierGroup ? "/easier:" + std::to_string(m.easierGroup) : std::string()))
                .c_str(),
            missionFrame, m);
        bench->Unit(benchmark::kMicrosecond);
        if (m.chapter == 18 || m.chapter == 14 || isLightPuzzle(m)) bench->Iterations(kWeeklyMeasuredFrames);
        if (m.chapter == kChristmas || m.chapter == kEaster) bench->Iterations(kHolidayMeasuredFrames);
        if (m.chapter == kJuly4) bench->Iterations(kHolidayMeasuredFrames);
        if (isNightVision(m)) bench->Iterations(kNightMeasuredFrames);
        if (isArena(m)) bench->Iterations(kDuelMeasuredFrames);
    }
    for (const ArmyMission& m : kArmy)
        benchmark::RegisterBenchmark((std::string("BM_ArmyFrame/") + m.level).c_str(), BM_ArmyFrame, m)
            ->Unit(benchmark::kMicrosecond)
            ->Iterations(kArmyMeasuredFrames);
    for (const char* name : kUnslottedStory)
        benchmark::RegisterBenchmark((std::string("BM_UnslottedStoryFrame/") + name).c_str(), BM_UnslottedStoryFrame,
                                     name)
            ->Unit(benchmark::kMicrosecond)
            ->Iterations(kUnslottedMeasuredFrames);
    benchmark::RegisterBenchmark("BM_SlowestArmyFrame", BM_SlowestArmyFrame)
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_MissionFrame/chapter:6/mission:5/easierLevels", BM_IntruderCrowdAtCap)
        ->Unit(benchmark::kMicrosecond)
        ->Iterations(kWeeklyMeasuredFrames);
    benchmark::RegisterBenchmark("BM_SlowestRegisteredMissionFrame", BM_SlowestRegisteredMissionFrame)
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
