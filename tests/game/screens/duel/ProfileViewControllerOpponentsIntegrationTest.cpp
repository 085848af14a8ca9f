// The lobby's three offered opponents: its chat room (scripted occupants on a chat
// session kept connecting to a silent loopback port), their records on the loopback
// ranking server and their names from the scripted match layer, and the bots that
// fill the rest, on the virtual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "core/RunLoop.h"
#include "core/Settings.h"
#include "game/multiplayer/SingletonGameCenter.h"
#include "game/multiplayer/SingletonRankingManager.h"
#include "game/records/RecordsManager.h"
#include "game/screens/duel/ProfileViewController.h"
#include "game/support/Utils.h"
#include "libs/analytics/GameAnalytics.h"
#include "libs/chat/Contact.h"
#include "libs/chat/LarkChatDatabase.h"
#include "libs/chat/LarkChatManager.h"
#include "libs/chat/LarkChatRoomManager.h"
#include "platform/Platform.h"
#include "platform/headless/ScriptedGameCenter.h"
#include "support/GameScreenTest.h"
#include "support/LogCapture.h"
#include "support/RankingServer.h"
#include "support/SilentServer.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Window.h"

namespace qm {
namespace {

constexpr const char* kMeId = "1000000001";
constexpr const char* kRoomName = "larkrow_vessel_lobby";
constexpr const char* kRoom = "larkrow_vessel_lobby@conference.chat.test";

class ProfileViewControllerOpponentsIntegrationTest : public test::GameScreenTest {
protected:
    void SetUp() override {
        GameScreenTest::SetUp();
        LarkChatManager::resetSharedInstance();
        LarkChatDatabase::resetSharedInstance();
        silent.pointChatSettingsHere();
        service = std::make_shared<ScriptedGameCenter>();
        service->setLocalPlayer(std::string("G:") + kMeId, "Me");
        Platform::shared().gameCenter = service;
        SingletonGameCenter::resetInstance();
        ASSERT_TRUE(test::serveSharedRankingManager(ranking));
        SingletonGameCenter::getInstance().authenticateLocalUser();
        advance(0.1);
        record().setMultiplayer_alias("Me");
        record().setMultiplayer_gamecenterID(std::string("G:") + kMeId);
        record().setLarkChatRoom(kRoomName);
        GameAnalytics::setListener([this](const std::string& name, const Value& parameters) {
            events.emplace_back(name, parameters);
        });
        root = std::make_shared<ViewController>();
        window->setRootViewController(root);
        lobby = std::make_shared<ProfileViewController>();
        ProfileViewController::rejectionsCounter = 0;
    }
    void TearDown() override {
        SingletonGameCenter::getInstance().setViewDelegate(nullptr);
        window->setRootViewController(nullptr);
        lobby.reset();
        root.reset();
        GameAnalytics::setListener(nullptr);
        ranking.stop();
        LarkChatManager::resetSharedInstance();
        LarkChatDatabase::resetSharedInstance();
        SingletonGameCenter::resetInstance();
        SingletonRankingManager::reset();
        ProfileViewController::rejectionsCounter = 0;
        Settings::reset();
        GameScreenTest::TearDown();
    }
    RecordsManager& record() { return RecordsManager::sharedRecordsManager(); }
    static LarkChatManager& chat() { return LarkChatManager::sharedInstance(); }
    static LarkChatRoomManager& rooms() { return LarkChatRoomManager::sharedInstance(); }
    bool waitFor(const std::function<bool()>& done) { return RunLoop::main().runUntil(done, 10); }

    // An occupant's presence: his real address and status code (none: no status child).
    static std::string occupant(const std::string& id, std::optional<std::string> code, const std::string& type = "",
                                const std::string& nick = "") {
        return "<presence from='" + std::string(kRoom) + "/" + (nick.empty() ? id : nick) + "'" + (type.empty() ? "" : " type='" + type + "'") +
               "><x xmlns='http://jabber.org/protocol/muc#user'><item affiliation='none' role='participant' "
               "jid='larkrow_vessel_" + id + "@chat.test/r'/></x>" +
               (code ? "<customStatus code='" + *code + "'/>" : "") + "</presence>";
    }
    void give(const std::string& xml) { chat().receiveStanza(xml); }
    void occupantJoins(const std::string& id, const std::string& code = "0") { give(occupant(id, code)); }
    void occupantLeaves(const std::string& id) { give(occupant(id, std::nullopt, "unavailable")); }
    // Registers an idle player with both the test ranking server and the match layer.
    void player(const std::string& id, long long score, const std::string& alias) {
        ranking.addPlayer("G:" + id, score, "fb" + id);
        service->setPlayer(GameCenterPlayer{"G:" + id, alias});
    }

    // The lobby opened with the player's trophies on the server and his wins; with a chat
    // session, the join waits for the room's welcome (joined() gives it).
    void open(long long trophies, int wins, bool withChat = true) {
        ranking.addPlayer(std::string("G:") + kMeId, trophies);
        record().setMultiplayer_wins(wins);
        if (withChat) {
            chat().setAppToken("larkrow_vessel");
            ASSERT_TRUE(chat().connectWithIDAndNickname(kMeId, "Me"));
            chat().setSendObserver([this](const std::string& xml) { sent.push_back(xml); });
        }
        root->presentViewController(lobby, false);
        advance(0.1);
        ASSERT_TRUE(waitFor([&] { return record().multiplayer_trophies() == trophies && !lobby->labelPlayerTrophies->text().empty(); }));
        advance(0.1);
    }
    // The room welcomes the player (his own presence, code 110), then the occupants come.
    void joined() {
        ASSERT_TRUE(rooms().hasJoinPending());
        give("<presence from='" + std::string(kRoom) + "/" + kMeId +
             "'><x xmlns='http://jabber.org/protocol/muc#user'><item jid='larkrow_vessel_" + kMeId +
             "@chat.test/r'/><status code='110'/></x><customStatus code='0'/></presence>");
        ASSERT_FALSE(rooms().hasJoinPending());
    }
    // Past the rebuild (due 3 s after joining), with the ranking and match-layer answers let
    // in on real time while the virtual clock stands, then past the bots' completion.
    void rebuildAndShow(int expectedRequests = -1) {
        advance(3.05);
        if (expectedRequests >= 0) {
            EXPECT_TRUE(waitFor([&] { return occupantRequests() >= expectedRequests; }));
        }
        EXPECT_TRUE(waitFor([&] { return SingletonRankingManager::getInstance().requestsInFlight() == 0; }));
        RunLoop::main().runUntil([] { return false; }, 0.05);  // the match layer's posted answers
        advance(2.05);
        advance(0.4);  // the fade
    }
    // Requests for other players' records (the player's own record is asked for at opening).
    int occupantRequests() const {
        int n = 0;
        for (const auto& r : ranking.requests())
            if (r.find("/game_center_players/") != std::string::npos && r.find(kMeId) == std::string::npos) ++n;
        return n;
    }
    int ownRequests() const {
        int n = 0;
        for (const auto& r : ranking.requests())
            if (r.find(kMeId) != std::string::npos) ++n;
        return n;
    }
    bool shown() const {
        for (int n = 1; n <= 3; ++n)
            if (lobby->slotView(n)->isHidden() || lobby->slotView(n)->alpha() < 1) return false;
        return true;
    }
    // The slot holding a real player with that id, or 0.
    int slotOf(const std::string& id) {
        for (int n = 1; n <= 3; ++n)
            if (!lobby->slot(n).isBot && lobby->slot(n).gcID == "G:" + id) return n;
        return 0;
    }
    int bots() {
        int count = 0;
        for (int n = 1; n <= 3; ++n) count += lobby->slot(n).isBot;
        return count;
    }
    // Every slot's labels show its entry; the difficulties are the pool's.
    void expectLabelsMatchSlots() {
        for (int n = 1; n <= 3; ++n) {
            const LobbyOpponent& s = lobby->slot(n);
            EXPECT_FALSE(s.name.empty()) << n;
            EXPECT_EQ(lobby->slotAliasLabel(n)->text(), s.name) << n;
            EXPECT_EQ(lobby->slotTrophyLabel(n)->text(), std::to_string(s.trophy)) << n;
            EXPECT_TRUE(lobby->slotButton(n)->isEnabled()) << n;
            EXPECT_TRUE(lobby->slotBackButton(n)->isEnabled()) << n;
        }
    }
    bool sentStatus(int code) const {
        const std::string mark = "code=\"" + std::to_string(code) + "\"";
        const std::string mark2 = "code='" + std::to_string(code) + "'";
        return std::any_of(sent.begin(), sent.end(), [&](const std::string& xml) {
            return xml.find("customStatus") != std::string::npos &&
                   (xml.find(mark) != std::string::npos || xml.find(mark2) != std::string::npos);
        });
    }
    const Value* event(const std::string& name) const {
        for (const auto& [n, p] : events)
            if (n == name) return &p;
        return nullptr;
    }

    test::SilentServer silent;
    test::RankingServer ranking{"abcdefghijklmn", "secretx"};
    std::shared_ptr<ScriptedGameCenter> service;
    std::shared_ptr<ViewController> root;
    std::shared_ptr<ProfileViewController> lobby;
    std::vector<std::pair<std::string, Value>> events;
    std::vector<std::string> sent;
};

TEST_F(ProfileViewControllerOpponentsIntegrationTest, TrophiesThatComeAfterThePlayerLeftJoinNoRoom) {
    ranking.addPlayer(std::string("G:") + kMeId, 700);
    ranking.setMode(test::RankingServer::Mode::Slow);
    root->presentViewController(lobby, false);
    advance(0.1);
    ASSERT_TRUE(waitFor([&] { return ranking.gate().waiting() > 0; })) << "the lobby asks for the player's trophies";
    lobby->goBack();
    advance(0.5);
    ASSERT_EQ(root->presentedViewController(), nullptr);
    ranking.release();
    ASSERT_TRUE(waitFor([&] { return record().multiplayer_trophies() == 700; })) << "the trophies are still kept";
    advance(4);
    EXPECT_NE(SingletonGameCenter::getInstance().viewDelegate().get(),
              static_cast<DelegateMultiplayerViewController*>(lobby.get()))
        << "the match layer's news do not go to a lobby the player left";
}

TEST_F(ProfileViewControllerOpponentsIntegrationTest, DifficultyAndBotTrophiesFollowThePlayersOwnTrophies) {
    using P = ProfileViewController;
    struct Case {
        int own;
        int similarFrom, harderFrom;  // the least trophies of a similar and of a harder opponent
    } cases[] = {{1000, 551, 951}, {200, 201, 601}, {0, 201, 601}, {-40, 201, 601}, {2300, 1201, 1601}, {9000, 1201, 1601}};
    for (const Case& c : cases) {
        record().setMultiplayer_trophies(c.own);
        EXPECT_EQ(P::getDifficultyFromNumberOfTrophies(c.similarFrom - 1), 0) << c.own;
        EXPECT_EQ(P::getDifficultyFromNumberOfTrophies(c.similarFrom), 1) << c.own;
        EXPECT_EQ(P::getDifficultyFromNumberOfTrophies(c.harderFrom - 1), 1) << c.own;
        EXPECT_EQ(P::getDifficultyFromNumberOfTrophies(c.harderFrom), 2) << c.own;
    }
    // Own trophies 0: bots of 0 to 200, 201 to 600 and 601 to 1000, ends included.
    record().setMultiplayer_trophies(0);
    const std::pair<int, int> ranges[] = {{0, 200}, {201, 600}, {601, 1000}};
    for (int d = 0; d < 3; ++d) {
        int low = 1 << 30, high = -1;
        for (int i = 0; i < 3000; ++i) {
            const int t = P::randomTrophiesForDifficulty(d);
            low = std::min(low, t);
            high = std::max(high, t);
        }
        EXPECT_EQ(low, ranges[d].first) << d;
        EXPECT_EQ(high, ranges[d].second) << d;
    }
}

TEST_F(ProfileViewControllerOpponentsIntegrationTest, OwnTrophiesAreSizedByTheirLength) {
    open(0, 0, false);
    const float scale = Utils::getScaleFactor();
    struct Case {
        int trophies;
        const char* text;
        float size;
    } cases[] = {{7, "7", 34}, {42, "42", 34}, {999, "999", 28}, {1000, "1,000", 22}, {123456, "123,456", 22}};
    for (const Case& c : cases) {
        lobby->setTextTrophies(c.trophies);
        EXPECT_EQ(lobby->labelPlayerTrophies->text(), c.text);
        EXPECT_EQ(lobby->labelPlayerTrophies->font().name, "Arvo-BoldItalic");
        EXPECT_FLOAT_EQ(lobby->labelPlayerTrophies->font().size, c.size * scale) << c.text;
    }
}

// Too few wins, too many real challenges, a tutorial still offered, or an empty room: three
// bots, the harder entry's by the player's wins; free occupants are not even asked about.
struct BotsOnlyCase {
    const char* what;
    int wins, rejections;
    bool tutorial, occupied;
    int harderBotDif;
};

class LobbyBotsOnlyTest : public ProfileViewControllerOpponentsIntegrationTest,
                          public ::testing::WithParamInterface<BotsOnlyCase> {};

TEST_P(LobbyBotsOnlyTest, ThreeBotsWithTheHarderOneByWins) {
    const BotsOnlyCase& c = GetParam();
    player("2000000001", 100, "Free One");
    ProfileViewController::rejectionsCounter = c.rejections;
    lobby->setFindMatchScreen(nullptr, [t = c.tutorial] { return t; });
    open(0, c.wins);
    joined();
    if (c.occupied) occupantJoins("2000000001");
    rebuildAndShow();
    EXPECT_EQ(occupantRequests(), 0);
    EXPECT_EQ(bots(), 3);
    EXPECT_TRUE(shown());
    expectLabelsMatchSlots();
    EXPECT_EQ(lobby->playerA.dif, 0);
    EXPECT_EQ(lobby->playerB.dif, 1);
    EXPECT_EQ(lobby->playerC.dif, c.harderBotDif);
    const std::pair<int, int> ranges[] = {{0, 200}, {201, 600}, {601, 1000}};
    std::multiset<int> difs;
    for (int n = 1; n <= 3; ++n) {
        const LobbyOpponent& s = lobby->slot(n);
        EXPECT_TRUE(s.gcID.empty() && s.fbID.empty());
        EXPECT_TRUE(s.isStillOnline && !s.isBeingSearched);
        EXPECT_NE(s.name, "Me");
        EXPECT_GE(s.trophy, ranges[s.dif].first);
        EXPECT_LE(s.trophy, ranges[s.dif].second);
        difs.insert(s.dif);
    }
    EXPECT_EQ(difs, (std::multiset<int>{0, 1, c.harderBotDif}));
    const Value* completed = event("MULTIPLAYER_RECCOMENDED: Completou lista de sugestoes");
    ASSERT_NE(completed, nullptr);
    EXPECT_EQ((*completed)["numberOfBots"].asInt(), 3);
    EXPECT_NE(event("MULTIPLAYER_RECCOMENDED: Entrou na sala"), nullptr);
    EXPECT_TRUE(sentStatus(0));
}

INSTANTIATE_TEST_SUITE_P(Cases, LobbyBotsOnlyTest,
                         ::testing::Values(BotsOnlyCase{"NoWin", 0, 0, false, true, 0},
                                           BotsOnlyCase{"OneWin", 1, 0, false, true, 1},
                                           BotsOnlyCase{"EmptyRoom", 2, 0, false, false, 2},
                                           BotsOnlyCase{"TwoRealChallenges", 5, 2, false, true, 2},
                                           BotsOnlyCase{"Tutorial", 3, 0, true, true, 2}),
                         [](const ::testing::TestParamInfo<BotsOnlyCase>& info) { return std::string(info.param.what); });

TEST_F(ProfileViewControllerOpponentsIntegrationTest, AFailedJoinIsReportedAndTheBotsStillCome) {
    test::LogCapture log(LogLevel::Info);
    open(0, 3, false);  // no chat session: the join fails at once
    EXPECT_TRUE(log.contains("LARK CHAT - nao conseguiu entrar na sala"));
    EXPECT_NE(event("MULTIPLAYER_RECCOMENDED: Nao conseguiu entrar na sala"), nullptr);
    EXPECT_FALSE(shown());
    rebuildAndShow();
    EXPECT_EQ(bots(), 3);
    EXPECT_TRUE(shown());
    expectLabelsMatchSlots();
}

// Free occupants fill the entry of their difficulty; one with status 1, one with an unknown
// status and the player's own presence in the room never do.
TEST_F(ProfileViewControllerOpponentsIntegrationTest, FreeOccupantsAreOfferedByTheirTrophies) {
    player("2000000001", 520, "Easy %s%n Sniper");  // c = 500: at most 550 is easier
    player("2000000002", 900, "Busy Bee");
    player("2000000003", 1200, "Odd Status");
    open(1000, 2);
    joined();
    occupantJoins("2000000001");
    occupantJoins("2000000002", "1");
    occupantJoins("2000000003", "7");
    give(occupant(kMeId, "0", "", "Me on the tablet"));  // the player's own login, a second time
    ASSERT_TRUE(rooms().getAllOccupantsIdAndCustomStatus().count(kMeId));
    const int ownBefore = ownRequests();
    rebuildAndShow(1);
    EXPECT_EQ(occupantRequests(), 1);  // only the free one was asked about
    EXPECT_EQ(ownRequests(), ownBefore);
    const int n = slotOf("2000000001");
    ASSERT_NE(n, 0);
    const LobbyOpponent& s = lobby->slot(n);
    EXPECT_EQ(s.name, "Easy %s%n Sniper");  // a name is text, never a format
    EXPECT_EQ(s.trophy, 520);
    EXPECT_EQ(s.dif, 0);
    EXPECT_EQ(s.fbID, "fb2000000001");
    EXPECT_EQ(bots(), 2);
    EXPECT_EQ(slotOf(kMeId), 0);
    expectLabelsMatchSlots();
    const Value* completed = event("MULTIPLAYER_RECCOMENDED: Completou lista de sugestoes");
    ASSERT_NE(completed, nullptr);
    EXPECT_EQ((*completed)["numberOfBots"].asInt(), 2);
    std::set<int> difs;
    for (int k = 1; k <= 3; ++k) difs.insert(lobby->slot(k).dif);
    EXPECT_EQ(difs, (std::set<int>{0, 1, 2}));
}

TEST_F(ProfileViewControllerOpponentsIntegrationTest, ARecordWithoutAWholeScoreDropsTheOccupant) {
    player("2000000001", 520, "Easy");
    open(1000, 2);
    joined();
    occupantJoins("2000000001");
    ranking.setMode(test::RankingServer::Mode::Raw);
    ranking.setRawAnswer(R"({"player": {"score": "plenty", "game_center_id": "G:2000000001"}})");
    rebuildAndShow(1);
    EXPECT_EQ(bots(), 3);
    EXPECT_TRUE(shown());
}

TEST_F(ProfileViewControllerOpponentsIntegrationTest, AReplyAfterTheListIsShownLeavesTheSlotsAlone) {
    player("2000000001", 520, "Late Larry");
    open(1000, 2);
    joined();
    occupantJoins("2000000001");
    ranking.setMode(test::RankingServer::Mode::Slow);
    advance(3.05);
    ASSERT_TRUE(waitFor([&] { return occupantRequests() == 1; }));
    advance(2.05);
    EXPECT_EQ(bots(), 3);
    const std::string before = lobby->player1.name + lobby->player2.name + lobby->player3.name;
    ranking.release();
    EXPECT_TRUE(waitFor([&] { return SingletonRankingManager::getInstance().requestsInFlight() == 0; }));
    RunLoop::main().runUntil([] { return false; }, 0.05);
    advance(0.5);
    EXPECT_EQ(bots(), 3);
    EXPECT_EQ(lobby->player1.name + lobby->player2.name + lobby->player3.name, before);
}

// Two free occupants of one difficulty: whichever answers first, the friend ends up in the
// entry (a friend may take an entry already taken, a stranger only a free one).
TEST_F(ProfileViewControllerOpponentsIntegrationTest, AFriendTakesTheEntryOfHisDifficultyOverAStranger) {
    player("2000000001", 1300, "Stranger");
    player("2000000002", 1250, "Old Pal");
    ASSERT_TRUE(record().addFacebookContact(std::make_shared<Contact>("2000000002")));
    open(1000, 2);
    joined();
    occupantJoins("2000000001");
    occupantJoins("2000000002");
    rebuildAndShow(2);
    const int n = slotOf("2000000002");
    ASSERT_NE(n, 0);
    EXPECT_EQ(lobby->slot(n).dif, 2);
    EXPECT_EQ(slotOf("2000000001"), 0);
    EXPECT_EQ(lobby->slotAliasLabel(n)->text(), "Old Pal");
}

// A shown opponent who leaves is looked for again: another free occupant of his difficulty
// takes the slot; when none does, a bot of that difficulty does 3 s later.
TEST_F(ProfileViewControllerOpponentsIntegrationTest, ALeavingOpponentIsReplacedWithinThreeSeconds) {
    player("2000000001", 800, "Similar Sam");  // c = 500: 551 to 950 is similar
    player("2000000002", 700, "Similar Sue");
    player("2000000009", 100, "Easy Eve");
    open(1000, 2);
    joined();
    occupantJoins("2000000001");
    occupantJoins("2000000002");
    rebuildAndShow(2);
    // Both are similar: the first answer took the entry, the second did not replace him.
    const int first = slotOf("2000000001"), second = slotOf("2000000002");
    ASSERT_TRUE((first != 0) != (second != 0));
    const std::string shownId = first ? "2000000001" : "2000000002";
    const std::string otherId = first ? "2000000002" : "2000000001";
    const int n = first ? first : second;
    EXPECT_EQ(lobby->slot(n).dif, 1);

    occupantJoins("2000000009");  // an easier newcomer changes nothing shown
    EXPECT_EQ(slotOf(shownId), n);
    EXPECT_TRUE(lobby->slot(n).isStillOnline);

    occupantLeaves(shownId);
    EXPECT_FALSE(lobby->slot(n).isStillOnline);
    EXPECT_TRUE(lobby->slot(n).isBeingSearched);
    ASSERT_TRUE(waitFor([&] { return slotOf(otherId) == n; }));
    EXPECT_FALSE(lobby->slot(n).isBeingSearched);
    EXPECT_EQ(lobby->slotAliasLabel(n)->text(), first ? "Similar Sue" : "Similar Sam");
    advance(3.1);
    EXPECT_EQ(slotOf(otherId), n);  // the delayed bot found the slot taken

    // He becomes busy and nobody else of his difficulty is free: a bot after 3 s.
    occupantJoins(otherId, "1");
    EXPECT_FALSE(lobby->slot(n).isStillOnline);
    EXPECT_TRUE(waitFor([&] { return SingletonRankingManager::getInstance().requestsInFlight() == 0; }));
    RunLoop::main().runUntil([] { return false; }, 0.05);
    advance(2.9);
    EXPECT_FALSE(lobby->slot(n).isBot);
    advance(0.2);
    const LobbyOpponent& s = lobby->slot(n);
    EXPECT_TRUE(s.isBot);
    EXPECT_EQ(s.dif, 1);
    EXPECT_TRUE(s.gcID.empty());
    EXPECT_GE(s.trophy, 551);
    EXPECT_LE(s.trophy, 950);
    EXPECT_TRUE(s.isStillOnline && !s.isBeingSearched);
    EXPECT_EQ(lobby->slotAliasLabel(n)->text(), s.name);
    for (int k = 1; k <= 3; ++k)
        if (k != n) { EXPECT_NE(lobby->slot(k).name, s.name); }
}

TEST_F(ProfileViewControllerOpponentsIntegrationTest, LeavingTheLobbyTellsTheRoomAndStopsListening) {
    open(0, 3);
    joined();
    rebuildAndShow();
    ASSERT_TRUE(shown());
    sent.clear();
    lobby->leaveRoom();
    EXPECT_TRUE(sentStatus(1));
    EXPECT_TRUE(std::any_of(sent.begin(), sent.end(),
                            [](const std::string& xml) { return xml.find("unavailable") != std::string::npos; }));
    // Nothing the room says any more changes the list.
    const std::string before = lobby->player1.name + lobby->player2.name + lobby->player3.name;
    rooms().notifyOccupantsHaveChanged();
    advance(6);
    EXPECT_EQ(lobby->player1.name + lobby->player2.name + lobby->player3.name, before);
    // Joining again hides the list and builds it anew.
    lobby->connectToRoom();
    EXPECT_TRUE(lobby->slotView(1)->isHidden());
    EXPECT_FALSE(lobby->isUpdatingPlayers);
}

}  // namespace
}  // namespace qm
