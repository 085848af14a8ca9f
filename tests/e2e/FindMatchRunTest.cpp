// The find-match screen in the real game: a fresh player meets the tutorial bot,
// plays the duel to its result, and the screen on phone and tablet.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "core/FileUtil.h"
#include "core/Json.h"
#include "core/Value.h"
#include "core/Paths.h"
#include "game/records/RecordsManager.h"
#include "platform/ImageCodec.h"
#include "support/ChildProcess.h"
#include "support/RequiredServices.h"
#include "support/TwoPlayerRunSupport.h"
#include "support/GameRun.h"
#include "support/MenuRunSupport.h"
#include "support/RankingServer.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

using test::ChildProcess;
using test::duelLine;

// Pixels of the region (fractions of the picture) matching the test.
template <class Test>
int count(const Image& image, double x0, double y0, double x1, double y1, Test test) {
    // The bounds are truncated to whole pixels and the far edge is left out: in a picture 100
    // pixels high, 0.6 to 1 covers rows 60 to 99. A fraction of 1 therefore stays inside the
    // picture, and fractions let one region serve both the phone and the tablet size.
    int n = 0;
    for (int y = int(image.height * y0); y < int(image.height * y1); ++y)
        for (int x = int(image.width * x0); x < int(image.width * x1); ++x)
            if (test(test::pixelOf(image, x, y))) ++n;
    return n;
}
// The low blue limit is what tells yellow from white: 255, 255, 255 passes the red and green
// limits and fails on blue.
bool duckYellow(const uint8_t* p) { return p[0] > 200 && p[1] > 150 && p[2] < 120; }
bool light(const uint8_t* p) { return p[0] > 150 && p[1] > 150 && p[2] > 150; }

// Each test gets a fresh fixture and so its own temporary folder, which holds the scripts, the
// data folders and the pictures of its runs.
class FindMatchRunTest : public ::testing::Test {
protected:
    // Writes the steps as name.json and returns the path even if writing failed, as the failure is
    // only recorded; a second script of the same name in one test would replace the first.
    std::filesystem::path script(const std::string& name, const std::string& steps) {
        const auto file = dir.path() / (name + ".json");
        EXPECT_TRUE(atomicWriteFile(file, steps));
        return file;
    }
    test::TempDir dir;
};

TEST_F(FindMatchRunTest, AFreshPlayerMeetsTheTutorialBotAndPlaysTheDuelToItsResult) {
    // The duel must be running by frame 700, since the resignation goes through the pause at that
    // frame; the 180 frames after frame 720 leave time for the result screen checked below.
    const auto steps = script("bot", R"([{"frame": 30, "key": "findMatch"}, {"frame": 700, "key": "pause"},
        {"frame": 720, "key": "resign"}])");
    const auto data = dir.path() / "fresh";
    ChildProcess game(QM_EXECUTABLE, {"--headless", "--seed", "3", "--frames", "900", "--data-dir", data.string(),
                                      "--input", steps.string()});
    ASSERT_EQ(game.wait(120), 0) << game.errors();
    auto duel = duelLine(game.output());
    EXPECT_EQ(duel["bot"], "1") << game.output();
    // The code of the side that resigns; the two-player test below sees 24 for the resigning
    // player as well, and 6 for the other.
    EXPECT_EQ(duel["code"], "24");
    EXPECT_FALSE(duel["opponent"].empty());
    EXPECT_EQ(test::resultLine(game.output())["screen"], "FimDaFaseViewController");
    // The paths and the records manager are shared by the whole test process. The folder is set
    // first and the old manager dropped, so that load() reads what the game has just saved.
    Paths::shared().setDataDir(data);
    RecordsManager::resetSharedRecordsManager();
    RecordsManager& record = RecordsManager::sharedRecordsManager();
    record.load();
    EXPECT_EQ(record.multiplayer_defeats(), 1);
    EXPECT_FALSE(record.multiplayer_alias().empty()) << "the screen keeps the player's alias";
    // Puts the shared state back, so that a later test does not start with this player's record or
    // folder.
    RecordsManager::resetSharedRecordsManager();
    Paths::reset();
}

TEST_F(FindMatchRunTest, SearchingWithThePondThenTheBotsCardOnPhoneAndTablet) {
    // One key is enough: both pictures come from this same script, and only the number of frames
    // decides which moment is seen.
    const auto steps = script("search", R"([{"frame": 30, "key": "findMatch"}])");
    for (const char* idiom : {"phone", "tablet"}) {
        SCOPED_TRACE(idiom);
        const std::string base = "--headless --idiom " + std::string(idiom) + " --seed 3 --input '" + steps.string() + "'";
        const auto searching = dir.path() / (std::string("searching-") + idiom + ".png");
        auto image = test::runGameForScreenshot(
            base + " --frames 120 --data-dir '" + (dir.path() / (std::string("s") + idiom)).string() + "'", searching);
        // Without a picture the test ends here; the second run below asserts instead, because by
        // then drawing is known to work.
        if (!image) return test::missingGl();
        EXPECT_GT(count(*image, 0, 0.6, 1, 1, duckYellow), 200) << "ducks in the pond: " << searching;
        // The same region is counted again once the bot is found: under 50 light pixels now and
        // over 500 then, so the photo itself must make the difference.
        EXPECT_LT(count(*image, 0.6, 0, 0.95, 0.3, light), 50) << "no opponent yet: " << searching;
        // The bot found (with this seed) and shown a moment before the duel starts.
        const auto card = dir.path() / (std::string("card-") + idiom + ".png");
        // Frame 395 is tied to seed 3 and to the length of the search, so changing either means
        // finding a new frame. The data folder differs from the first run's, so this player is
        // fresh too.
        image = test::runGameForScreenshot(
            base + " --frames 395 --data-dir '" + (dir.path() / (std::string("c") + idiom)).string() + "'", card);
        ASSERT_TRUE(image);
        EXPECT_GT(count(*image, 0.6, 0, 0.95, 0.3, light), 500) << "the bot's photo: " << card;
        EXPECT_GT(count(*image, 0.6, 0.35, 1, 0.65, [](const uint8_t* p) { return p[0] > 200 && p[1] > 180 && p[2] < 140; }),
                  100)
            << "the bot's statistics: " << card;
    }
}

// Plain copies of the numbers, which stay valid after the manager they came from is reset.
struct Stored {
    int wins = 0, defeats = 0, trophies = 0;
};
// Reads one player's record through the shared manager and then resets it, so two players' folders
// can be read in turn. Call it only after the game using that folder has ended, or the numbers may
// not be final.
Stored stored(const std::filesystem::path& data) {
    Paths::shared().setDataDir(data);
    RecordsManager::resetSharedRecordsManager();
    RecordsManager& record = RecordsManager::sharedRecordsManager();
    record.load();
    Stored s{record.multiplayer_wins(), record.multiplayer_defeats(), record.multiplayer_trophies()};
    RecordsManager::resetSharedRecordsManager();
    Paths::reset();
    return s;
}

// Two games past the tutorial duels find each other in the chat server's waiting room of
// their tier, duel, rematch and duel again; the ranking server settles both duels.
TEST_F(FindMatchRunTest, TwoPlayersMeetInTheirTiersWaitingRoomAndDuelTwice) {
    const char* port = std::getenv("QM_TEST_XMPP_PORT");
    const char* ca = std::getenv("QM_TEST_XMPP_CA_FILE");
    if (!port || !ca) return test::missingChatServer();
    test::RankingServer server{"abcdefghijklmn", "secretx"};
    // Has to fit the tier bounds set below: 1000 is past 500 and 900 but not 1200, which the game
    // logs as tier 2.
    server.setStartingScore(1000);
    ASSERT_TRUE(server.start());
    auto player = [&](const std::string& name) {
        const auto data = dir.path() / name;
        EXPECT_TRUE(test::writePreparedRecord(data, [](RecordsManager& record) {
            // The final checks count from these: three defeats and two resigned duels make 5 for
            // A, three wins and two more make 5 for B.
            record.setMultiplayer_wins(3);
            record.setMultiplayer_defeats(3);
            record.setMultiplayer_ratingsystem_tiers(Value::Array{Value(500), Value(900), Value(1200), Value(10000)});
        }));
        Value s = Value::dictionary();
        // The alias is also the name the other side must report as its opponent.
        s.set("player.alias", name);
        s.set("chat.host", "localhost");
        s.set("chat.serverAddress", "127.0.0.1");
        s.set("chat.port", std::atoi(port));
        s.set("chat.caFile", ca);
        server.addSettingsTo(s);
        EXPECT_TRUE(atomicWriteFile(dir.path() / (name + ".json"), toJson(s)));
        return data;
    };
    const auto dataA = player("alder"), dataB = player("birch");
    // Real time on both sides (no frame limit paces the run): A moves, shoots, then resigns; both
    // rematch; A resigns the second duel too.
    const auto stepsA = script("a", R"([{"time": 1, "key": "findMatch"}, {"time": 11, "key": "moveLeft"},
        {"time": 11.5, "key": "stopMoveLeft"}, {"time": 12, "key": "fire"}, {"time": 14, "key": "pause"},
        {"time": 14.5, "key": "resign"}, {"time": 18, "key": "rematch"}, {"time": 19, "key": "rematchAccept"},
        {"time": 28, "key": "pause"}, {"time": 28.5, "key": "resign"}])");
    const auto stepsB = script("b", R"([{"time": 1, "key": "findMatch"}, {"time": 12, "key": "fire"},
        {"time": 18, "key": "rematch"}, {"time": 19, "key": "rematchAccept"}])");
    auto args = [&](const std::string& name, const std::filesystem::path& data, const std::filesystem::path& steps,
                    const char* seed) {
        return std::vector<std::string>{"--headless", "--data-dir", data.string(), "--settings",
                                        (dir.path() / (name + ".json")).string(), "--seed", seed, "--input",
                                        steps.string()};
    };
    // The scripts run by time, so the two games are started back to back; a long gap would pull
    // apart the rematch keys that both press at 18 and 19 seconds.
    ChildProcess a(QM_EXECUTABLE, args("alder", dataA, stepsA, "2"));
    ChildProcess b(QM_EXECUTABLE, args("birch", dataB, stepsB, "8"));
    EXPECT_TRUE(a.waitForErrors("find match: 1000 trophies, tier 2", 20)) << a.errors();
    EXPECT_TRUE(b.waitForErrors("duel: rematch", 40)) << b.errors();
    EXPECT_TRUE(a.waitForErrors("duel: rematch", 40)) << a.errors();
    // The second duel: its result on both sides, then both games close.
    a.waitForErrors("no such line", 15);  // A resigns the second duel 10 s after the rematch
    // Neither game has a frame limit to end it, so both are told to stop, and the exit code 0
    // below shows that they closed in order. Output and records are read only after that.
    a.kill(SIGTERM);
    b.kill(SIGTERM);
    EXPECT_EQ(a.wait(30), 0) << a.errors();
    EXPECT_EQ(b.wait(30), 0) << b.errors();
    auto lineA = duelLine(a.output()), lineB = duelLine(b.output());
    EXPECT_EQ(lineA["bot"], "0") << a.output();
    EXPECT_EQ(lineA["opponent"], "birch");
    EXPECT_EQ(lineB["opponent"], "alder") << b.output();
    EXPECT_EQ(lineA["code"], "24");
    EXPECT_EQ(lineB["code"], "6");
    // Each side counts for itself, so one player's kills must equal the other's deaths.
    EXPECT_EQ(lineA["kills"], lineB["deaths"]);
    EXPECT_EQ(lineA["deaths"], lineB["kills"]);
    const Stored sa = stored(dataA), sb = stored(dataB);
    EXPECT_EQ(sa.defeats, 5);
    EXPECT_EQ(sb.wins, 5);
    // Both records and the server hold the trophies of two settled duels.
    const auto players = server.players();
    ASSERT_EQ(players.size(), 2u);
    int below = 0, above = 0;
    // A score of exactly 1000 would count as above, so one below and one above means that the
    // loser did drop.
    for (const auto& p : players) (p.score < 1000 ? below : above) += 1;
    EXPECT_EQ(below, 1);
    EXPECT_EQ(above, 1);
    EXPECT_LT(sa.trophies, 1000);
    EXPECT_GT(sb.trophies, 1000);
    // With one score on each side of 1000, and A's record below it and B's above, a match with
    // either record can only be the right one.
    for (const auto& p : players) EXPECT_TRUE(p.score == sa.trophies || p.score == sb.trophies) << p.score;
}

}  // namespace
}  // namespace qm
