// The two-player lobby in the real executable with a loopback time server: the
// script key opens it, the first gear item is built and finishes by time after
// five minutes of play, and the phone and tablet screenshots show the opponents
// area, the item panel with its countdown and the energy overlay; Esc closes the
// help before it leaves the lobby.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "core/FileUtil.h"
#include "core/Json.h"
#include "game/records/RecordsManager.h"
#include "support/TwoPlayerRunSupport.h"
#include "support/GameRun.h"
#include "support/MenuRunSupport.h"
#include "support/SntpResponder.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

// Drives the real executable from outside: a test writes its input script into a temporary folder,
// runs the game headless with the command line that run() builds, and judges the exit code, the
// last screen and what was saved in the data folder. SetUp comes first because the time server's
// port is known only once it is up, and the settings file named by each command line carries that
// port. Runs get data folders of their own, so no saved progress passes from one to the next. The
// screenshot test asks only that each picture is made, not what it shows.
class LobbyRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        sntp = std::make_unique<test::SntpResponder>("127.0.0.1", 0, test::SntpResponder::Behaviour::Correct, 0);
        ASSERT_TRUE(sntp->ok());
        // Written after the responder is checked, because port 0 above lets the system pick a free
        // port and sntp->port() tells which one it was.
        settingsFile = file("settings.json", "{\"ntp.hosts\": [\"127.0.0.1\"], \"ntp.port\": " + std::to_string(sntp->port()) + "}");
    }
    std::string file(const std::string& name, const std::string& text) {
        const auto path = dir.path() / name;
        // EXPECT rather than ASSERT: a fatal assertion can't be used in a function that returns a
        // value.
        EXPECT_TRUE(atomicWriteFile(path, text));
        return path.string();
    }
    // `script` is the path of an input file, not its text. The single quotes keep paths with
    // spaces in one piece.
    std::string run(const std::string& device, const std::filesystem::path& data, const std::string& script, int frames) {
        return "--headless --seed 5 --device " + device + " --data-dir '" + data.string() + "' --settings '" +
               settingsFile + "' --frames " + std::to_string(frames) + " --input '" + script + "'";
    }

    test::TempDir dir;
    std::unique_ptr<test::SntpResponder> sntp;
    test::LoopbackNtpHosts ntpHosts;
    std::string settingsFile;
};

TEST_F(LobbyRunTest, TheFirstWeightLevelIsBuiltInFiveMinutesOfPlay) {
    const std::string script = file("build.json", R"([{"time": 3.0, "key": "lobby"}, {"time": 4.0, "key": "selectItem1"},
        {"time": 5.0, "key": "upgrade"}])");
    const auto data = dir.path() / "build";
    // 60 frames a second for 312 s: the upgrade pressed at 5 s is due at about 305 s, which leaves
    // some 7 s for it to finish and be saved.
    test::GameRun game = test::runGame(run("iphone5", data, script, 60 * 312));
    ASSERT_EQ(game.exitCode, 0) << game.output;
    EXPECT_EQ(test::resultLine(game.output)["screen"], "ProfileViewController");
    test::readStoredRecord(data, [](const RecordsManager& record) {
        EXPECT_EQ(record.level_item1(), 1);
        EXPECT_EQ(record.level_movingSpeed(), 1);
        EXPECT_FALSE(record.is_upgrading_weapon_multiplayer());
        EXPECT_EQ(record.buck(), 300);
    });
    const auto stored = readFile(data / "Library" / "Application Support" / "notifications.json");
    ASSERT_TRUE(stored);
    const auto document = parseJson(*stored);
    ASSERT_TRUE(document);
    // A finished upgrade must leave no reminder waiting. Other scheduled notifications are
    // allowed, and an empty list passes.
    for (const Value& notification : (*document)["scheduled"].asArray())
        EXPECT_NE(notification["body"].asString(), "Your upgrade is ready!") << *stored;
}

TEST_F(LobbyRunTest, EscapeClosesTheHelpFirstAndThenLeavesTheLobby) {
    // The "?" at the foot of the phone's lobby opens the help over it.
    const std::string help = R"([{"time": 3.0, "key": "lobby"}, {"time": 4.0, "touch": "down", "at": [292, 299]},
        {"time": 4.05, "touch": "up"}, {"time": 5.0, "key": "back"})";
    // `help` is left without its closing bracket so that each case can either end the list or add
    // a second back press. If the help had not opened, the single press would already leave the
    // lobby and the first case would end on the main menu.
    struct Case { const char* name; std::string script; const char* screen; };
    for (const Case& c : {Case{"once", help + "]", "ProfileViewController"},
                          Case{"twice", help + R"(, {"time": 5.5, "key": "back"}])", "MainMenuViewController"}}) {
        SCOPED_TRACE(c.name);
        const std::string script = file(std::string("help-") + c.name + ".json", c.script);
        test::GameRun game = test::runGame(run("iphone5", dir.path() / (std::string("help-") + c.name), script, 60 * 7));
        ASSERT_EQ(game.exitCode, 0) << game.output;
        EXPECT_EQ(test::resultLine(game.output)["screen"], c.screen);
    }
}

TEST_F(LobbyRunTest, ScreenshotsOnPhoneAndTablet) {
    const std::string players = file("players.json", R"([{"time": 3.0, "key": "lobby"}])");
    const std::string panel = file("panel.json", R"([{"time": 3.0, "key": "lobby"}, {"time": 4.0, "key": "selectItem1"},
        {"time": 5.0, "key": "upgrade"}])");
    const std::string energy = file("energy.json", R"([{"time": 3.0, "key": "lobby"}, {"time": 4.0, "tap": "buttonFindMatch"}])");
    for (const char* device : {"iphone5", "ipad3"}) {
        SCOPED_TRACE(device);
        struct Shot { const char* name; std::string script; int frames; bool emptyEnergy; };
        // Lengths at 60 frames a second: 300 frames end 2 s after the lobby key and 1 s after the
        // find-match tap, 480 end 3 s after the upgrade key.
        for (const Shot& shot : {Shot{"players", players, 300, false}, Shot{"panel", panel, 480, false},
                                 Shot{"energy", energy, 300, true}}) {
            const auto data = dir.path() / (std::string(shot.name) + "-" + device);
            if (shot.emptyEnergy) {
                // Zero energy has to be in the record before the game starts, so that the
                // find-match tap brings up the energy overlay instead of a search.
                ASSERT_TRUE(test::writePreparedRecord(data, [](RecordsManager& record) { record.setEnergy(0); }));
            }
            const auto png = dir.path() / (std::string("lobby-") + shot.name + "-" + device + ".png");
            EXPECT_TRUE(test::runGameForScreenshot(run(device, data, shot.script, shot.frames), png)) << shot.name;
            test::keepShot(png);
        }
    }
}

}  // namespace
}  // namespace qm
