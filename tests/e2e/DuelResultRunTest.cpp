// The duel's result screen in the real game: trophies settled with the loopback
// ranking server, a rematch against the bot, and two games over --peer that
// rematch and make friends.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "core/FileUtil.h"
#include "core/Paths.h"
#include "game/records/RecordsManager.h"
#include "libs/chat/Contact.h"
#include "platform/ImageCodec.h"
#include "support/ChildProcess.h"
#include "support/RequiredServices.h"
#include "support/TwoPlayerRunSupport.h"
#include "support/GameRun.h"
#include "support/LoopbackHttpServer.h"
#include "support/RankingServer.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

using test::ChildProcess;
using test::duelLine;

// The stored player record of a finished run.
struct Stored {
    // Filled by position in stored(), so the order of these fields has to match the initializer
    // there.
    int wins = 0, defeats = 0, trophies = 0;
    std::vector<std::string> friendNames;
};
// Reads a record through the same process-wide Paths and RecordsManager singletons the game uses.
// The manager is reset before loading so that nothing held from an earlier folder is reported, and
// both are reset afterwards so the next call or test starts clean. Call it only once the game
// writing that folder has exited.
Stored stored(const std::filesystem::path& data) {
    Paths::shared().setDataDir(data);
    RecordsManager::resetSharedRecordsManager();
    RecordsManager& record = RecordsManager::sharedRecordsManager();
    record.load();
    Stored s{record.multiplayer_wins(), record.multiplayer_defeats(), record.multiplayer_trophies(), {}};
    // The names are copied into the result while the manager that supplied the contacts is still
    // in place; the reset comes right after.
    for (const auto& contact : record.addedFriendsContactList()) s.friendNames.push_back(contact->name());
    RecordsManager::resetSharedRecordsManager();
    Paths::reset();
    return s;
}

// Share of the pixels that are the panel's light background.
double panelShare(const Image& image) {
    int panel = 0, all = 0;
    // Every fourth pixel of every fourth row is sampled, about one in sixteen, which is plenty for
    // a share.
    for (int y = 0; y < image.height; y += 4)
        for (int x = 0; x < image.width; x += 4, ++all) {
            const uint8_t* p = test::pixelOf(image, x, y);
            // Each channel may be off by at most 5, so red passes from 234 to 244; this absorbs
            // small rendering differences.
            if (std::abs(p[0] - 239) < 6 && std::abs(p[1] - 236) < 6 && std::abs(p[2] - 234) < 6) ++panel;
        }
    // The cast comes before the division, which would otherwise truncate to 0 for any partial
    // share. An empty image counts as 0.
    return all ? double(panel) / all : 0;
}

class DuelResultRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The starting score is the 1000 from which the expected trophies below are worked out.
        server.setStartingScore(1000);
        ASSERT_TRUE(server.start());
        settings = dir.path() / "ranking.json";
        // The base URL is known only after the server has started, so the file is written last.
        // Key and secret must equal the ones the server member is constructed with.
        ASSERT_TRUE(atomicWriteFile(settings, "{\"ranking.baseUrl\": \"" + server.baseUrl() +
                                                  "\", \"ranking.consumerKey\": \"abcdefghijklmn\", "
                                                  "\"ranking.consumerSecret\": \"secretx\"}"));
    }
    // EXPECT is used here because gtest's ASSERT macros only work in functions returning void; a
    // failed write is reported but the path is still returned.
    std::filesystem::path script(const std::string& name, const std::string& steps) {
        const auto file = dir.path() / (name + ".json");
        EXPECT_TRUE(atomicWriteFile(file, steps));
        return file;
    }

    // Declared first and therefore destroyed last, so the folder outlives the server and the paths
    // into it.
    test::TempDir dir;
    test::RankingServer server{"abcdefghijklmn", "secretx"};
    std::filesystem::path settings;
};

TEST_F(DuelResultRunTest, ABotDuelSettlesTrophiesWithTheServerAndARematchPlaysAnother) {
    // Resign at once, rematch from the result, resign the second duel too.
    const auto steps = script("bot", R"([{"frame": 60, "key": "pause"}, {"frame": 80, "key": "resign"},
        {"frame": 150, "key": "rematch"}, {"frame": 600, "key": "pause"}, {"frame": 620, "key": "resign"}])");
    const auto data = dir.path() / "bot";
    const auto shot = dir.path() / "bot.png";
    // The 760 frames leave 140 after the second resign at 620 for the result to be settled and the
    // screen drawn.
    ChildProcess game(QM_EXECUTABLE, {"--headless", "--chapter", "99", "--mission", "1", "--seed", "4", "--frames",
                                      "760", "--data-dir", data.string(), "--settings", settings.string(), "--input",
                                      steps.string(), "--screenshot", shot.string()});
    ASSERT_EQ(game.wait(120), 0) << game.errors();
    EXPECT_NE(game.errors().find("duel: rematch"), std::string::npos) << game.errors();
    auto duel = duelLine(game.output());
    EXPECT_EQ(duel["code"], "24");
    EXPECT_EQ(test::resultLine(game.output())["screen"], "FimDaFaseViewController");
    // 1000 - F(0, 1000) = 959, then 959 - F(0, 959) = 918: the bot has no ranking record (0).
    const Stored s = stored(data);
    EXPECT_EQ(s.defeats, 2);
    // The same total is checked in the saved record, the printed line and the server's table, so a
    // score settled on one side only is caught. Each defeat costs 41: 1000 to 959, then 959 to
    // 918.
    EXPECT_EQ(s.trophies, 918);
    EXPECT_EQ(duel["trophies"], "918");
    const auto players = server.players();
    ASSERT_EQ(players.size(), 1u);
    EXPECT_EQ(players[0].score, 918);
    EXPECT_EQ(server.refused(), 0);
    // The picture is examined last, so a run that yields no image has already had its codes,
    // scores and record checked.
    auto image = ImageCodec::decodeFile(shot).image;
    if (!image) return test::missingGl();
    EXPECT_GT(panelShare(*image), 0.5) << shot;
}

// The defeat must still be booked when no server answers; only the trophies stay at the 0 of a new
// record.
TEST_F(DuelResultRunTest, AnUnreachableRankingServerLeavesTheTrophiesAlone) {
    const auto unreachable = dir.path() / "unreachable.json";
    ASSERT_TRUE(atomicWriteFile(unreachable, "{\"ranking.baseUrl\": \"http://127.0.0.1:" +
                                                 std::to_string(test::LoopbackHttpServer::unusedPort()) + "\"}"));
    const auto steps = script("resign-only", R"([{"frame": 60, "key": "pause"}, {"frame": 80, "key": "resign"}])");
    const auto data = dir.path() / "unreachable";
    test::GameRun run = test::runGame("--headless --chapter 99 --mission 1 --seed 4 --frames 200 --data-dir '" +
                                      data.string() + "' --settings '" + unreachable.string() + "' --input '" +
                                      steps.string() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(test::resultLine(run.output)["screen"], "FimDaFaseViewController");
    EXPECT_EQ(duelLine(run.output)["trophies"], "0");
    const Stored s = stored(data);
    EXPECT_EQ(s.defeats, 1);
    EXPECT_EQ(s.trophies, 0);
}

TEST_F(DuelResultRunTest, ThePanelOnPhoneAndTablet) {
    const auto steps = script("resign", R"([{"frame": 60, "key": "pause"}, {"frame": 80, "key": "resign"}])");
    // Each idiom gets its own data folder, so the second run does not continue the first one's
    // record.
    for (const char* idiom : {"phone", "tablet"}) {
        SCOPED_TRACE(idiom);
        const auto shot = dir.path() / (std::string("result-") + idiom + ".png");
        auto image = test::runGameForScreenshot(
            "--headless --idiom " + std::string(idiom) + " --chapter 99 --mission 1 --seed 4 --frames 260 --data-dir '" +
                (dir.path() / idiom).string() + "' --settings '" + settings.string() + "' --input '" + steps.string() + "'",
            shot);
        if (!image) return test::missingGl();
        EXPECT_GT(panelShare(*image), 0.5) << shot;
        // The defeat title's red band at the top middle.
        int red = 0;
        // Only the top sixth and the middle fifth of the width are searched: in a picture 1136
        // wide, columns 454 to 680.
        for (int y = 0; y < image->height / 6; ++y)
            for (int x = image->width * 2 / 5; x < image->width * 3 / 5; ++x) {
                const uint8_t* p = test::pixelOf(*image, x, y);
                if (p[0] > 150 && p[1] < 110 && p[2] < 110) ++red;
            }
        EXPECT_GT(red, 100) << shot;
    }
}

TEST_F(DuelResultRunTest, TwoGamesOverPeerRematchThenBecomeFriends) {
    // Writes the settings that name the player and returns the data folder's path. The alias is
    // what the other side's friend list is compared with at the end.
    auto player = [this](const std::string& name) {
        EXPECT_TRUE(atomicWriteFile(dir.path() / (name + "-settings.json"), "{\"player.alias\": \"" + name + "\"}"));
        return dir.path() / name;
    };
    const auto dataA = player("alder"), dataB = player("birch");
    // A resigns; both ask for the rematch (and accept it, whichever came first); A resigns again,
    // asks B to be friends and B accepts.
    const auto stepsA = script("a", R"([{"frame": 240, "key": "pause"}, {"frame": 270, "key": "resign"},
        {"frame": 420, "key": "rematch"}, {"frame": 480, "key": "rematchAccept"},
        {"frame": 700, "key": "pause"}, {"frame": 730, "key": "resign"}, {"frame": 850, "key": "addContact"}])");
    // B accepts 90 frames after A's request at 850. Each process counts its own frames, so this
    // gap also has to cover any difference in their starts.
    const auto stepsB = script("b", R"([{"frame": 420, "key": "rematch"}, {"frame": 480, "key": "rematchAccept"},
        {"frame": 940, "key": "addContactAccept"}])");
    const std::string peer = "127.0.0.1:" + std::to_string(test::freeLoopbackUdpPort());
    // Both games get the same peer address and differ in folder, settings, seed and script. The
    // 1080 frames run well past the last scripted key at 940.
    auto args = [&](const std::string& name, const std::filesystem::path& data, const std::filesystem::path& steps,
                    const char* seed) {
        return std::vector<std::string>{"--headless", "--peer", peer, "--frames", "1080", "--data-dir", data.string(),
                                        "--settings", (dir.path() / (name + "-settings.json")).string(), "--seed",
                                        seed, "--input", steps.string()};
    };
    ChildProcess a(QM_EXECUTABLE, args("alder", dataA, stepsA, "2"));
    // B is started before A is waited for; waiting first would leave A without an opponent.
    ChildProcess b(QM_EXECUTABLE, args("birch", dataB, stepsB, "8"));
    EXPECT_EQ(a.wait(120), 0) << a.errors();
    EXPECT_EQ(b.wait(120), 0) << b.errors();
    EXPECT_NE(a.errors().find("duel: rematch"), std::string::npos) << a.errors();
    EXPECT_NE(b.errors().find("duel: rematch"), std::string::npos) << b.errors();
    // A resign gives 24 to the player who resigns and 6 to the one left.
    EXPECT_EQ(duelLine(a.output())["code"], "24") << a.output();
    EXPECT_EQ(duelLine(b.output())["code"], "6") << b.output();
    // The folders are read one after the other, since both reads go through the same singletons.
    const Stored sa = stored(dataA), sb = stored(dataB);
    // Two defeats for A and two wins for B show that the rematch was played and booked as a duel
    // of its own.
    EXPECT_EQ(sa.defeats, 2);
    EXPECT_EQ(sb.wins, 2);
    // The whole list is compared, so a friend added twice fails as well as a missing one.
    EXPECT_EQ(sa.friendNames, std::vector<std::string>{"birch"});
    EXPECT_EQ(sb.friendNames, std::vector<std::string>{"alder"});
}

}  // namespace
}  // namespace qm
