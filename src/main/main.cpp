// The game's entry point: reads the command line, sets up the core services,
// picks the platform backends and runs the main loop.
#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <CLI/CLI.hpp>
#include <malloc.h>
#include <openssl/crypto.h>
#include <sys/mman.h>
#include <unistd.h>

#include "main/Backends.h"
#include "main/DefencePlanner.h"
#include "main/DuelRanking.h"
#include "main/PeerDuelStarter.h"
#include "main/ScriptKeys.h"
#include "core/Clock.h"
#include "core/DataFolderLock.h"
#include "core/FileUtil.h"
#include "core/Log.h"
#include "core/Paths.h"
#include "core/Random.h"
#include "core/RunLoop.h"
#include "core/Settings.h"
#include "game/shell/AlertPrompts.h"
#include "game/shell/AppDelegate.h"
#include "game/shell/AssetContactSheet.h"
#include "game/shell/DefenceStoreHook.h"
#include "game/shell/GameViewController.h"
#include "game/config/RemoteConfig.h"
#include "game/engine/FrameRegistry.h"
#include "game/engine/GameLogic.h"
#include "game/engine/Level.h"
#include "game/engine/LevelManager.h"
#include "game/engine/PracticeLevel.h"
#include "game/missions/defence/WaveDefenceMission.h"
#include "game/multiplayer/HumanMultiplayerSniper.h"
#include "game/multiplayer/Level_Multiplayer.h"
#include "game/multiplayer/NameGenerator.h"
#include "game/multiplayer/MultiplayerZoomLevelManager.h"
#include "game/multiplayer/SingletonGameCenter.h"
#include "game/multiplayer/SingletonRankingManager.h"
#include "game/records/Chapter.h"
#include "game/records/RecordsManager.h"
#include "game/records/WeeklyBullets.h"
#include "game/screens/menus/MainMenuViewController.h"
#include "game/screens/map/WorldViewController.h"
#include "game/shop/ShopManager.h"
#include "game/time/NetworkTime.h"
#include "libs/storekit/BRMStoreKit.h"
#include "platform/App.h"
#include "platform/DeviceProfile.h"
#include "platform/Display.h"
#include "platform/Http.h"
#include "platform/ImageCodec.h"
#include "platform/KeyboardInput.h"
#include "platform/Motion.h"
#include "platform/Notifications.h"
#include "platform/desktop/DesktopMotion.h"
#include "platform/desktop/GlGraphics.h"
#include "platform/desktop/SdlMotionInput.h"
#include "platform/headless/InputScript.h"
#include "platform/headless/ScriptedMotion.h"
#include "ui/AlertView.h"
#include "libs/chat/ContactListGallery.h"
#include "ui/GalleryControlsViewController.h"
#include "ui/GalleryViewController.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

#ifndef QM_VERSION
#define QM_VERSION "0.0.0"
#endif

namespace {

constexpr int kUsageError = 2;
// Another game runs on the same data folder.
constexpr int kFolderInUse = 3;
// Values echoed in a message are cut to this many bytes.
constexpr size_t kEchoLimit = 48;
constexpr uint64_t kMaxFrames = 2147483647;

struct Options {
    bool headless = false;
    std::string dataDir;
    std::string idiom;
    std::string size;
    std::string device;
    std::optional<uint64_t> seed;
    std::optional<long> frames;
    std::string screenshot;
    std::optional<int> chapter;
    std::optional<int> mission;
    std::string input;
    std::string peer;
    std::vector<std::string> settings;  // merged in order: a later file wins
    std::string openUrl;
    bool uiGallery = false;
    bool uiGalleryControls = false;
    bool uiGalleryContacts = false;
    std::string assetSheet;
    std::string planDefence;
    int planDefenceStopAfter = -1;
};

volatile std::sig_atomic_t quitSignal = 0;
void onQuitSignal(int) { quitSignal = 1; }

volatile std::sig_atomic_t continuedSignal = 0;
void onContinueSignal(int) { continuedSignal = 1; }

// Seconds the machine spent asleep since it started (the boot clock counts them, the monotonic not).
double secondsAsleep() {
    timespec boot{}, mono{};
    clock_gettime(CLOCK_BOOTTIME, &boot);
    clock_gettime(CLOCK_MONOTONIC, &mono);
    return double(boot.tv_sec - mono.tv_sec) + double(boot.tv_nsec - mono.tv_nsec) * 1e-9;
}

// A paced virtual-time run that was stopped (SIGSTOP, then SIGCONT) or whose machine slept does
// not make the missed frames up at once: its clock jumps over the gap, as a real one would, and
// the pace starts again from now. A run that is only late (a busy machine) catches up as before.
void keepPaceAfterAStop(std::chrono::steady_clock::time_point& nextFrame, double& asleepBefore) {
    const auto now = std::chrono::steady_clock::now();
    const double asleep = secondsAsleep();
    const double slept = asleep - asleepBefore;
    asleepBefore = asleep;
    const bool continued = continuedSignal != 0;
    continuedSignal = 0;
    if (!continued && slept < 1.0) return;
    const double missed = std::max(0.0, std::chrono::duration<double>(now - nextFrame).count()) +
                          std::max(0.0, slept);
    nextFrame = now;
    if (missed < 1.0) return;
    if (auto clock = std::dynamic_pointer_cast<qm::VirtualClock>(qm::Clock::sharedPtr())) {
        QM_LOG_WARN("frames: %.1f s passed without a frame (stopped or asleep); the clock jumps over them", missed);
        clock->advance(missed);
    }
}

std::optional<qm::Size> parseSize(const std::string& text) {
    size_t x = text.find('x');
    if (x == std::string::npos || x == 0 || x + 1 >= text.size()) return std::nullopt;
    try {
        size_t usedW = 0, usedH = 0;
        int w = std::stoi(text.substr(0, x), &usedW);
        int h = std::stoi(text.substr(x + 1), &usedH);
        if (usedW != x || usedH != text.size() - x - 1 || w <= 0 || h <= 0) return std::nullopt;
        return qm::Size{float(w), float(h)};
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Decimal digits only (no sign, no 0x or leading-zero octal), from min to max.
// The text goes on to the option without its leading zeros.
CLI::Validator decimalFrom(uint64_t min, uint64_t max) {
    return CLI::Validator(
        [min, max](std::string& text) -> std::string {
            const std::string range = "a whole number from " + std::to_string(min) + " to " + std::to_string(max);
            if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
                return "expected " + range + ", not \"" + qm::excerpt(text, kEchoLimit) + "\"";
            uint64_t value = 0;
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
            if (ec != std::errc() || end != text.data() + text.size() || value < min || value > max)
                return qm::excerpt(text, kEchoLimit) + " is out of range: expected " + range;
            text = std::to_string(value);
            return {};
        },
        "");
}

// A file the run writes at its end: refused at once when it could not be written over.
CLI::Validator writableTarget() {
    return CLI::Validator(
        [](std::string& text) {
            std::string error;
            return qm::isReplaceableTarget(text, &error) ? std::string() : qm::excerpt(error, 2 * kEchoLimit);
        },
        "");
}

// A parser's message with every long word (a value handed in) cut short.
std::string shortenedWords(const std::string& message) {
    std::string out;
    size_t start = 0;
    while (start < message.size()) {
        size_t end = message.find_first_of(" \n", start);
        if (end == std::string::npos) end = message.size();
        out += qm::excerpt(std::string_view(message).substr(start, end - start), kEchoLimit);
        if (end < message.size()) out += message[end];
        start = end + 1;
    }
    return out;
}

bool isHostAndPort(const std::string& text) {
    size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) return false;
    std::string port = text.substr(colon + 1);
    if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos) return false;
    int n = std::stoi(port);
    return n >= 1 && n <= 65535;
}

void declareOptions(CLI::App& cli, Options& o) {
    cli.set_version_flag("--version", QM_VERSION);
    cli.add_flag("--headless", o.headless, "Run without a window: fixed device, virtual clock stepped 1/60 s per frame");
    cli.add_option("--data-dir", o.dataDir, "Keep saves, settings and the log below DIR instead of the XDG folders")
        ->type_name("DIR");
    cli.add_option("--idiom", o.idiom, "Device idiom: phone or tablet (its default profile)")
        ->check(CLI::IsMember({"phone", "tablet"}));
    cli.add_option("--size", o.size, "Window size in pixels (default: the device's screen)")
        ->type_name("WxH")
        ->check(CLI::Validator(
            [](std::string& s) { return parseSize(s) ? std::string() : "expected WIDTHxHEIGHT, e.g. 1136x640"; },
            ""));
    cli.add_option("--device", o.device, "Device profile: " + qm::DeviceProfile::names() + " (default iphone5)")
        ->type_name("NAME")
        ->check(CLI::Validator(
            [](std::string& s) {
                return qm::DeviceProfile::named(s) ? std::string() : "expected one of " + qm::DeviceProfile::names();
            },
            "NAME"));
    cli.add_option("--seed", o.seed, "Seed of the random generator (default: from the system)")
        ->type_name("N")
        ->transform(decimalFrom(0, UINT64_MAX));
    cli.add_option("--frames", o.frames, "Stop after N frames")->type_name("N")->transform(decimalFrom(0, kMaxFrames));
    cli.add_option("--screenshot", o.screenshot, "Write the last frame as a PNG")
        ->type_name("FILE")
        ->check(writableTarget());
    auto* chapter = cli.add_option("--chapter", o.chapter, "Start in chapter N")
                        ->type_name("N")
                        ->transform(decimalFrom(1, INT32_MAX));
    auto* mission = cli.add_option("--mission", o.mission, "Start mission M of the chapter")
                        ->type_name("M")
                        ->transform(decimalFrom(1, INT32_MAX));
    mission->needs(chapter);
    cli.add_option("--input", o.input, "Replay touches, tilt and keys from a JSON script on the frame clock")
        ->type_name("FILE")
        ->check(CLI::ExistingFile);
    auto* plan = cli.add_option("--plan-defence", o.planDefence,
                                "Play an Army mission by the built-in player and write its input script to FILE "
                                "(a developer tool)")
                     ->type_name("FILE");
    cli.add_option("--plan-defence-stop-after", o.planDefenceStopAfter,
                   "The built-in player stops firing after K kills, loses, and plays on (a developer tool)")
        ->type_name("K")
        ->needs(plan)
        ->transform(decimalFrom(0, INT32_MAX));
    plan->needs(chapter);
    plan->excludes("--input");
    cli.add_option("--peer", o.peer,
                   "Play the two-player mode straight against the game at HOST:PORT (listens there when it can)")
        ->type_name("HOST:PORT")
        ->check(CLI::Validator(
            [](std::string& s) { return isHostAndPort(s) ? std::string() : "expected HOST:PORT"; }, ""));
    cli.add_option("--settings", o.settings,
                   "Settings file (JSON) over resources/settings.json; given more than once, a later file wins")
        ->type_name("FILE");
    cli.add_option("--open-url", o.openUrl, "Open the game with this URL, as a link would")->type_name("URL");
    cli.add_flag("--ui-gallery-controls", o.uiGalleryControls,
                 "Show the gallery's second page: scroll view, table, text field, alert and banner");
    cli.add_flag("--ui-gallery-contacts", o.uiGalleryContacts,
                 "Show the chat library's contact list with made-up contacts (a developer screen)");
    cli.add_flag("--ui-gallery", o.uiGallery,
                 "Show the view toolkit's gallery of faces, labels, buttons and pictures (a developer screen)");
    cli.add_option("--asset-sheet", o.assetSheet, "Write a contact sheet of every texture and animation to FILE, then stop")
        ->type_name("FILE")
        ->check(writableTarget());
}

// A chapter and mission the mission table has; said and false otherwise.
bool missionInTable(const Options& o) {
    if (!o.chapter) return true;
    const int mission = o.mission.value_or(1);
    if (qm::LevelManager::isInMissionTable(mission, *o.chapter)) return true;
    if (qm::LevelManager::isInMissionTable(1, *o.chapter))
        std::cerr << "quietmeridian: --mission " << mission << ": chapter " << *o.chapter << " has missions 1 to "
                  << qm::LevelManager::kMissionsPerChapter << "\n";
    else
        std::cerr << "quietmeridian: --chapter " << *o.chapter << ": no such chapter; the chapters are "
                  << qm::LevelManager::chaptersInMissionTable() << "\n";
    return false;
}

// The folders the game writes in: each must be a folder it can write.
bool prepareDataFolders(const Options& o) {
    qm::Paths& paths = qm::Paths::shared();
    for (const auto& folder : {paths.documents(), paths.applicationSupport(), paths.preferences(), paths.caches()}) {
        std::string error;
        if (qm::prepareWritableFolder(folder, &error)) continue;
        std::cerr << "quietmeridian: cannot use the data folder"
                  << (o.dataDir.empty() ? std::string() : " " + qm::excerpt(o.dataDir, 4 * kEchoLimit)) << ": "
                  << error << "\n";
        return false;
    }
    return true;
}

// Held while the game runs: a second game on the same data folder would lose the saves of
// both (each writes the whole record it loaded).
std::unique_ptr<qm::DataFolderLock> dataFolderLock;

// The data folder for this game alone; false, with the reason in *busy, when another
// game uses it. A folder that cannot be locked at all is used as before.
bool lockDataFolder(std::string* busy) {
    const auto file = qm::Paths::shared().dataFolder() / "quietmeridian.lock";
    pid_t holder = 0;
    std::string error;
    dataFolderLock = qm::DataFolderLock::acquire(file, &holder, &error);
    if (dataFolderLock) return true;
    if (holder == 0) {
        QM_LOG_WARN("the data folder is not locked against a second game: %s", error.c_str());
        return true;
    }
    QM_LOG_ERROR("%s; this game stops", error.c_str());
    *busy = error;
    return false;
}

// Core services in the order the rest depends on: folders, log, settings, randomness.
// False with *busy set when another game is using the data folder.
bool setUpCore(const Options& o, std::string* busy) {
    if (!o.dataDir.empty()) qm::Paths::shared().setDataDir(o.dataDir);
    if (!prepareDataFolders(o)) return false;
    qm::Log::setFile(qm::Paths::shared().applicationSupport() / "quietmeridian.log");
    QM_LOG_INFO("Quiet Meridian %s starting", QM_VERSION);
    if (!lockDataFolder(busy)) return false;
    // Saves cut short by a crash or a kill leave their temporary files behind.
    qm::Paths& paths = qm::Paths::shared();
    size_t stale = 0;
    for (const auto& folder : {paths.documents(), paths.applicationSupport(), paths.preferences(), paths.caches()})
        stale += qm::removeStaleTemporaries(folder);
    if (stale > 0) QM_LOG_INFO("removed %zu temporary files of saves that were cut short", stale);

    qm::Settings& settings = qm::Settings::shared();
    for (const std::string& file : o.settings) {
        std::string error;
        if (!settings.mergeFile(file, &error)) {
            std::cerr << "quietmeridian: cannot use the settings file " << qm::excerpt(file, 4 * kEchoLimit)
                      << ": " << qm::excerpt(error, 4 * kEchoLimit) << "\n";
            QM_LOG_ERROR("settings file %s rejected: %s", file.c_str(), error.c_str());
            return false;
        }
    }
    settings.applyEnvironment();

    uint64_t seed = o.seed ? *o.seed : (uint64_t(std::random_device{}()) << 32) ^ std::random_device{}();
    qm::Random::seedShared(seed);
    QM_LOG_INFO("random seed %llu", static_cast<unsigned long long>(seed));
    return true;
}

void reportNotifications(qm::Notifications& notifications) {
    std::vector<qm::NotificationRequest> due = notifications.takeLaunchNotifications();
    for (const auto& n : due) QM_LOG_INFO("notification while the game was closed: \"%s\"", n.body.c_str());
    qm::AppDelegate::sharedAppDelegate().setLaunchNotifications(std::move(due));
    // The game replaces this with its in-game banner.
    notifications.setDeliveryHandler([](const qm::NotificationRequest& n) {
        qm::AppDelegate::sharedAppDelegate().applicationDidReceiveLocalNotification(n);
    });
}

bool writeScreenshot(qm::Graphics& graphics, const std::string& file) {
    qm::Image shot = graphics.screenshot();
    std::string error = shot.empty() ? "no frame was drawn with real graphics" : "";
    if (!shot.empty() && qm::ImageCodec::writePng(file, shot, &error)) {
        QM_LOG_INFO("screenshot of %dx%d pixels written to %s", shot.width, shot.height, file.c_str());
        return true;
    }
    std::cerr << "quietmeridian: cannot write the screenshot " << file << ": " << error << "\n";
    QM_LOG_ERROR("screenshot %s not written: %s", file.c_str(), error.c_str());
    return false;
}

int writeAssetSheet(const std::string& file) {
    std::string error;
    qm::AssetContactSheet::Summary summary;
    if (!qm::AssetContactSheet::write(file, qm::AssetContactSheet::defaultManifest(), &summary, &error)) {
        std::cerr << "quietmeridian: cannot write the asset sheet " << file << ": " << error << "\n";
        return 1;
    }
    std::cout << "asset sheet " << file << ": " << summary.textures << " textures (" << summary.missing << " missing), "
              << summary.strips << " animations\n";
    return summary.missing == 0 ? 0 : 1;
}

// The script of --input, checked before anything starts; nothing when there is none.
bool loadInputScript(const Options& o, std::optional<qm::InputScript>& script) {
    if (o.input.empty()) return true;
    std::string error;
    script = qm::InputScript::load(o.input, &error);
    if (script) {
        const auto& known = qm::scriptKeyNames();
        for (const auto& key : script->keys()) {
            if (std::find(known.begin(), known.end(), key) != known.end()) continue;
            error = "unknown key \"" + qm::excerpt(key, kEchoLimit) + "\"";
            script.reset();
            break;
        }
        for (const auto& outlet : script ? script->taps() : std::vector<std::string>{}) {
            if (qm::isLayoutOutlet(outlet)) continue;
            error = "no screen has a view named \"" + outlet + "\"";
            script.reset();
            break;
        }
    }
    if (script) return true;
    std::cerr << "quietmeridian: cannot use the input script " << qm::excerpt(o.input, 4 * kEchoLimit) << ": "
              << qm::excerpt(error, 4 * kEchoLimit) << "\n";
    QM_LOG_ERROR("input script %s rejected: %s", o.input.c_str(), error.c_str());
    return false;
}

// Set by the first save of the run that fails: the result line then says the progress it
// shows was not kept.
std::atomic<bool> saveFailed{false};

// The player is told once per run that progress could not be saved, and why.
void tellThatProgressWasNotSaved(const std::string& why) {
    if (!qm::Window::keyWindow()) return;  // the log has it
    QM_LOG_INFO("the player is told that progress could not be saved");
    qm::AlertView::create("Progress not saved", "Your progress could not be saved: " + why + ".", nullptr, "OK")
        ->show();
}

// Every failed write of the game's own files below the data folder (caches aside) is a
// save that failed.
void watchForFailedSaves() {
    const std::string data = qm::Paths::shared().dataFolder().string() + "/";
    const std::string caches = qm::Paths::shared().caches().string() + "/";
    qm::setWriteFailureHandler([data, caches](const std::filesystem::path& path, const std::string& why) {
        const std::string file = path.string();
        if (file.rfind(data, 0) != 0 || file.rfind(caches, 0) == 0) return;
        if (saveFailed.exchange(true)) return;
        QM_LOG_ERROR("progress could not be saved: %s", why.c_str());
        qm::RunLoop::main().post([why] { tellThatProgressWasNotSaved(why); });
    });
}

// One machine-readable line of how the mission stands at exit.
void printResultLine(long frames, qm::Window* window) {
    auto level = qm::LevelManager::sharedLevelManager().curLevel();
    auto chapter = qm::LevelManager::sharedLevelManager().curChapter();
    // Kills and shots of the mission's chapter in this run; stars, money and lives as the record holds them.
    const int kills = chapter ? chapter->nKillsTarget() + chapter->nKillsClient() + chapter->nKillsInnocent() : 0;
    // An Army mission's kills of the attempt, carried-over ones included, of its intruders.
    auto* defence = dynamic_cast<qm::WaveDefenceMission*>(level.get());
    std::printf("result state=%d code=%d chapter=%d mission=%d level=%s practice=%d time=%.3f frames=%ld"
                " beaten=%d money=%d kills=%d shots=%d stars=%d lives=%d bullets=%d score=%d streak=%d best=%d"
                " screen=%s killed=%d/%d playOnUsed=%d saved=%d\n",
                qm::GameLogic::getCurrentState(), level ? level->myResult : 0, chapter ? chapter->number() : 0,
                qm::LevelManager::sharedLevelManager().level(), level ? level->className().c_str() : "none",
                dynamic_cast<qm::PracticeLevel*>(level.get()) ? 1 : 0, qm::GameLogic::getGameTime(), frames,
                chapter ? chapter->highestLevelBeaten() : 0, qm::RecordsManager::sharedRecordsManager().money(), kills,
                chapter ? chapter->nShots() : 0, chapter ? chapter->nStars() : 0,
                qm::RecordsManager::sharedRecordsManager().livesRemaining(),
                chapter ? qm::WeeklyBullets::remaining(*chapter) : 0, level ? level->finalScore() : 0,
                level ? level->maxStreak() : 0, qm::RecordsManager::sharedRecordsManager().infinity_maxScore(), window ? qm::frontScreenName(*window).c_str() : "none",
                defence ? defence->killedCount() : 0, defence ? defence->n() : 0,
                qm::RecordsManager::sharedRecordsManager().playOnUsed(), saveFailed ? 0 : 1);
    std::fflush(stdout);
}

// After the result line, a duel's own line: the arena, who the opponent was and how it went.
void printDuelLine() {
    auto duel = std::dynamic_pointer_cast<qm::Level_Multiplayer>(qm::LevelManager::sharedLevelManager().curLevel());
    if (!duel) return;
    auto chapter = qm::LevelManager::sharedLevelManager().curChapter();
    std::string opponent = duel->isAgainstBot() ? duel->botAlias().value_or("")
                                                : qm::SingletonGameCenter::getInstance().getFriendAlias().value_or("");
    for (char& c : opponent)
        if (c == ' ' || c == '\n' || c == '=') c = '_';  // one word on the line
    // lane: this player's lane fraction; opponentLane: where the opponent's figure stands on its lane.
    float opponentLane = -1;
    for (const auto& [id, sniper] : duel->currentSnipers())
        opponentLane = (sniper->pos().x - duel->getOffsetAtFriendPlane().x - sniper->minX()) /
                       (sniper->maxX() - sniper->minX());
    std::printf("duel arena=%d opponent=%s bot=%d code=%d kills=%d deaths=%d reward=%d energy=%d trophies=%d "
                "lane=%.3f opponentLane=%.3f\n",
                chapter ? chapter->number() : 0, opponent.empty() ? "none" : opponent.c_str(),
                duel->isAgainstBot() ? 1 : 0, duel->myResult, duel->getMultiplayerPlayerKills(),
                duel->getMultiplayerPlayerDeaths(), duel->getMultiplayerRewardInBucks(), duel->energySpent() ? 1 : 0,
                int(qm::RecordsManager::sharedRecordsManager().multiplayer_trophies()),
                double(duel->playerRelativePositionX()),
                double(opponentLane));
    std::fflush(stdout);
}

// The network-time queries, the longest a player would wait for them: a few servers in turn, each
// with its own timeout.
constexpr double kNetworkTimeBound = 12.0;

// A script's moves wait for the game's network work, as a player looking at the screen would; each
// kind is bounded a little past its requests' own timeouts.
void waitForNetworkBeforeMoves(qm::InputScript& script) {
    script.addPendingWork({"HTTP transfers",
                           [] {
                               const std::shared_ptr<qm::Http>& http = qm::Platform::shared().http;
                               return http ? http->requestsInFlight() : size_t(0);
                           },
                           30.0});
    script.addPendingWork({"ranking requests",
                           [] {
                               const qm::SingletonRankingManager* ranking = qm::SingletonRankingManager::existingInstance();
                               return ranking ? size_t(std::max(0, ranking->requestsInFlight())) : size_t(0);
                           },
                           35.0});
    script.addPendingWork({"network-time queries", [] { return qm::NetworkTime::runningSyncs(); }, kNetworkTimeBound});
}

int run(const Options& o, std::optional<qm::InputScript> script) {
    // The sprite sheets' frames are parsed on the worker pool while the window and its context open.
    qm::FrameRegistry::shared().prefetchShippedAtlases();
    qm::BackendOptions backendOptions;
    backendOptions.headless = o.headless;
    backendOptions.device = o.device;
    backendOptions.idiom = o.idiom;
    if (!o.size.empty()) backendOptions.windowSize = parseSize(o.size);
    backendOptions.screenshot = !o.screenshot.empty();
    backendOptions.peer = o.peer;
    backendOptions.dataDirGiven = !o.dataDir.empty();
    qm::Backends::Choice backends = qm::Backends::create(backendOptions);
    qm::Platform::install(backends.platform);
    qm::Platform& platform = qm::Platform::shared();
    qm::App& app = *platform.app;
    qm::Display& display = *platform.display;
    if (platform.notifications) reportNotifications(*platform.notifications);
    qm::AlertPrompts::install(platform);
    qm::installDefenceStore();

    // The game screen runs the frame loop; the application delegate will own it.
    // The developer gallery takes its place when asked for.
    std::shared_ptr<qm::Window> gallery;
    std::shared_ptr<qm::Window> window;
    std::shared_ptr<qm::GameViewController> gameView;
    if (o.uiGalleryContacts) {
        gallery = qm::ContactListGallery::showInWindow(platform);
    } else if (o.uiGalleryControls) {
        gallery = qm::GalleryControlsViewController::showInWindow(platform);
    } else if (o.uiGallery) {
        gallery = qm::GalleryViewController::showInWindow(platform);
    } else {
        gameView = std::make_shared<qm::GameViewController>(platform.graphics, platform.display);
        qm::AppDelegate::sharedAppDelegate().setControladorJogo(gameView);
        window = qm::Window::create();
        window->makeKeyAndVisible();
        qm::AppDelegate::sharedAppDelegate().setWindow(window);
        if (platform.touch) window->attachTouchInput(platform.touch);
        if (platform.keyboard) {
            // Keys go to the alerts and text fields first; Escape otherwise is the front screen's back
            // (in a mission: pause and resume).
            platform.keyboard->setHandler([w = window.get()](const qm::TextInputEvent& event) {
                const bool taken = qm::AlertView::visibleAlert() || w->firstResponder();
                w->handleTextInput(event);
                if (!taken && event.key == qm::EditKey::Escape) qm::pressBack(*w);
            });
            platform.keyboard->setHoldKeyHandler([g = gameView.get()](qm::HoldKey key, bool down) {
                if (!qm::AlertView::visibleAlert() || !down) g->holdMoveKey(key, down);
            });
        }
        if (platform.motion) {
            // A desktop's mouse aims only while the game does; its C levels the aim as the AIM
            // button does, its right button zooms as the zoom button does (when the mission
            // shows one), and its notes show over the game.
            qm::Motion& motion = *platform.motion;
            motion.setAimingQuery([g = gameView.get()] { return g->aimsByTilt(); });
            motion.setLevelAimHandler([g = gameView.get()] { g->zeroAttitude(); });
            motion.setNoteHandler([g = gameView.get()](const std::string& text) { g->showControlNote(text); });
            motion.setZoomHandler([g = gameView.get()] {
                if (!g->isHidden(qm::HudOutlet::bt_zoom)) g->toggleZoom();
            });
        }
    }
    // The application delegate answers the lifecycle of the game (not of the developer gallery).
    int lifecycle = app.addListener([&gameView](qm::AppEvent event, const std::string& url) {
        if (!gameView) return;
        qm::AppDelegate::sharedAppDelegate().handleAppEvent(event, url);
        if (event == qm::AppEvent::MemoryWarning) gameView->didReceiveMemoryWarning();
    });
    app.send(qm::AppEvent::Launched);
    // The title is the window's root now; the game screen draws it until a mission runs.
    if (gameView) gameView->composeWhileStopped();
    if (!o.openUrl.empty()) app.send(qm::AppEvent::OpenUrl, o.openUrl);
    app.send(qm::AppEvent::BecameActive);

    std::optional<int> chapterToPlay = o.chapter, missionToPlay = o.mission;
    if (chapterToPlay && !qm::AppDelegate::sharedAppDelegate().hasLaunched())
        qm::RecordsManager::sharedRecordsManager().load();
    // With --frames 0 the screenshot is of that cover, the first frame of the run.
    const bool shootTheCover = chapterToPlay && gameView && o.frames && *o.frames == 0 && !o.screenshot.empty();
    int status = 0;
    if (chapterToPlay) {
        // A player reaching the mission from the map has the launch's network time by then (the
        // bonus round asks for it): the queries, each with its own timeout, answer first.
        qm::RunLoop::main().runUntil([] { return qm::NetworkTime::runningSyncs() == 0; }, kNetworkTimeBound);
        // As from the map: the map over the title, the loading cover drawn first, and the chapter
        // loading under it; the mission's menu then returns to the map.
        if (const auto& title = qm::AppDelegate::sharedAppDelegate().controladorMainMenu(); title && window)
            title->presentViewController(title->controladorMundo(), false);
        if (gameView) {
            gameView->goToGameViewController();
            gameView->goLoadingViewAnimated(false);
            gameView->drawFrame();
            if (shootTheCover && !writeScreenshot(*platform.graphics, o.screenshot)) status = 1;
        }
        if (*chapterToPlay >= qm::MultiplayerZoomLevelManager::kFirstArena &&
            *chapterToPlay <= qm::MultiplayerZoomLevelManager::kLastArena && gameView) {
            // An arena played against the find-match screen's bot, whatever the zoom gear says.
            qm::MultiplayerZoomLevelManager::setForcedChapter(*chapterToPlay);
            qm::DuelRanking::signInAndLookUpPlayer();
            gameView->processMultiplayerGameWithBotAliasFromParent(
                qm::NameGenerator::randomNameAndSurname(), qm::AppDelegate::sharedAppDelegate().controladorMainMenu().get());
        } else {
            qm::LevelManager::sharedLevelManager().goChapter(*chapterToPlay, missionToPlay.value_or(1));
        }
    }
    // A real duel against the game at --peer: the game screen listens to the match.
    std::shared_ptr<qm::PeerDuelStarter> peerStarter;
    if (!o.peer.empty() && gameView && !chapterToPlay)
        peerStarter = qm::PeerDuelStarter::start(gameView, qm::AppDelegate::sharedAppDelegate().controladorMainMenu().get(),
                                                 o.peer);
    if (script) {
        script->setTouchInput(platform.touch);
        script->setMotion(std::dynamic_pointer_cast<qm::ScriptedMotion>(platform.motion));
        script->setKeyHandler(qm::pressScriptKey);
        if (window && platform.touch)
            script->setTapHandler([w = window.get(), touch = platform.touch](const std::string& outlet, std::string* why) {
                return qm::tapOutlet(*w, *touch, outlet, why);
            });
        if (window)
            script->setTextHandler([w = window.get()](const std::string& text, std::string* why) {
                if (!w->firstResponder()) {
                    if (why) *why = "no text field is being edited";
                    return false;
                }
                w->handleTextInput(qm::TextInputEvent{text, std::nullopt});
                return true;
            });
        // A window's mouse: the events go onto SDL's queue as a player's mouse would send them.
        if (std::dynamic_pointer_cast<qm::DesktopMotion>(platform.motion))
            script->setMouseHandler([](const qm::InputScript::Entry& e, std::string* why) {
                const bool pushed = e.action == "move" ? qm::SdlMotionInput::pushMouseMotion(e.mouseX, e.mouseY)
                                                       : qm::SdlMotionInput::pushLeftButton(e.action == "down");
                if (!pushed && why) *why = "the window's event queue refused it";
                return pushed;
            });
        waitForNetworkBeforeMoves(*script);
    }
    std::unique_ptr<qm::DefencePlanner> planner;
    if (!o.planDefence.empty())
        planner = std::make_unique<qm::DefencePlanner>(qm::DefencePlanner::Options{o.planDefenceStopAfter},
                                                       platform.touch,
                                                       std::dynamic_pointer_cast<qm::ScriptedMotion>(platform.motion));
    const double scriptStart = qm::Clock::shared().monotonic();
    const long framesBeforeLoop = gameView ? gameView->framesDrawn() : 0;

    std::signal(SIGINT, onQuitSignal);
    std::signal(SIGTERM, onQuitSignal);

    // Without a frame limit a virtual-time run is paced to real time so it does not spin.
    // A gallery screenshot needs only a couple of frames.
    const std::optional<long> frames = o.frames ? o.frames : (gallery && !o.screenshot.empty() ? 2 : o.frames);
    // So is a run with a live match: its peer plays in real time.
    const bool pace = backends.virtualTime && (!frames || !o.peer.empty());
    // A headless screenshot is of the last frame: the software rasteriser draws only the last
    // few (the run's other frames, their state and textures, go on as before, unseen). A run
    // without a frame limit draws one frame more when it is told to quit, and stops after it.
    constexpr long kFramesDrawnForScreenshot = 2;
    qm::GlGraphics* const offscreen = backends.offscreenGraphics.get();
    const bool drawLastFramesOnly = offscreen && !shootTheCover && (!frames || *frames > kFramesDrawnForScreenshot);
    if (drawLastFramesOnly) {
        if (frames)
            QM_LOG_INFO("screenshot run: only the last %ld of %ld frames are drawn", kFramesDrawnForScreenshot, *frames);
        else
            QM_LOG_INFO("screenshot run: only the frame before the quit is drawn");
        offscreen->setSkippingDrawing(true);
    }
    auto nextFrame = std::chrono::steady_clock::now();
    double asleepBefore = secondsAsleep();
    qm::GameLogic::setMissedFramesProbe([pace, &nextFrame, &asleepBefore] {
        if (pace) keepPaceAfterAStop(nextFrame, asleepBefore);
        qm::GameLogic::takeMissedFrames();
    });
    if (pace) std::signal(SIGCONT, onContinueSignal);
    long refreshes = 0;
    // A tap still waiting for its view at the last frame holds the run until it is made or refused.
    while (!frames || refreshes < *frames || (script && script->waitingToTap())) {
        if (refreshes > 0) display.waitForNextRefresh();
        if (quitSignal) {
            if (drawLastFramesOnly && offscreen->skippingDrawing()) offscreen->setSkippingDrawing(false);
            else app.requestQuit();
        }
        // Frames missed (a stop, a sleep) count before what waited meanwhile is taken.
        qm::GameLogic::takeMissedFrames();
        if (!app.pumpEvents()) break;
        qm::RunLoop::main().runPending();
        // The last frame shows what a player would see: the answers to the moves before it.
        if (script && frames && refreshes + 1 == *frames) script->waitForPendingWork();
        if (script) script->step(refreshes + 1, qm::Clock::shared().monotonic() - scriptStart);
        if (planner) planner->step(refreshes + 1, qm::Clock::shared().monotonic() - scriptStart);
        if (script && script->stopped()) {
            std::cerr << "quietmeridian: the input script stopped: " << script->stopReason() << "\n";
            status = 1;
            break;
        }
        if (drawLastFramesOnly && frames && !quitSignal)
            offscreen->setSkippingDrawing(refreshes + kFramesDrawnForScreenshot < *frames);
        if (!display.refresh()) break;
        ++refreshes;
        if (pace) {
            nextFrame += std::chrono::microseconds(16667);
            std::this_thread::sleep_until(nextFrame);
            keepPaceAfterAStop(nextFrame, asleepBefore);
        }
    }

    qm::GameLogic::setMissedFramesProbe(nullptr);
    if (!o.screenshot.empty() && !shootTheCover && !writeScreenshot(*platform.graphics, o.screenshot)) status = 1;

    if (planner) {
        std::string error;
        if (!planner->write(o.planDefence, &error)) {
            std::cerr << "quietmeridian: cannot write the planned script " << o.planDefence << ": " << error << "\n";
            status = 1;
        }
    }
    if (chapterToPlay || script || peerStarter) {
        printResultLine(gameView->framesDrawn() - framesBeforeLoop, window.get());
        printDuelLine();
    }
    app.send(qm::AppEvent::WillResignActive);
    app.send(qm::AppEvent::DidEnterBackground);
    app.send(qm::AppEvent::WillTerminate);
    QM_LOG_INFO("stopped after %ld refreshes, %ld frames", refreshes,
                gameView ? gameView->framesShown() : gallery->framesDrawn());
    app.removeListener(lifecycle);
    if (platform.keyboard) {
        platform.keyboard->setHandler(nullptr);
        platform.keyboard->setHoldKeyHandler(nullptr);
    }
    if (platform.motion) {
        platform.motion->setAimingQuery(nullptr);
        platform.motion->setLevelAimHandler(nullptr);
        platform.motion->setNoteHandler(nullptr);
        platform.motion->setZoomHandler(nullptr);
    }
    window.reset();
    qm::AppDelegate::reset();
    gameView.reset();
    gallery.reset();
    // The services that singletons keep let go of the platform (the window, its run loop) before it goes.
    qm::RemoteConfig::resetSharedInstance();
    if (peerStarter) qm::SingletonGameCenter::getInstance().endMatch();  // the peer sees this side leave
    qm::SingletonGameCenter::resetInstance();  // ends a match and the lobby connection
    peerStarter.reset();
    qm::MultiplayerZoomLevelManager::setForcedChapter(std::nullopt);
    qm::ShopManager::reset();
    qm::BRMStoreKit::resetSharedInstance();
    qm::uninstallDefenceStore();
    qm::AlertPrompts::uninstall(platform);
    qm::Platform::reset();
    return status;
}

// A game started from a desktop says in its window why it stops, until the player
// answers or closes the window.
void showFolderInUse(const std::string& reason) {
    // The platform's stores open their files as they are made: here they get a folder of
    // their own, so that nothing of the other game's folder is touched.
    std::string scratch = (std::filesystem::temp_directory_path() / "quietmeridian-XXXXXX").string();
    if (!::mkdtemp(scratch.data())) return;
    qm::Paths::shared().setDataDir(scratch);
    struct RemovedAtEnd {
        std::string folder;
        ~RemovedAtEnd() {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        }
    } removed{scratch};
    qm::BackendOptions backendOptions;
    qm::Backends::Choice backends = qm::Backends::create(backendOptions);
    if (backends.virtualTime) return;  // no window to show it in: the message went to the terminal
    qm::Platform::install(backends.platform);
    qm::Platform& platform = qm::Platform::shared();
    std::signal(SIGINT, onQuitSignal);
    std::signal(SIGTERM, onQuitSignal);
    {
        std::shared_ptr<qm::Window> window = qm::Window::create();
        window->setGraphics(platform.graphics);
        window->setRootViewController(std::make_shared<qm::ViewController>());
        window->makeKeyAndVisible();
        if (platform.display) window->attachDisplay(platform.display);
        if (platform.touch) window->attachTouchInput(platform.touch);
        if (platform.keyboard) window->attachKeyboardInput(platform.keyboard);
        auto alert = qm::AlertView::create("Quiet Meridian", "The game cannot start: " + reason + ".", nullptr, "Quit");
        alert->show();
        QM_LOG_INFO("the player is told in an alert that the game cannot start");
        while (alert->isVisible() && !quitSignal && platform.app->pumpEvents()) {
            qm::RunLoop::main().runPending();
            if (!platform.display->refresh()) break;
            platform.display->waitForNextRefresh();
        }
        qm::AlertView::dismissAll();
    }
    qm::Platform::reset();
}

// The heap grown at once by what the launch itself allocates, given back to
// malloc, and marked for huge pages: the first textures, buffers and decoded
// pictures then take a page fault per 2 MiB rather than per 4 KiB. Only address
// space is taken; pages come as they are used.
void reserveHeap() {
    constexpr size_t kBlock = size_t(30) << 20, kBlocks = 2;
    char* const before = static_cast<char*>(sbrk(0));
    void* volatile blocks[kBlocks] = {};  // kept from being optimised away with their free
    for (size_t i = 0; i < kBlocks; ++i) blocks[i] = std::malloc(kBlock);
    for (size_t i = 0; i < kBlocks; ++i) std::free(blocks[i]);
    char* const after = static_cast<char*>(sbrk(0));
    if (before == reinterpret_cast<char*>(-1) || after <= before) return;  // the heap is not grown by brk here
    constexpr uintptr_t kHuge = uintptr_t(2) << 20;
    const uintptr_t start = (reinterpret_cast<uintptr_t>(before) + kHuge - 1) & ~(kHuge - 1);
    const uintptr_t end = reinterpret_cast<uintptr_t>(after) & ~(kHuge - 1);
    if (end > start) madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
}

}  // namespace

int main(int argc, char** argv) {
    // One heap for every thread, grown once for the launch (reserveHeap), instead
    // of each worker thread growing a heap of its own. Once that room is used, a
    // block of 4 MiB or more (a picture's decoding buffer, a soft texture in the
    // driver) is a mapping of its own, given back when freed: in the heap such
    // blocks left holes between the long-lived textures, some 14 MiB of a light
    // puzzle's peak.
    mallopt(M_ARENA_MAX, 1);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    reserveHeap();
    mallopt(M_MMAP_THRESHOLD, 4 << 20);
    // OpenSSL sets itself up on the first thread that calls it, reading its configuration and
    // keeping an error record for that thread for good. Here, before any worker starts (the
    // analytics session's identifiers, the record's cipher), that thread is the main one, whose
    // record OpenSSL's exit handler frees.
    OPENSSL_init_crypto(OPENSSL_INIT_LOAD_CONFIG, nullptr);
    // A file-size limit (ulimit -f) makes an oversized write fail with an error the save
    // reports, instead of ending the game with the run's progress unsaved.
    std::signal(SIGXFSZ, SIG_IGN);
    CLI::App cli{"Quiet Meridian: a 2D sniper game.", "quietmeridian"};
    Options options;
    declareOptions(cli, options);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return cli.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return cli.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        std::cerr << "quietmeridian: " << shortenedWords(e.what()) << "\nRun 'quietmeridian --help' for the options.\n";
        return kUsageError;
    }
    if (!missionInTable(options)) return kUsageError;
    std::string busy;
    if (!setUpCore(options, &busy)) {
        if (busy.empty()) return kUsageError;
        std::cerr << "quietmeridian: " << busy << " ("
                  << qm::excerpt(qm::Paths::shared().dataFolder().string(), 4 * kEchoLimit) << ")\n";
        if (!options.headless) showFolderInUse(busy);
        return kFolderInUse;
    }
    if (!options.assetSheet.empty()) return writeAssetSheet(options.assetSheet);
    std::optional<qm::InputScript> script;
    if (!loadInputScript(options, script)) return kUsageError;
    watchForFailedSaves();
    return run(options, std::move(script));
}
