// Duels played by the real game: an arena against the find-match bot from the
// command line, and two games meeting over --peer on loopback.
#include <gtest/gtest.h>

#include <csignal>
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <tuple>

#include "core/FileUtil.h"
#include "core/Paths.h"
#include "game/records/RecordsManager.h"
#include "platform/ImageCodec.h"
#include "support/ChildProcess.h"
#include "support/RequiredServices.h"
#include "support/TwoPlayerRunSupport.h"
#include "support/GameRun.h"
#include "support/SntpResponder.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

using test::ChildProcess;
using test::duelLine;

// The fields of the run's "duel ..." line (empty without one).
class DuelRunTest : public ::testing::Test {
protected:
    // A data folder whose player record has this zoom gear, and a settings file naming the player.
    std::filesystem::path player(const std::string& name, int zoom) {
        const auto data = dir.path() / name;
        Paths::shared().setDataDir(data);
        RecordsManager::resetSharedRecordsManager();
        RecordsManager& record = RecordsManager::sharedRecordsManager();
        record.load();
        record.setLevel_zoom(zoom);
        EXPECT_TRUE(record.save());
        RecordsManager::resetSharedRecordsManager();
        Paths::reset();
        EXPECT_TRUE(atomicWriteFile(dir.path() / (name + ".json"), "{\"player.alias\": \"" + name + "\"}"));
        return data;
    }
    std::vector<std::string> peerArguments(const std::string& name, const std::filesystem::path& data,
                                           const std::string& peer) {
        return {"--headless", "--peer", peer, "--frames", "300", "--data-dir", data.string(), "--settings",
                (dir.path() / (name + ".json")).string()};
    }
    // The figure's middle column in a screenshot: the dark grey pixels of the sniper peeking
    // over the cover, in the band where the far plane's figures stand (those that differ from
    // `other`, when given: what stays the same is scenery); -1 when none show.
    static double figureColumn(const Image& image, const Image* other = nullptr) {
        double sum = 0;
        int count = 0;
        const int top = image.height * 300 / 640, bottom = image.height * 340 / 640;
        for (int y = top; y < bottom; ++y)
            for (int x = image.width * 235 / 1136; x < image.width * 900 / 1136; ++x) {
                const uint8_t* p = test::pixelOf(image, x, y);
                const int hi = std::max({p[0], p[1], p[2]}), lo = std::min({p[0], p[1], p[2]});
                const bool same = other && std::equal(p, p + 3, test::pixelOf(*other, x, y));
                if (hi >= 0x14 && hi <= 0x50 && hi - lo <= 12 && !same) {
                    sum += x;
                    ++count;
                }
            }
        return count >= 20 ? sum / count : -1;
    }
    // A duel of two games over --peer: A (seed 2) plays the script, B (seed 8) takes a screenshot.
    struct PeerRun {
        std::map<std::string, std::string> a, b;
        std::optional<Image> shot;
    };
    PeerRun peerDuel(const std::string& name, const std::string& scriptA) {
        const auto script = dir.path() / (name + ".json");
        EXPECT_TRUE(atomicWriteFile(script, scriptA));
        const auto dataA = player(name + "a", 0), dataB = player(name + "b", 0);
        const auto shot = dir.path() / (name + ".png");
        const std::string peer = "127.0.0.1:" + std::to_string(test::freeLoopbackUdpPort());
        auto argsA = peerArguments(name + "a", dataA, peer), argsB = peerArguments(name + "b", dataB, peer);
        // Late enough for both to have entered on a loaded machine; B's picture 2 s after A stopped.
        argsA[4] = "6000";  // A stays until B has its picture (its leaving would end B's duel), then quits
        argsB[4] = "540";
        argsA.insert(argsA.end(), {"--seed", "2", "--input", script.string()});
        argsB.insert(argsB.end(), {"--seed", "8", "--screenshot", shot.string()});
        ChildProcess a(QM_EXECUTABLE, argsA);
        ChildProcess b(QM_EXECUTABLE, argsB);
        PeerRun run;
        EXPECT_EQ(b.wait(90), 0) << b.errors();
        a.kill(SIGTERM);
        EXPECT_EQ(a.wait(30), 0) << a.errors();
        run.a = duelLine(a.output());
        run.b = duelLine(b.output());
        if (b.output().find("no offscreen OpenGL ES context") == std::string::npos &&
            b.errors().find("no offscreen OpenGL ES context") == std::string::npos)
            run.shot = ImageCodec::decodeFile(shot).image;
        return run;
    }
    test::TempDir dir;
};

TEST_F(DuelRunTest, AnArenaFromTheCommandLineIsPlayedAgainstTheBot) {
    test::GameRun run = test::runGame("--headless --chapter 101 --mission 1 --frames 30 --data-dir '" +
                                      (dir.path() / "bot").string() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    auto result = test::resultLine(run.output);
    EXPECT_EQ(result["level"], "Level_Multiplayer101");
    EXPECT_EQ(result["practice"], "0");
    auto duel = duelLine(run.output);
    EXPECT_EQ(duel["arena"], "101");
    EXPECT_EQ(duel["bot"], "1");
    // A name and a surname, as a player would be called.
    EXPECT_TRUE(std::regex_match(duel["opponent"], std::regex("[A-Z][a-z]+_[A-Z][a-z]+"))) << duel["opponent"];
    for (const char* zero : {"kills", "deaths", "reward", "energy", "trophies"}) EXPECT_EQ(duel[zero], "0") << zero;
}

TEST_F(DuelRunTest, TheMoveKeysAndTheResignOfThePauseScreenEndTheDuelAsADefeat) {
    const auto script = dir.path() / "keys.json";
    ASSERT_TRUE(atomicWriteFile(script, R"([{"frame": 30, "key": "moveLeft"}, {"frame": 40, "key": "stopMoveLeft"},
        {"frame": 50, "key": "moveRight"}, {"frame": 60, "key": "stopMoveRight"}, {"frame": 70, "key": "pause"},
        {"frame": 90, "key": "resign"}])"));
    test::GameRun run = test::runGame("--headless --chapter 99 --mission 1 --frames 200 --data-dir '" +
                                      (dir.path() / "keys").string() + "' --input '" + script.string() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(test::resultLine(run.output)["code"], "24");
    EXPECT_EQ(duelLine(run.output)["code"], "24");
}

TEST_F(DuelRunTest, TwoGamesOverPeerMeetInTheArenaOfTheHigherZoomAndNameEachOther) {
    const auto low = player("lowzoom", 5), high = player("highzoom", 20);
    const std::string peer = "127.0.0.1:" + std::to_string(test::freeLoopbackUdpPort());
    ChildProcess a(QM_EXECUTABLE, peerArguments("lowzoom", low, peer));
    ChildProcess b(QM_EXECUTABLE, peerArguments("highzoom", high, peer));
    EXPECT_EQ(a.wait(60), 0) << a.errors();
    EXPECT_EQ(b.wait(60), 0) << b.errors();
    auto duelA = duelLine(a.output()), duelB = duelLine(b.output());
    EXPECT_EQ(duelA["arena"], "102") << a.output() << a.errors();
    EXPECT_EQ(duelB["arena"], "102") << b.output() << b.errors();
    EXPECT_EQ(duelA["opponent"], "highzoom");
    EXPECT_EQ(duelB["opponent"], "lowzoom");
    EXPECT_EQ(duelA["bot"], "0");
    EXPECT_EQ(duelB["bot"], "0");
    EXPECT_NE(a.errors().find("scope zoom 0.35625"), std::string::npos) << a.errors();
    EXPECT_NE(b.errors().find("scope zoom 0.79375"), std::string::npos) << b.errors();
}

TEST_F(DuelRunTest, TheScoreLabelsOnPhoneAndTablet) {
    for (const char* idiom : {"phone", "tablet"}) {
        SCOPED_TRACE(idiom);
        const auto shot = dir.path() / (std::string("duel-") + idiom + ".png");
        auto image = test::runGameForScreenshot("--headless --idiom " + std::string(idiom) +
                                                    " --chapter 99 --mission 1 --frames 20 --data-dir '" +
                                                    (dir.path() / idiom).string() + "'",
                                                shot);
        if (!image) return test::missingGl();
        // White label text in the top-right quarter, where the two score labels stack.
        int white = 0;
        for (int y = 0; y < image->height / 5; ++y)
            for (int x = image->width * 3 / 4; x < image->width; ++x) {
                const uint8_t* p = test::pixelOf(*image, x, y);
                if (p[0] > 230 && p[1] > 230 && p[2] > 230) ++white;
            }
        EXPECT_GT(white, 20) << shot;
    }
}

TEST_F(DuelRunTest, AHeldMoveButtonWalksTheFigureAlongItsLaneOnTheOtherScreen) {
    PeerRun stood = peerDuel("stood", "[]");
    PeerRun moved = peerDuel("moved", R"([{"frame": 300, "key": "moveRight"}, {"frame": 420, "key": "stopMoveRight"}])");
    for (PeerRun* run : {&stood, &moved}) {
        EXPECT_EQ(run->a["bot"], "0");
        ASSERT_FALSE(run->b["opponentLane"].empty());
        // What B shows of A is A's own lane seen from the other side.
        EXPECT_NEAR(std::stod(run->b["opponentLane"]), 1 - std::stod(run->a["lane"]), 0.02);
    }
    EXPECT_NEAR(std::stod(stood.a["lane"]), 0.681, 0.001) << "seed 2 enters there and stays";
    const double walked = std::stod(moved.a["lane"]) - std::stod(stood.a["lane"]);
    EXPECT_GT(walked, 0.15) << "two seconds to the right";
    EXPECT_LT(walked, 0.25);
    if (!stood.shot || !moved.shot) return test::missingGl();
    ASSERT_EQ(stood.shot->width, moved.shot->width);
    const double before = figureColumn(*stood.shot, &*moved.shot), after = figureColumn(*moved.shot, &*stood.shot);
    ASSERT_GT(before, 0);
    ASSERT_GT(after, 0);
    // A walked right, away from the building: on B's screen, mirrored, the figure is further left
    // and still in sight (walking left would take it behind the building's cover).
    EXPECT_GT(before - after, 60) << before << " " << after;
}

TEST_F(DuelRunTest, TheSameSeedPutsTheBotAtTheSamePlace) {
    std::vector<std::string> lanes;
    std::vector<double> columns;
    for (int run = 0; run < 2; ++run) {
        const auto shot = dir.path() / ("seed" + std::to_string(run) + ".png");
        test::GameRun game = test::runGame("--headless --chapter 99 --mission 1 --seed 31 --frames 150 --data-dir '" +
                                           (dir.path() / ("seed" + std::to_string(run))).string() +
                                           "' --screenshot '" + shot.string() + "'");
        ASSERT_EQ(game.exitCode, 0) << game.output;
        lanes.push_back(duelLine(game.output)["opponentLane"]);
        EXPECT_FALSE(lanes.back().empty());
        EXPECT_NE(lanes.back(), "-1.000");
        if (auto image = ImageCodec::decodeFile(shot).image) columns.push_back(figureColumn(*image));
    }
    EXPECT_EQ(lanes[0], lanes[1]);
    if (columns.size() < 2) return test::missingGl();
    EXPECT_GT(columns[0], 0);
    EXPECT_EQ(columns[0], columns[1]);
}

TEST_F(DuelRunTest, AResignOverPeerIsADefeatHereAndAVictoryThere) {
    const auto script = dir.path() / "resign.json";
    ASSERT_TRUE(atomicWriteFile(script, R"([{"frame": 240, "key": "pause"}, {"frame": 270, "key": "resign"}])"));
    const auto dataA = player("resigner", 0), dataB = player("winner", 0);
    const std::string peer = "127.0.0.1:" + std::to_string(test::freeLoopbackUdpPort());
    auto argsA = peerArguments("resigner", dataA, peer), argsB = peerArguments("winner", dataB, peer);
    argsA[4] = "420";  // the resign 4 s in: both have entered on a loaded machine
    // B stays until its duel is over, however far behind A's frames run on a busy machine.
    argsB[4] = "6000";
    argsA.insert(argsA.end(), {"--input", script.string()});
    ChildProcess a(QM_EXECUTABLE, argsA);
    ChildProcess b(QM_EXECUTABLE, argsB);
    EXPECT_EQ(a.wait(60), 0) << a.errors();
    EXPECT_TRUE(b.waitForErrors("duel: over with result", 60)) << b.errors();
    b.kill(SIGTERM);
    EXPECT_EQ(b.wait(30), 0) << b.errors();
    auto duelA = duelLine(a.output()), duelB = duelLine(b.output());
    EXPECT_EQ(duelA["code"], "24") << a.output();
    EXPECT_EQ(duelB["code"], "6") << b.output() << b.errors() << "A:\n" << a.errors();
    for (const auto& [data, wins, defeats] : {std::tuple{dataA, 0, 1}, std::tuple{dataB, 1, 0}}) {
        Paths::shared().setDataDir(data);
        RecordsManager::resetSharedRecordsManager();
        RecordsManager& record = RecordsManager::sharedRecordsManager();
        record.load();
        EXPECT_EQ(record.multiplayer_wins(), wins) << data;
        EXPECT_EQ(record.multiplayer_defeats(), defeats) << data;
        RecordsManager::resetSharedRecordsManager();
        Paths::reset();
    }
}

// A (seed 2) and B (seed 8) stand where they enter; each script pins the scope in a corner of
// its camera's range and sweeps it onto the other's spawn, then fires, every 2.7 s from 8.6 s
// (whenever the duel began): four hits kill, so A's five shots kill B once even when the first
// comes too early (the fifth finds B dead or just respawned), and B's three leave A standing.
// None is fired after 20 s, long before the last 3 s.
TEST_F(DuelRunTest, AWholeDuelOverPeerWithShotsEndsAtTheSameTimeWithMirroredScores) {
    const auto dataA = player("left", 0), dataB = player("right", 0);
    const std::string peer = "127.0.0.1:" + std::to_string(test::freeLoopbackUdpPort());
    auto argsA = peerArguments("left", dataA, peer), argsB = peerArguments("right", dataB, peer);
    argsA[4] = argsB[4] = "4200";  // 70 s: the 60 s from the entry, the end 0.4 s later, a late start
    const std::string fixtures = std::string(QM_FIXTURE_DIR) + "/duel/";
    argsA.insert(argsA.end(), {"--seed", "2", "--input", fixtures + "peer-a.json"});
    argsB.insert(argsB.end(), {"--seed", "8", "--input", fixtures + "peer-b.json"});
    ChildProcess a(QM_EXECUTABLE, argsA);
    ChildProcess b(QM_EXECUTABLE, argsB);
    EXPECT_EQ(a.wait(120), 0) << a.errors();
    EXPECT_EQ(b.wait(120), 0) << b.errors();
    auto duelA = duelLine(a.output()), duelB = duelLine(b.output());
    // The scripts aim where these seeds enter: the lanes first, so a change there is told as such.
    EXPECT_NE(a.errors().find("you enter at lane fraction 0.681"), std::string::npos) << a.errors();
    EXPECT_NE(b.errors().find("you enter at lane fraction 0.461"), std::string::npos) << b.errors();
    EXPECT_EQ(duelA["kills"], duelB["deaths"]);
    EXPECT_EQ(duelA["deaths"], duelB["kills"]);
    EXPECT_EQ(duelA["kills"], "1") << a.output() << b.output();
    EXPECT_EQ(duelB["kills"], "0");
    EXPECT_EQ(duelA["code"] + "/" + duelB["code"], "1/20") << a.output() << b.output();
    EXPECT_EQ(test::resultLine(a.output())["screen"], "FimDaFaseViewController");
    EXPECT_EQ(test::resultLine(b.output())["screen"], "FimDaFaseViewController");
    // Each side booked what its line says.
    for (const auto& [data, wins, defeats, kills, deaths] :
         {std::tuple{dataA, 1, 0, 1, 0}, std::tuple{dataB, 0, 1, 0, 1}}) {
        Paths::shared().setDataDir(data);
        RecordsManager::resetSharedRecordsManager();
        RecordsManager& record = RecordsManager::sharedRecordsManager();
        record.load();
        EXPECT_EQ(record.multiplayer_wins(), wins) << data;
        EXPECT_EQ(record.multiplayer_defeats(), defeats) << data;
        EXPECT_EQ(record.multiplayer_kills(), kills) << data;
        EXPECT_EQ(record.multiplayer_deaths(), deaths) << data;
        RecordsManager::resetSharedRecordsManager();
        Paths::reset();
    }
}

// A whole duel against the arena bot: the duel line and the saved record tell the same story.
TEST_F(DuelRunTest, WholeDuelsAgainstTheBotAreBookedAsTheirLineSays) {
    struct Case {
        const char* script;
        std::vector<std::string> codes;
    };
    // won.json: shots found by trial for seed 4, four hits a kill, each aimed where the bot will be.
    for (const Case& c : {Case{"stand-still.json", {"1", "7", "20"}}, Case{"resign.json", {"24"}},
                          Case{"won.json", {"1"}}}) {
        SCOPED_TRACE(c.script);
        const auto data = dir.path() / c.script;
        test::GameRun run = test::runGame("--headless --chapter 99 --mission 1 --seed 4 --frames 3800 --data-dir '" +
                                          data.string() + "' --input '" + QM_FIXTURE_DIR + "/duel/" + c.script + "'");
        ASSERT_EQ(run.exitCode, 0) << run.output;
        auto duel = duelLine(run.output);
        EXPECT_NE(std::find(c.codes.begin(), c.codes.end(), duel["code"]), c.codes.end()) << duel["code"];
        EXPECT_EQ(test::resultLine(run.output)["screen"], "FimDaFaseViewController");

        Paths::shared().setDataDir(data);
        RecordsManager::resetSharedRecordsManager();
        RecordsManager& record = RecordsManager::sharedRecordsManager();
        record.load();
        const std::string code = duel["code"];
        EXPECT_EQ(record.multiplayer_wins(), code == "1" ? 1 : 0);
        EXPECT_EQ(record.multiplayer_draws(), code == "7" ? 1 : 0);
        EXPECT_EQ(record.multiplayer_defeats(), code == "20" || code == "24" ? 1 : 0);
        EXPECT_EQ(std::to_string(record.multiplayer_kills()), duel["kills"]);
        EXPECT_EQ(std::to_string(record.multiplayer_deaths()), duel["deaths"]);
        EXPECT_EQ(record.buck(), 350 + std::stoi(duel["reward"]));
        EXPECT_GT(std::stoi(duel["reward"]), 0);
        if (code == "1") {
            EXPECT_GT(std::stoi(duel["kills"]), std::stoi(duel["deaths"]));
            EXPECT_EQ(duel["reward"], "75") << "three times the draw's 25";
        }
        EXPECT_EQ(duel["energy"], "1") << "no network time, and still one energy point spent";
        EXPECT_EQ(record.energy(), 9);
        RecordsManager::resetSharedRecordsManager();
        Paths::reset();
    }
}

// Two duels in a row with a time server on loopback: each costs a point, the regeneration clock
// starts at the first and is not restarted by the second.
TEST_F(DuelRunTest, WithTheNetworkTimeAnEndedDuelCostsOneEnergyPoint) {
    test::SntpResponder time("127.0.0.1", 0, test::SntpResponder::Behaviour::Correct);
    ASSERT_TRUE(time.ok());
    const auto settings = dir.path() / "ntp.json";
    ASSERT_TRUE(atomicWriteFile(settings, "{\"ntp.port\": " + std::to_string(time.port()) + "}"));
    // The time servers come from the environment in test runs; the old value is put back however the test ends.
    test::LoopbackNtpHosts hosts;
    const auto data = dir.path() / "energy";
    struct Duel {
        const char* script;
        int energy;
        const char* code;
    };
    double clockStart = 0;
    for (const Duel& duel : {Duel{"stand-still.json", 9, nullptr}, Duel{"won.json", 8, "1"}}) {
        SCOPED_TRACE(duel.script);
        ChildProcess game(QM_EXECUTABLE, {"--headless", "--chapter", "99", "--mission", "1", "--seed", "4", "--frames",
                                          "3800", "--data-dir", data.string(), "--settings", settings.string(),
                                          "--input", std::string(QM_FIXTURE_DIR) + "/duel/" + duel.script});
        const int exitCode = game.wait(60);
        ASSERT_EQ(exitCode, 0) << game.errors();
        auto line = duelLine(game.output());
        EXPECT_EQ(line["energy"], "1") << game.output();
        if (duel.code) { EXPECT_EQ(line["code"], duel.code); }
        Paths::shared().setDataDir(data);
        RecordsManager::resetSharedRecordsManager();
        RecordsManager& record = RecordsManager::sharedRecordsManager();
        record.load();
        EXPECT_EQ(record.energy(), duel.energy);
        if (clockStart == 0) {
            clockStart = record.first_energy_used_time();
            EXPECT_GT(clockStart, 0) << "the regeneration clock starts at the first point spent";
        } else {
            EXPECT_EQ(record.first_energy_used_time(), clockStart) << "a second point does not restart it";
            EXPECT_EQ(record.multiplayer_wins(), 1);
        }
        RecordsManager::resetSharedRecordsManager();
        Paths::reset();
    }
}

}  // namespace
}  // namespace qm
