// The lobby in the real chat room (prosody, started by scripts/services): another
// player who is free in the room is offered by his ranking trophies, becomes busy and
// gives his slot to a bot 3 s later, and sees the lobby go when it leaves. Timers run on
// the virtual clock, the network in real time.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include "core/RunLoop.h"
#include "core/Settings.h"
#include "game/multiplayer/SingletonGameCenter.h"
#include "game/multiplayer/SingletonRankingManager.h"
#include "game/records/RecordsManager.h"
#include "game/screens/duel/ProfileViewController.h"
#include "libs/chat/LarkChatDatabase.h"
#include "libs/chat/LarkChatManager.h"
#include "libs/chat/LarkChatRoomManager.h"
#include "platform/Platform.h"
#include "platform/headless/ScriptedGameCenter.h"
#include "support/GameScreenTest.h"
#include "support/RankingServer.h"
#include "support/RequiredServices.h"
#include "ui/Label.h"
#include "ui/Window.h"

namespace qm {
namespace {

// Puts two chat clients into one room on a running server: the lobby's session through the shared
// managers, and a rival driven by a second pair of managers that the fixture owns. SetUp gives
// both players ids built from one run suffix, so a player's chat id, game centre id and ranking
// entry match. The test waits for the network with waitFor, moves the lobby's timers with advance,
// and then reads the slots. TearDown releases the sessions only if SetUp reached its end.
class ProfileViewControllerRoomIntegrationTest : public test::GameScreenTest {
protected:
    void SetUp() override {
        GameScreenTest::SetUp();
        const char* port = std::getenv("QM_TEST_XMPP_PORT");
        const char* ca = std::getenv("QM_TEST_XMPP_CA_FILE");
        if (!port || !ca) return test::missingChatServer();
        // Dropped before the settings below are written, so that no chat session or stored data
        // from an earlier test carries over into this one.
        LarkChatManager::resetSharedInstance();
        LarkChatDatabase::resetSharedInstance();
        Settings::shared().set("chat.host", "localhost");
        Settings::shared().set("chat.port", std::atoi(port));
        Settings::shared().set("chat.caFile", std::string(ca));
        // Keeps runs apart on a shared server: the process id and a count of tenths of a second,
        // each cut to its last five digits. A pid of 123456 contributes 23456. The token, the room
        // name and both ids carry this suffix.
        const std::string run = std::to_string(::getpid() % 100000) + std::to_string(uint64_t(RealClock().now() * 10) % 100000);
        token = "lobby" + run;
        me = "71" + run;
        rival = "72" + run;
        service = std::make_shared<ScriptedGameCenter>();
        service->setLocalPlayer("G:" + me, "Me");
        service->setPlayer(GameCenterPlayer{"G:" + rival, "Rival Roe"});
        Platform::shared().gameCenter = service;
        // Dropped once the scripted service is in place, so the instance created next finds that
        // service already installed.
        SingletonGameCenter::resetInstance();
        ASSERT_TRUE(test::serveSharedRankingManager(ranking));
        ranking.addPlayer("G:" + me, 1000);
        ranking.addPlayer("G:" + rival, 800, "fbRival");  // similar to 1000
        SingletonGameCenter::getInstance().authenticateLocalUser();
        advance(0.1);
        RecordsManager& r = RecordsManager::sharedRecordsManager();
        r.setMultiplayer_alias("Me");
        r.setMultiplayer_gamecenterID("G:" + me);
        r.setMultiplayer_wins(2);
        // Must be the same name the rival joins in the test, or the two never meet.
        r.setLarkChatRoom(token + "_lobby");
        // A static counter outlives the lobby object, so it is set back by hand.
        ProfileViewController::rejectionsCounter = 0;
        root = std::make_shared<ViewController>();
        window->setRootViewController(root);
        lobby = std::make_shared<ProfileViewController>();
        // Stays false when SetUp returns early, and TearDown then skips objects that were never
        // made.
        started = true;
    }
    void TearDown() override {
        if (started) {
            SingletonGameCenter::getInstance().setViewDelegate(nullptr);
            window->setRootViewController(nullptr);
            lobby.reset();
            root.reset();
            // The room manager was built on a reference to otherChat, so it has to go first.
            otherRooms.reset();
            otherChat.reset();
            ranking.stop();
            LarkChatManager::resetSharedInstance();
            LarkChatDatabase::resetSharedInstance();
            SingletonGameCenter::resetInstance();
            SingletonRankingManager::reset();
        }
        // Outside the condition because the chat settings are already written when the ranking
        // server's check can end SetUp.
        Settings::reset();
        GameScreenTest::TearDown();
    }
    bool waitFor(const std::function<bool()>& done) { return RunLoop::main().runUntil(done, 10); }
    // Finds a player by id because his slot number is not fixed. Bots are passed over, and 0 means
    // not offered, since slots count from 1.
    int slotOf(const std::string& id) {
        for (int n = 1; n <= 3; ++n)
            if (!lobby->slot(n).isBot && lobby->slot(n).gcID == "G:" + id) return n;
        return 0;
    }

    bool started = false;
    std::string token, me, rival;
    test::RankingServer ranking{"abcdefghijklmn", "secretx"};
    std::shared_ptr<ScriptedGameCenter> service;
    std::shared_ptr<ViewController> root;
    std::shared_ptr<ProfileViewController> lobby;
    std::unique_ptr<LarkChatManager> otherChat;
    std::unique_ptr<LarkChatRoomManager> otherRooms;
};

TEST_F(ProfileViewControllerRoomIntegrationTest, AFreePlayerInTheRoomIsOfferedUntilHeIsBusy) {
    // The rival waits in the room, free.
    otherChat = std::make_unique<LarkChatManager>();
    otherChat->setAppToken(token);
    otherRooms = std::make_unique<LarkChatRoomManager>(*otherChat);
    ASSERT_TRUE(otherChat->connectWithIDAndNickname(rival, "Rival Roe"));
    ASSERT_TRUE(waitFor([&] { return otherChat->isConnected(); }));
    bool otherJoined = false;
    otherRooms->joinRoomWithIdWithCompletionHandler(token + "_lobby",
                                                    [&](bool ok, const std::optional<LarkChatError>&) { otherJoined = ok; });
    ASSERT_TRUE(waitFor([&] { return otherJoined; }));
    // Status 0 is free and 1 is busy; the lobby offers the rival only while he is at 0.
    otherRooms->changeUserCustomStatusTo(0);

    // The player's session, then the lobby, which joins as it opens.
    LarkChatManager& chat = LarkChatManager::sharedInstance();
    chat.setAppToken(token);
    ASSERT_TRUE(chat.connectWithIDAndNickname(me, "Me"));
    ASSERT_TRUE(waitFor([&] { return chat.isConnected(); }));
    root->presentViewController(lobby, false);
    advance(0.1);
    LarkChatRoomManager& rooms = LarkChatRoomManager::sharedInstance();
    ASSERT_TRUE(waitFor([&] { return rooms.isOnline(); }));
    ASSERT_TRUE(waitFor([&] { return rooms.getAllOccupantsIdAndCustomStatus().count(rival) == 1; }));
    // The whole map is compared, so this also requires that the rival does not see himself and
    // that nobody else is in the room.
    ASSERT_TRUE(waitFor([&] { return otherRooms->getAllOccupantsIdAndCustomStatus() == std::map<std::string, int>{{me, 0}}; }));

    advance(3.05);  // the rebuild; the rival's record and name come in real time
    ASSERT_TRUE(waitFor([&] { return !lobby->playerB.isBot; }));
    EXPECT_EQ(lobby->playerB.gcID, "G:" + rival);
    advance(2.05);
    advance(0.4);
    const int n = slotOf(rival);
    ASSERT_NE(n, 0);
    EXPECT_EQ(lobby->slotAliasLabel(n)->text(), "Rival Roe");
    EXPECT_EQ(lobby->slotTrophyLabel(n)->text(), "800");
    EXPECT_EQ(lobby->slot(n).fbID, "fbRival");
    EXPECT_EQ(slotOf(me), 0);
    for (int k = 1; k <= 3; ++k) EXPECT_FALSE(lobby->slotView(k)->isHidden());

    // He becomes busy: his slot is searched, then a similar bot takes it after 3 s.
    otherRooms->changeUserCustomStatusTo(1);
    // The status change has to arrive over the network before the virtual clock moves, otherwise
    // the 3 s would pass with the rival still counted as free.
    ASSERT_TRUE(waitFor([&] { return !lobby->slot(n).isStillOnline; }));
    EXPECT_TRUE(lobby->slot(n).isBeingSearched);
    // The condition is never true, so the loop runs its full time and lets a late answer come in.
    RunLoop::main().runUntil([] { return false; }, 0.2);  // the search's answer (he is busy: none)
    advance(3.1);
    EXPECT_TRUE(lobby->slot(n).isBot);
    EXPECT_EQ(lobby->slot(n).dif, 1);
    // Both bounds are inclusive, and the range lies around the rival's 800 and below the player's
    // own 1000.
    EXPECT_GE(lobby->slot(n).trophy, 551);
    EXPECT_LE(lobby->slot(n).trophy, 950);

    // The lobby leaves: the rival sees it busy, then gone.
    lobby->leaveRoom();
    // Watched from the rival's connection, which shows that the server announced the departure and
    // not just that local state changed.
    ASSERT_TRUE(waitFor([&] { return otherRooms->getAllOccupantsIdAndCustomStatus().count(me) == 0; }));
}

}  // namespace
}  // namespace qm
