// Every screen and pop-up listed in screens.txt, opened as the player reaches it
// from the title, on the phone and on the tablet, looked at by the layout check:
// texts fit, buttons do not overlap, nothing lies off the screen, every picture
// is in the asset list, pop-ups keep their taps. Allowances are in allowances.txt.
// The two-player screens talk to servers on loopback (the chat server of
// scripts/services when it runs).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "LayoutCheck.h"
#include "core/Clock.h"
#include "core/Paths.h"
#include "core/RunLoop.h"
#include "core/Settings.h"
#include "game/engine/GameLogic.h"
#include "game/engine/Level.h"
#include "game/engine/LevelManager.h"
#include "game/multiplayer/Level_Multiplayer.h"
#include "game/multiplayer/SingletonGameCenter.h"
#include "game/multiplayer/SingletonRankingManager.h"
#include "game/records/Chapter.h"
#include "game/records/RecordsManager.h"
#include "game/screens/duel/MultiplayerRankingViewController.h"
#include "game/screens/duel/MultiplayerViewController.h"
#include "game/screens/duel/ProfileViewController.h"
#include "game/screens/map/AchievementsListViewController.h"
#include "game/screens/map/WorldViewController.h"
#include "game/screens/menus/CreditsViewController.h"
#include "game/screens/menus/MainMenuViewController.h"
#include "game/screens/menus/MissionViewController.h"
#include "game/screens/menus/PauseViewController2.h"
#include "game/screens/menus/OptionsViewController.h"
#include "game/screens/result/FimDaFaseViewController.h"
#include "game/screens/shop/ShopPopUpViewController.h"
#include "game/screens/shop/WeaponsViewController.h"
#include "game/screens/shop/WeaponsViewController2.h"
#include "game/screens/social/MultiplayerFacebookViewController.h"
#include "game/config/ABTestManagerSniper.h"
#include "game/config/UserRetentionManager.h"
#include "game/shell/AppDelegate.h"
#include "game/shell/BannersManager.h"
#include "game/services/ConfigController.h"
#include "game/shop/WeaponUpgradeParameters.h"
#include "game/support/Utils.h"
#include "game/time/NetworkTime.h"
#include "libs/chat/ChatViewController.h"
#include "libs/chat/Contact.h"
#include "libs/chat/LarkChatDatabase.h"
#include "libs/chat/LarkChatManager.h"
#include "libs/http/AsyncronousConnection.h"
#include "platform/ImageCodec.h"
#include "platform/Platform.h"
#include "platform/headless/ScriptedGameCenter.h"
#include "platform/desktop/CurlHttp.h"
#include "platform/desktop/GlGraphics.h"
#include "platform/desktop/SdlWindow.h"
#include "support/GameScreenTest.h"
#include "support/LoopbackHttpServer.h"
#include "support/RankingServer.h"
#include "support/RequiredServices.h"
#include "support/SilentServer.h"
#include "support/SntpResponder.h"
#include "support/TwoPlayerRunSupport.h"
#include "ui/ActivityIndicatorView.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/ImageAsset.h"
#include "ui/ImageView.h"
#include "ui/ScrollView.h"
#include "ui/TextLayout.h"
#include "ui/Window.h"

namespace qm {
namespace {

struct ScreenForm {
    std::string screen, form;
};

void PrintTo(const ScreenForm& s, std::ostream* out) { *out << s.screen << " (" << s.form << ")"; }

std::string layoutFile(const char* name) { return std::string(QM_LAYOUT_DIR) + "/" + name; }

// screens.txt: one screen a line, its name first ("#" starts a comment).
std::vector<ScreenForm> listedScreens() {
    std::vector<ScreenForm> out;
    std::ifstream in(layoutFile("screens.txt"));
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string name;
        if (!(words >> name) || name[0] == '#') continue;
        for (const char* form : {"phone", "tablet"}) out.push_back({name, form});
    }
    return out;
}

// An endless mission's end with scores to show.
struct SurvivalEnd : Level {
    bool isInfinityLevel() const override { return true; }
    int32_t finalScore() override { return 123456; }
    int32_t finalScoreForStreak() override { return 20000; }
    int32_t finalScoreForMultiKill() override { return 3400; }
    int32_t rewardForScore() override { return 250; }
    bool hasBeatenScore() override { return true; }
};

// A picture of what the window shows, for a person to look at (nothing is compared):
// drawn with real graphics on SDL's offscreen driver, where there is a GL ES context.
void shoot(Window& window, const std::filesystem::path& file) {
    const Size points = window.bounds().size;
    const float scale = points.width < 700 ? 2 : 1;  // the phone at its retina size, the tablet at 1024 x 768
    SdlWindow::Options options;
    options.width = int(points.width * scale);
    options.height = int(points.height * scale);
    options.offscreen = true;
    options.resizable = false;
    options.vsync = false;
    std::string error;
    std::shared_ptr<SdlWindow> sdl = SdlWindow::open(options, &error);
    std::shared_ptr<GlGraphics> gl = sdl ? std::shared_ptr<GlGraphics>(GlGraphics::create(sdl, &error)) : nullptr;
    if (!gl) {
        std::fprintf(stderr, "no screenshot of %s: %s\n", file.filename().c_str(), error.c_str());
        return;
    }
    Framebuffer framebuffer = gl->createFramebuffer();
    gl->bindFramebuffer(framebuffer);
    gl->setViewport(0, 0, framebuffer.width, framebuffer.height);
    gl->clear({0, 0, 0, 1});
    window.drawViews(gl, framebuffer.width, framebuffer.height);
    gl->presentRenderbuffer(framebuffer);
    const Image shot = gl->screenshot();
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    if (shot.empty() || !ImageCodec::writePng(file, shot, &error))
        ADD_FAILURE() << "the screenshot " << file << " was not written: " << error;
    gl->deleteFramebuffer(framebuffer);
}

// What a screen is once open: the content it brings into view and, for a pop-up, its view.
struct Opened {
    Opened(std::vector<const View*> in = {}, const View* shown = nullptr, bool opaque = true)
        : inView(std::move(in)), popUp(shown), opaquePanels(opaque) {}
    std::vector<const View*> inView;
    const View* popUp = nullptr;
    bool opaquePanels = true;  // false for a screen over the mission, whose scene may show through
    // A scrolled area looked at as it rests, with the views it shows there (the map's chapters).
    const View* scrollArea = nullptr;
    std::vector<const View*> resting;
};

// The servers the two-player screens talk to, on loopback: the publisher's configuration
// document, the network time, the ranking and the chat (the real one scripts/services starts;
// without it, a port that never answers, where the player's session stays connecting).
struct TwoPlayerServers {
    test::LoopbackHttpServer publisher;
    test::SilentServer silentChat;
    std::unique_ptr<test::SntpResponder> time;
    test::RankingServer ranking{"abcdefghijklmn", "secretx"};
    test::LoopbackNtpHosts ntpHosts;
};

class ScreenLayoutTest : public test::GameScreenTest, public ::testing::WithParamInterface<ScreenForm> {
protected:
    void SetUp() override {
        GameScreenTest::SetUp();
        if (GetParam().form == "tablet") {
            device->setIdiom(Idiom::Tablet);
            device->setModel("iPad3,4");
            device->setScreenSizeInPoints({1024, 768});
            window = Window::create();
            window->makeKeyAndVisible();
            window->attachTouchInput(touch);
        }
        // The art made at build time, as the game finds it.
        const std::filesystem::path art = Paths::shared().generated() / "images";
        ImageAsset::setImageFolders({art});
        Utils::setImageFolders({art});
        ImageAsset::setRequestWatcher([this](const std::string& name) { check.noteRequest(name); });
        WeaponUpgradeParameters::setNtpOffset_retrieved(false);
        SingletonRankingManager::reset();
        // What the application starts with: the install's retention record (the gift cards and the
        // offers are dated from it).
        AppDelegate::sharedAppDelegate().setUserRetention(UserRetentionManager::init());
        // The banner groups a player with the servers may be drawn into, banners shown: the map's
        // bottom banner (made as the application makes it), the banner slots of the map and the result.
        ABTestManagerSniper& groups = ABTestManagerSniper::sharedABTestManager();
        for (const char* banners : {kABTest_sniperADsWorld, kABTest_sniperBanners, kABTest_sniperADsCompleted,
                                    kABTest_sniperADsFailed})
            groups.setTestForTestKey(banners, 1);
        using BottomBanner = WorldViewController::BottomBanner;
        WorldViewController::setBottomBannerMaker([](WorldViewController& map) -> std::unique_ptr<BottomBanner> {
            struct MapBanner : BottomBanner {
                BannersManager banners;
                void shouldShowBanners(int flag) override { banners.shouldShowBanners(flag); }
            };
            auto banner = std::make_unique<MapBanner>();
            banner->banners.initWithAdMobBannerOnViewRootControllerIsOnCentralizedBottomBannerUnitId(
                map.view(), &map, true, "ca-app-pub-layout");
            return banner;
        });
        title = std::make_shared<MainMenuViewController>();
        title->setConfigController(std::make_shared<ConfigController>());
        title->setControladorProfile(std::make_shared<ProfileViewController>());
    }
    void TearDown() override {
        if (servers) {
            if (lobby) lobby->leaveRoom();
            servers->ranking.stop();
            servers->publisher.stop();
            LarkChatManager::resetSharedInstance();
            AsyncronousConnection::resetShared();
        }
        ImageAsset::setRequestWatcher(nullptr);
        WorldViewController::setBottomBannerMaker(nullptr);
        AlertView::dismissAll();
        window->setRootViewController(nullptr);
        SingletonGameCenter::resetInstance();
        title.reset();
        AppDelegate::sharedAppDelegate().setUserRetention(nullptr);
        LarkChatDatabase::resetSharedInstance();
        lobby.reset();
        findMatch.reset();
        friends.reset();
        ranking.reset();
        SingletonRankingManager::reset();
        servers.reset();
        Settings::reset();
        GameScreenTest::TearDown();
    }
    RecordsManager& record() { return RecordsManager::sharedRecordsManager(); }
    void settle() { refresh(90); }

    void showTitle() {
        window->setRootViewController(title);
        settle();
    }
    WorldViewController& showMap() {
        showTitle();
        title->goPlayMenu();
        settle();
        return *title->controladorMundo();
    }
    // The player has played chapters 1 to 3; chapter 4 is the one to play next.
    void playedThree() {
        for (int i = 0; i < 4; ++i) {
            auto& chapter = record().chapters()[size_t(i)];
            chapter->setIsUnlocked(true);
            chapter->setNStars(i < 3 ? 3 : 0);
        }
    }
    // The slot the map shows the next chapter in: the first open one without stars.
    const View* nextChapterCell(WorldViewController& map) {
        for (size_t slot = 1; slot < map.bt_chapter.size(); ++slot) {
            if (!map.bt_chapter[slot] || map.bt_chapter[slot]->isHidden()) continue;
            const bool locked = map.lock[slot] && !map.lock[slot]->isHidden();
            bool starred = false;
            for (const auto& star : map.estrela[slot]) starred |= star && !star->isHidden() && star->alpha() > 0;
            if (!locked && !starred) return map.slotViews[slot] ? map.slotViews[slot].get() : map.bt_chapter[slot].get();
        }
        return nullptr;
    }
    // The map as it rests: its scrolled area and every chapter slot in it.
    static Opened resting(WorldViewController& map, std::vector<const View*> inView) {
        Opened o{std::move(inView), nullptr};
        o.scrollArea = map.vi_scroller.get();
        for (const auto& slot : map.slotViews)
            if (slot && slot->superview()) o.resting.push_back(slot.get());
        return o;
    }
    FimDaFaseViewController& result() { return FimDaFaseViewController::sharedFimDaFaseViewController(); }
    void endMission(int code) {
        playChapter(1);
        LevelManager::sharedLevelManager().curLevel()->myResult = code;
        GameLogic::fimDaFase(code);
        settle();
    }

    // The title wired to its lobby as the application wires it, the servers on loopback, and the
    // two-player entry's checks passed: the configuration document and the network time are in.
    void twoPlayerServers() {
        servers = std::make_unique<TwoPlayerServers>();
        ASSERT_TRUE(test::serveEmptyConfigDocument(servers->publisher));
        servers->time = std::make_unique<test::SntpResponder>("127.0.0.1", 0, test::SntpResponder::Behaviour::Correct, 0);
        ASSERT_TRUE(servers->time->ok());
        ASSERT_TRUE(test::serveSharedRankingManager(servers->ranking));
        Settings::shared().set("publisher.freeBaseUrl", servers->publisher.url("/"));
        Settings::shared().set("ntp.hosts", Value(Value::Array{Value("127.0.0.1")}));
        Settings::shared().set("ntp.port", int(servers->time->port()));
        Platform::shared().http = std::make_shared<CurlHttp>();
        auto service = std::make_shared<ScriptedGameCenter>();
        service->setLocalPlayer("G:" + me, "Sharp Eye");
        Platform::shared().gameCenter = service;
        SingletonGameCenter::resetInstance();
        SingletonGameCenter::getInstance().authenticateLocalUser();  // at launch
        servers->ranking.addPlayer("G:" + me, 1000);
        record().setMultiplayer_alias("Sharp Eye");
        record().setMultiplayer_gamecenterID("G:" + me);
        LarkChatManager::resetSharedInstance();
        LarkChatDatabase::resetSharedInstance();
        if (test::haveChatServer()) {
            Settings::shared().set("chat.host", "localhost");
            Settings::shared().set("chat.serverAddress", "127.0.0.1");
            Settings::shared().set("chat.port", std::atoi(std::getenv("QM_TEST_XMPP_PORT")));
            Settings::shared().set("chat.caFile", std::string(std::getenv("QM_TEST_XMPP_CA_FILE")));
        } else {
            servers->silentChat.pointChatSettingsHere();
        }
        // As the application logs in at launch: the Game Center identity without its "G:", in rooms
        // of this run's own on the shared server.
        LarkChatManager& chat = LarkChatManager::sharedInstance();
        chat.setAppToken("layout" + me);
        ASSERT_TRUE(chat.connectWithIDAndNickname(me, "Sharp Eye"));
        if (test::haveChatServer()) {
            ASSERT_TRUE(RunLoop::main().runUntil([&] { return chat.isConnected(); }, 20)) << "the chat session is open";
        }

        auto config = std::make_shared<ConfigController>();
        lobby = std::make_shared<ProfileViewController>();
        findMatch = std::make_shared<MultiplayerViewController>();
        lobby->setConfigController(config);
        ranking = std::make_shared<MultiplayerRankingViewController>();
        lobby->setRankingScreen([this] { return ranking; });
        friends = std::make_shared<MultiplayerFacebookViewController>();
        lobby->setFriendsScreen(friends);
        lobby->setFindMatchScreen([this]() -> std::shared_ptr<ViewController> { return findMatch; },
                                  [this] { return findMatch->isTutorialAvailable(); });
        title->setConfigController(config);
        title->setControladorProfile(lobby);
        config->requestDataFromServer();
        WeaponUpgradeParameters::setNtpOffset_retrieved(false);
        NetworkTime::syncTime();
        ASSERT_TRUE(RunLoop::main().runUntil(
            [&] { return config->hasReceivedData() && WeaponUpgradeParameters::getNtpOffset_retrieved(); }, 30))
            << "the configuration document and the network time came in";
    }
    // The lobby, by the title's TWO PLAYERS.
    void showLobby() {
        playedThree();
        twoPlayerServers();
        showTitle();
        title->goMultiplayer();
        settle();
        EXPECT_EQ(title->presentedViewController(), lobby.get()) << "the lobby is shown";
        EXPECT_TRUE(RunLoop::main().runUntil([&] { return record().multiplayer_trophies() == 1000; }, 20))
            << "the ranking server gave the player's trophies";
        settle();
    }

    // Refreshes until `done` holds, at most `bound` refreshes (a minute of play each 3600).
    bool refreshUntil(const std::function<bool()>& done, int bound = 3600) {
        for (int i = 0; i < bound && !done(); ++i) refresh();
        return done();
    }
    // Chapter 1's first mission, started by the briefing's START MISSION.
    void startFromBriefing() {
        showGameScreen();
        goChapter(1);
        settle();
        auto briefing = MissionViewController::sharedMissionViewController();
        ASSERT_TRUE(briefing->isOnTopOfParent());
        briefing->goCurLevel(nullptr);
        EXPECT_TRUE(refreshUntil([&] { return !briefing->isOnTopOfParent() && GameLogic::isInGame(); }))
            << "the mission started";
        settle();
    }
    // The friends screen, by the lobby's FRIENDS, with a friend added after a duel.
    void showFriends() {
        ABTestManagerSniper::sharedABTestManager().setTestForTestKey(kABTest_sniperFacebookChat, 1);
        auto buddy = Contact::contactWithId("7002");
        buddy->setName("Dead Shot");
        record().setAddedFriendsContactList({buddy});
        showLobby();
        ASSERT_FALSE(lobby->buttonFacebook->isHidden()) << "the lobby's FRIENDS button shows in this group";
        tap(*lobby->buttonFacebook);
        settle();
        EXPECT_EQ(lobby->presentedViewController(), friends.get()) << "the friends screen is shown";
        EXPECT_TRUE(refreshUntil([&] { return !friends->activityIndicatorView || !friends->activityIndicatorView->superview(); }))
            << "the list is complete (its spinner gone)";
    }
    static const View* findOutlet(const View& in, const std::string& name) {
        if (in.outletName() == name && !in.isHidden()) return &in;
        for (const auto& sub : in.subviews())
            if (const View* found = findOutlet(*sub, name)) return found;
        return nullptr;
    }
    bool inDuel() {
        return GameLogic::isInGame() && dynamic_cast<Level_Multiplayer*>(LevelManager::sharedLevelManager().curLevel().get());
    }

    Opened open(const std::string& screen);

    test::LayoutCheck check;
    std::shared_ptr<MainMenuViewController> title;
    std::unique_ptr<TwoPlayerServers> servers;
    // The player's identity, new in every run (the chat server keeps its accounts).
    const std::string me = "71" + std::to_string(::getpid() % 100000) + std::to_string(uint64_t(RealClock().now() * 10) % 100000);
    std::shared_ptr<ProfileViewController> lobby;
    std::shared_ptr<MultiplayerViewController> findMatch;
    std::shared_ptr<MultiplayerFacebookViewController> friends;
    std::shared_ptr<MultiplayerRankingViewController> ranking;
};

Opened ScreenLayoutTest::open(const std::string& screen) {
    static const std::map<std::string, std::function<Opened(ScreenLayoutTest&)>> openers = {
        {"title", [](ScreenLayoutTest& t) { t.showTitle(); return Opened{}; }},
        {"options",
         [](ScreenLayoutTest& t) {
             t.showTitle();
             t.title->goOptions();
             t.settle();
             return Opened{};
         }},
        {"credits",
         [](ScreenLayoutTest& t) {
             t.showTitle();
             t.title->goOptions();
             t.settle();
             OptionsViewController::sharedOptionsViewController()->goCredits();
             t.settle();
             return Opened{};
         }},
        {"map",
         [](ScreenLayoutTest& t) {
             WorldViewController& map = t.showMap();
             return resting(map, {t.nextChapterCell(map)});
         }},
        {"map-after-three-chapters",
         [](ScreenLayoutTest& t) {
             t.playedThree();
             WorldViewController& map = t.showMap();
             return resting(map, {t.nextChapterCell(map)});
         }},
        {"map-offer-badges",
         [](ScreenLayoutTest& t) {
             // The offer groups a player with the servers may be in: the jackpot's badge (the slot machine
             // played, the rocket not won) and the gift card's, in the badges' column beside the map.
             ABTestManagerSniper& groups = ABTestManagerSniper::sharedABTestManager();
             groups.setTestForTestKey(kABTest_NoSoftCurrencyMode, 1);
             groups.setTestForTestKey(kABTest_returnRateTest, 4);
             groups.setTestForTestKey(kABTest_rocketWeapon, 4);
             t.record().setAlreadyPlayed_ponzi(true);
             for (int i = 0; i < 3; ++i) {
                 t.record().chapters()[size_t(i)]->setIsUnlocked(true);
                 t.record().chapters()[size_t(i)]->setNStars(i < 2 ? 3 : 0);
             }
             WorldViewController& map = t.showMap();
             EXPECT_FALSE(map.vi_jackpot_badge->isHidden()) << "the jackpot's badge is shown";
             return resting(map, {t.nextChapterCell(map)});
         }},
        {"map-foot",
         [](ScreenLayoutTest& t) {
             WorldViewController& map = t.showMap();
             ScrollView& scroller = *map.vi_scroller;
             scroller.setContentOffset({0, scroller.contentSize().height - scroller.bounds().size.height});
             t.settle();
             return resting(map, {});
         }},
        {"shop-strip-end",
         [](ScreenLayoutTest& t) {
             WorldViewController& map = t.showMap();
             map.goShopPopUp();
             t.settle();
             auto shop = ShopPopUpViewController::sharedShopPopUpViewController();
             for (ScrollView* strip : {shop->vi_scroller.get(), shop->vi_multiplayer_scroller.get()})
                 if (strip) strip->setContentOffset({strip->contentSize().width - strip->bounds().size.width, 0});
             t.settle();
             return Opened{{}, shop->view().get()};
         }},
        {"shop",
         [](ScreenLayoutTest& t) {
             WorldViewController& map = t.showMap();
             map.goShopPopUp();
             t.settle();
             auto shop = ShopPopUpViewController::sharedShopPopUpViewController();
             Opened o{{}, shop->view().get()};
             for (size_t i = 0; i < 3 && i < shop->bt_pack.size(); ++i)
                 if (shop->bt_pack[i] && !shop->bt_pack[i]->isHidden()) o.inView.push_back(shop->bt_pack[i].get());
             return o;
         }},
        {"lives",
         [](ScreenLayoutTest& t) {
             WorldViewController& map = t.showMap();
             map.goPopupLives();
             t.settle();
             return Opened{{}, map.vi_popup_life.get()};
         }},
        {"gift",
         [](ScreenLayoutTest& t) {
             // The groups with gift cards: completing chapter 2 earns the 5 card, announced on the map.
             ABTestManagerSniper::sharedABTestManager().setTestForTestKey(kABTest_NoSoftCurrencyMode, 1);
             ABTestManagerSniper::sharedABTestManager().setTestForTestKey(kABTest_rocketWeapon, 4);
             for (int i = 0; i < 3; ++i) {
                 t.record().chapters()[size_t(i)]->setIsUnlocked(true);
                 t.record().chapters()[size_t(i)]->setNStars(i < 2 ? 3 : 0);
             }
             WorldViewController& map = t.showMap();
             map.goAchievementUnlocked(2);
             t.settle();
             EXPECT_TRUE(map.vi_gift && !map.vi_gift->isHidden()) << "the gift pop-up is shown";
             return Opened{{}, map.vi_gift.get()};
         }},
        {"achievements",
         [](ScreenLayoutTest& t) {
             WorldViewController& map = t.showMap();
             map.goPopupAchievements();
             t.settle();
             return Opened{{}, map.achievementsListViewController()->view().get()};
         }},
        {"armoury",
         [](ScreenLayoutTest& t) {
             WorldViewController& map = t.showMap();
             map.goWeapons();
             t.settle();
             return Opened{{}, WeaponsViewController::sharedWeaponsViewController()->view().get()};
         }},
        {"briefing",
         [](ScreenLayoutTest& t) {
             t.showGameScreen();
             t.goChapter(1);
             t.settle();
             auto briefing = MissionViewController::sharedMissionViewController();
             EXPECT_TRUE(briefing->isOnTopOfParent()) << "the briefing is shown";
             return Opened{{}, briefing->view().get(), false};
         }},
        {"weapon-choice",
         [](ScreenLayoutTest& t) {
             // The no-soft-currency groups choose the weapon on a screen of its own.
             ABTestManagerSniper::sharedABTestManager().setTestForTestKey(kABTest_NoSoftCurrencyMode, 1);
             WorldViewController& map = t.showMap();
             map.goWeapons();
             t.settle();
             auto choice = WeaponsViewController2::sharedWeaponsViewController2();
             EXPECT_TRUE(choice->isOnTopOfParent()) << "the weapon choice is shown";
             return Opened{{}, choice->view().get()};
         }},
        {"briefing-retry",
         [](ScreenLayoutTest& t) {
             // Chapter 1's first mission under way, then RETRY on its pause screen: the briefing over
             // the mission, whose hint was up.
             t.startFromBriefing();
             t.tap(*t.game->bt_pause());
             t.settle();
             PauseViewController2::sharedPauseViewController2().retry();
             auto briefing = MissionViewController::sharedMissionViewController();
             EXPECT_TRUE(t.refreshUntil([&] { return briefing->isOnTopOfParent(); })) << "the briefing is shown again";
             t.settle();
             return Opened{{}, briefing->view().get(), false};
         }},
        {"pause",
         [](ScreenLayoutTest& t) {
             t.startFromBriefing();
             t.tap(*t.game->bt_pause());
             t.settle();
             EXPECT_TRUE(PauseViewController2::sharedPauseViewController2().isOnTopOfParent()) << "the pause screen is shown";
             return Opened{{}, PauseViewController2::sharedPauseViewController2().view().get(), false};
         }},
        {"alert-lose-progress",
         [](ScreenLayoutTest& t) {
             t.startFromBriefing();
             t.tap(*t.game->bt_pause());
             t.settle();
             PauseViewController2::sharedPauseViewController2().goMenuFailed();
             t.settle();
             EXPECT_NE(AlertView::visibleAlert(), nullptr);
             return Opened{{}, AlertView::visibleAlert()};
         }},
        {"lobby",
         [](ScreenLayoutTest& t) {
             t.showLobby();
             // Looked at once its three opponents are offered (players of the room, else bots).
             EXPECT_TRUE(t.refreshUntil([&] {
                 for (int n = 1; n <= 3; ++n)
                     if (t.lobby->slotView(n)->isHidden() || t.lobby->slotView(n)->alpha() < 1) return false;
                 return true;
             })) << "three opponents are offered";
             t.settle();
             return Opened{{}, t.lobby->view().get()};
         }},
        {"lobby-help",
         [](ScreenLayoutTest& t) {
             t.showLobby();
             t.lobby->goInfo(nullptr);
             t.settle();
             return Opened{{}, t.lobby->vi_info.get()};
         }},
        {"ranking",
         [](ScreenLayoutTest& t) {
             t.showLobby();
             t.lobby->goRanking(nullptr);
             t.settle();
             EXPECT_TRUE(t.ranking->view()->superview()) << "the ranking is laid over the lobby";
             return Opened{{}, t.ranking->view().get()};
         }},
        {"find-match",
         [](ScreenLayoutTest& t) {
             t.showLobby();
             t.lobby->goFindMatch();
             t.settle();
             EXPECT_EQ(t.lobby->presentedViewController(), t.findMatch.get()) << "the find-match screen is shown";
             // Each status the line shows on the way fits it (between the two columns of statistics).
             const Label& status = *t.findMatch->labelOperationInfo;
             for (const char* text : {"Logging into Game Center...", "Checking online players...", "Searching match...",
                                      "Completing matchmaking..."}) {
                 const auto laid = TextLayout::layout(text, status.font().withSize(status.effectiveFontSize()),
                                                      status.bounds().size.width, status.numberOfLines(),
                                                      LineBreakMode::Clip, status.bounds().size.height + 1);
                 EXPECT_FALSE(laid.truncated) << "\"" << text << "\" fits the status line";
             }
             return Opened{{}, t.findMatch->view().get()};
         }},
        {"duel-result",
         [](ScreenLayoutTest& t) {
             // A new player's first search finds the training bot; he resigns from the pause screen and
             // the result settles his trophies with the ranking server.
             t.showLobby();
             t.lobby->goFindMatch();
             EXPECT_TRUE(t.refreshUntil([&] { return t.inDuel(); })) << "the duel with the bot started";
             t.refresh(60);
             t.game->goPause();
             t.settle();
             PauseViewController2::sharedPauseViewController2().resign();
             AlertView* sure = AlertView::visibleAlert();
             EXPECT_TRUE(sure && sure->clickButtonWithTitle("Yes, resign")) << "the resignation is confirmed";
             EXPECT_TRUE(t.refreshUntil([&] { return t.result().isDuelFormShown(); })) << "the duel's result is shown";
             EXPECT_TRUE(RunLoop::main().runUntil([&] { return t.servers->ranking.count("PUT /api/v1/players/") > 0; }, 20))
                 << "the trophies are settled with the ranking server";
             t.settle();
             t.settle();
             return Opened{{}, t.result().view().get(), false};
         }},
        {"friends",
         [](ScreenLayoutTest& t) {
             t.showFriends();
             return Opened{{}, t.friends->view().get()};
         }},
        {"chat",
         [](ScreenLayoutTest& t) {
             // Their conversation so far, kept on the device.
             LarkChatDatabase& store = LarkChatDatabase::sharedInstance();
             store.insertMessageSenderReceiverStatusCreatedAtRead("good duel! rematch tomorrow at the docks?", "7002",
                                                                  t.me, "received", 1.7e9, true);
             store.insertMessageSenderReceiverStatusCreatedAtRead("sure, bring the long rifle", t.me, "7002", "sent",
                                                                  1.7e9 + 60, true);
             t.showFriends();
             t.window->layoutIfNeeded();  // the list lays out its rows
             const View* row = findOutlet(*t.window, "contactRow");
             EXPECT_NE(row, nullptr) << "the friend's row is listed";
             if (!row) return Opened{};
             t.tap(*row);
             t.settle();
             std::function<const View*(const View&)> chatView = [&](const View& v) -> const View* {
                 if (!v.isHidden() && dynamic_cast<ChatViewController*>(v.viewController())) return &v;
                 for (const auto& sub : v.subviews())
                     if (const View* found = chatView(*sub)) return found;
                 return nullptr;
             };
             const View* chat = chatView(*t.window);
             EXPECT_NE(chat, nullptr) << "the chat with the friend is shown";
             return Opened{{}, chat};
         }},
        {"chapter-complete",
         [](ScreenLayoutTest& t) {
             // Chapter 1's last mission won in the groups without coins: the panel names the next chapter.
             ABTestManagerSniper::sharedABTestManager().setTestForTestKey(kABTest_NoSoftCurrencyMode, 1);
             t.playChapter(1);
             LevelManager::sharedLevelManager().setLevel(5);
             LevelManager::sharedLevelManager().curLevel()->myResult = 1;
             GameLogic::fimDaFase(1);
             t.settle();
             t.result().next(nullptr);
             EXPECT_TRUE(t.refreshUntil([&] { return !t.result().vi_chapterComplete->isHidden(); }))
                 << "the chapter-complete panel is shown";
             t.refresh(150);  // its chain of appearances has run
             EXPECT_FALSE(t.result().lb_nextChapter->isHidden()) << "the panel names the next chapter";
             // The lines of the other chapters fit the same label.
             const Label& line = *t.result().lb_nextChapter;
             for (int n = 1; n <= 18; ++n) {
                 const std::string text = FimDaFaseViewController::nextChapterLine(n);
                 const auto laid = TextLayout::layout(text, line.font().withSize(line.effectiveFontSize()),
                                                      line.bounds().size.width, 0, LineBreakMode::Clip,
                                                      line.bounds().size.height + 1);
                 EXPECT_FALSE(laid.truncated) << "\"" << text << "\" fits the chapter-complete panel";
             }
             return Opened{{}, t.result().view().get(), false};
         }},
        {"result-win",
         [](ScreenLayoutTest& t) {
             t.endMission(1);
             return Opened{{}, t.result().view().get(), false};
         }},
        {"result-lose",
         [](ScreenLayoutTest& t) {
             t.endMission(8);
             return Opened{{}, t.result().view().get(), false};
         }},
        {"result-offer",
         [](ScreenLayoutTest& t) {
             // The seventh mission played is lost: the result offers a weapon.
             t.record().setLevelsPlayed(6);
             t.endMission(8);
             EXPECT_FALSE(t.result().vi_weaponOffer->isHidden()) << "the weapon offer is shown";
             return Opened{{}, t.result().view().get(), false};
         }},
        {"result-survival",
         [](ScreenLayoutTest& t) {
             t.playChapter(1);
             t.record().setInfinity_maxScore(900);
             auto level = std::make_shared<SurvivalEnd>();
             level->setScore(100000);
             level->setMaxStreak(12);
             LevelManager::sharedLevelManager().setCurLevel(level);
             level->myResult = 1;
             GameLogic::fimDaFase(1);
             // The panel fades its statistics and score in over 2 s: looked at once they all show.
             t.refresh(180);
             EXPECT_FALSE(t.result().vi_infinity->isHidden()) << "the survival panel is the one shown";
             EXPECT_EQ(t.result().lb_infinity_score->alpha(), 1) << "the score has faded in";
             return Opened{{}, t.result().view().get(), false};
         }},
    };
    auto it = openers.find(screen);
    if (it == openers.end()) {
        ADD_FAILURE() << "screens.txt names \"" << screen << "\", which no opener here knows";
        return {};
    }
    return it->second(*this);
}

TEST_P(ScreenLayoutTest, LooksFinished) {
    const std::string where = GetParam().screen + " (" + GetParam().form + ")";
    Opened opened = open(GetParam().screen);
    check.look(where, *window, opened.inView, opened.popUp, opened.opaquePanels);
    if (opened.scrollArea) check.lookAtScrollArea(where, *window, *opened.scrollArea, opened.resting);
    check.finish(where);
    shoot(*window, std::filesystem::path(QM_SCREENS_DIR) / (GetParam().screen + "-" + GetParam().form + ".png"));
    std::vector<test::LayoutFinding> faults = check.unallowed(test::readAllowances(layoutFile("allowances.txt")));
    std::string list;
    for (const auto& f : faults) list += "  " + f.describe() + "\n";
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults:\n" << list;
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenLayoutTest, ::testing::ValuesIn(listedScreens()),
                         [](const ::testing::TestParamInfo<ScreenForm>& info) {
                             std::string name = info.param.screen + "_" + info.param.form;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

}  // namespace
}  // namespace qm
