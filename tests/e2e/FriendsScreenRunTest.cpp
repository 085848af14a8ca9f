// The play-with-friends screen in the real game: two games over the real chat
// server (prosody, from scripts/services) and the loopback ranking server, each
// record listing the other as a friend added after a duel. Both open the lobby and
// its friends screen; A challenges its first online friend, B accepts, and they
// duel in the challenge token's player group.
#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>

#include "core/FileUtil.h"
#include "core/Json.h"
#include "core/Paths.h"
#include "core/RunLoop.h"
#include "core/Settings.h"
#include "game/multiplayer/FriendMatchMaker.h"
#include "libs/chat/LarkChatDatabase.h"
#include "libs/chat/LarkChatManager.h"
#include "platform/ImageCodec.h"
#include "support/ChallengeRecorder.h"
#include "game/records/RecordsManager.h"
#include "libs/chat/Contact.h"
#include "support/ChildProcess.h"
#include "support/RequiredServices.h"
#include "support/TwoPlayerRunSupport.h"
#include "support/GameRun.h"
#include "support/LoopbackHttpServer.h"
#include "support/MenuRunSupport.h"
#include "support/RankingServer.h"
#include "support/SntpResponder.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

using test::ChildProcess;
using test::duelLine;

// The player group a run's friends screen searched in ("" without one).
std::string groupOf(const std::string& errors) {
    std::smatch m;
    return std::regex_search(errors, m, std::regex(R"(starts in group (\d+))")) ? m[1].str() : std::string();
}

class FriendsScreenRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(test::serveEmptyConfigDocument(http));
        sntp = std::make_unique<test::SntpResponder>("127.0.0.1", 0, test::SntpResponder::Behaviour::Correct);
        ASSERT_TRUE(sntp->ok());
    }
    std::string file(const std::string& name, const std::string& text) {
        const auto path = dir.path() / name;
        EXPECT_TRUE(atomicWriteFile(path, text));
        return path.string();
    }
    // A player past the tutorial duels with this Game Center identity (digits) and this friend.
    std::filesystem::path player(const std::string& name, const std::string& digits, const std::string& friendDigits,
                                 const std::string& friendName) {
        const auto data = dir.path() / name;
        EXPECT_TRUE(test::writePreparedIdentity(data, digits));  // the lobby signs in as the record's player
        EXPECT_TRUE(test::writePreparedRecord(data, [&](RecordsManager& record) {
            record.setMultiplayer_gamecenterID("G:" + digits);
            record.setMultiplayer_alias(name);
            record.setMultiplayer_wins(3);
            record.setMultiplayer_defeats(3);
            auto buddy = Contact::contactWithId(friendDigits);
            buddy->setName(friendName);
            record.setAddedFriendsContactList({buddy});
        }));
        return data;
    }
    std::vector<std::string> arguments(const std::string& name, const std::filesystem::path& data,
                                       const std::string& script, const char* port, const char* ca,
                                       const std::string& device = "iphone5") {
        Value s = Value::dictionary();
        s.set("player.alias", name);
        s.set("publisher.freeBaseUrl", http.url("/"));
        s.set("ntp.port", int(sntp->port()));
        s.set("chat.host", "localhost");
        s.set("chat.serverAddress", "127.0.0.1");
        s.set("chat.port", std::atoi(port));
        s.set("chat.caFile", ca);
        ranking.addSettingsTo(s);
        return {"--headless", "--seed", name == "alder" ? "2" : "8", "--device", device, "--data-dir", data.string(),
                "--settings", file(name + "-settings.json", toJson(s)), "--input", script};
    }

    test::TempDir dir;
    test::LoopbackHttpServer http;
    std::unique_ptr<test::SntpResponder> sntp;
    test::LoopbackNtpHosts ntpHosts;
    test::RankingServer ranking{"abcdefghijklmn", "secretx"};
};

TEST_F(FriendsScreenRunTest, AChallengedFriendAcceptsAndTheyDuelInTheTokensGroup) {
    const char* port = std::getenv("QM_TEST_XMPP_PORT");
    const char* ca = std::getenv("QM_TEST_XMPP_CA_FILE");
    if (!port || !ca) return test::missingChatServer();
    ranking.setStartingScore(1000);
    ASSERT_TRUE(ranking.start());
    // Distinct identities per run: the chat server keeps rosters between runs.
    const std::string tag = std::to_string(100000 + ::getpid() % 800000);
    const std::string idA = "71" + tag, idB = "72" + tag;
    // A headless run signs in to the match service under an identity of its own; the records'
    // Game Center ids (the chat ids) are the ones the friends look each other up by.
    ranking.addPlayer("G:" + idA, 1000);
    ranking.addPlayer("G:" + idB, 1000);
    const auto dataA = player("alder", idA, idB, "birch");
    const auto dataB = player("birch", idB, idA, "alder");

    // A opens its friends screen first, so that it hears B coming online; A resigns the duel.
    // The lobby's friends button waits for the configuration document (asked again 4 s after launch).
    const std::string scriptA = file("a.json", R"([{"time": 2, "key": "lobby"}, {"time": 7, "key": "friends"},
        {"time": 16, "key": "challengeFriend"}, {"time": 42, "key": "pause"}, {"time": 42.5, "key": "resign"}])");
    const std::string scriptB = file("b.json", R"([{"time": 2, "key": "lobby"}, {"time": 7, "key": "friends"},
        {"time": 20, "key": "challengeAccept"}])");
    ChildProcess a(QM_EXECUTABLE, arguments("alder", dataA, scriptA, port, ca));
    ASSERT_TRUE(a.waitForErrors("Friends screen: ", 20)) << a.errors();
    ChildProcess b(QM_EXECUTABLE, arguments("birch", dataB, scriptB, port, ca));
    EXPECT_TRUE(a.waitForErrors("Friends screen: challenged " + idB, 30)) << a.errors();
    EXPECT_TRUE(b.waitForErrors("Friends screen: " + idA + " challenged the player", 20)) << b.errors();
    EXPECT_TRUE(a.waitForErrors("Friends screen: the duel with " + idB + " starts", 40)) << a.errors();
    EXPECT_TRUE(b.waitForErrors("Friends screen: the duel with " + idA + " starts", 20)) << b.errors();
    a.waitForErrors("no such line", 14);  // A resigns the duel at its 40th second
    a.kill(SIGTERM);
    b.kill(SIGTERM);
    EXPECT_EQ(a.wait(30), 0) << a.errors();
    EXPECT_EQ(b.wait(30), 0) << b.errors();

    // One group, the challenge's token, on both sides.
    const std::string group = groupOf(a.errors());
    EXPECT_FALSE(group.empty()) << a.errors();
    EXPECT_EQ(groupOf(b.errors()), group) << b.errors();
    auto lineA = duelLine(a.output()), lineB = duelLine(b.output());
    EXPECT_EQ(lineA["bot"], "0") << a.output();
    EXPECT_EQ(lineA["opponent"], "birch");
    EXPECT_EQ(lineB["opponent"], "alder") << b.output();
    EXPECT_EQ(lineA["code"], "24");
    EXPECT_EQ(lineB["code"], "6");
    EXPECT_EQ(lineA["kills"], lineB["deaths"]);
    EXPECT_EQ(lineA["deaths"], lineB["kills"]);
}

// The challenger here is a chat client of this test on the real server: the game shows his
// challenge's overlay (drawn, with QM_KEEP_SHOTS set, a picture of each device kept there).
TEST_F(FriendsScreenRunTest, AFriendsChallengeShowsItsOverlayOnPhoneAndTablet) {
    const char* port = std::getenv("QM_TEST_XMPP_PORT");
    const char* ca = std::getenv("QM_TEST_XMPP_CA_FILE");
    if (!port || !ca) return test::missingChatServer();
    ASSERT_TRUE(ranking.start());
    const char* keep = std::getenv("QM_KEEP_SHOTS");
    Settings::shared().set("chat.host", "localhost");
    Settings::shared().set("chat.serverAddress", "127.0.0.1");
    Settings::shared().set("chat.port", std::atoi(port));
    Settings::shared().set("chat.caFile", std::string(ca));
    Paths::shared().setDataDir(dir.path() / "challenger");
    LarkChatDatabase::resetSharedInstance();
    const std::string tag = std::to_string(100000 + ::getpid() % 800000);
    for (const char* device : {"iphone5", "ipad3"}) {
        SCOPED_TRACE(device);
        const std::string tablet = std::string(device) == "ipad3" ? "1" : "0";
        const std::string idA = "73" + tablet + tag, idB = "74" + tablet + tag;
        const auto dataB = player(std::string("birch-") + device, idB, idA, "alder");
        ranking.addPlayer("G:" + idA, 1000);
        auto args = arguments(std::string("birch-") + device, dataB,
                              file(std::string("b-") + device + ".json",
                                   R"([{"time": 2, "key": "lobby"}, {"time": 7, "key": "friends"}])"),
                              port, ca, device);
        const auto shot = keep ? std::filesystem::path(keep) / (std::string("friends-challenge-") + device + ".png")
                               : std::filesystem::path();
        if (keep) args.insert(args.end(), {"--screenshot", shot.string()});
        ChildProcess b(QM_EXECUTABLE, args);
        ASSERT_TRUE(b.waitForErrors("Friends screen: open", 30)) << b.errors();

        LarkChatManager chat;
        chat.setAppToken(Settings::shared().getString("chat.applicationToken"));
        test::ChallengeRecorder alder;
        alder.attach(FriendMatchMakerParentKind::FriendsScreen, chat);
        ASSERT_TRUE(chat.connectWithIDAndNickname(idA, "alder"));
        ASSERT_TRUE(RunLoop::main().runUntil([&] { return chat.isConnected(); }, 20));
        ASSERT_TRUE(alder.maker->sendMatchInvitationToWithMessage(idB, "alder wants to play now!"));
        EXPECT_TRUE(b.waitForErrors("Friends screen: " + idA + " challenged the player", 20)) << b.errors();
        RunLoop::main().runUntil([] { return false; }, 1.5);  // the overlay on screen a moment
        b.kill(SIGTERM);
        EXPECT_EQ(b.wait(60), 0) << b.errors();
        if (keep) {
            auto image = ImageCodec::decodeFile(shot).image;
            ASSERT_TRUE(image) << shot;
            // The overlay's panel between its two buttons, over the darkened screen.
            const uint8_t* p = test::pixelOf(*image, image->width / 2, image->height * 68 / 100);
            EXPECT_NEAR(p[0], 0x26, 12) << shot;
            EXPECT_NEAR(p[1], 0x30, 12);
            EXPECT_NEAR(p[2], 0x48, 12);
        }
        alder.maker.reset();
    }
    LarkChatDatabase::resetSharedInstance();
    Paths::reset();
    Settings::reset();
}

}  // namespace
}  // namespace qm
