#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/RunLoop.h"
#include "game/multiplayer/DelegateMultiplayerViewController.h"
#include "game/multiplayer/DuelEnergy.h"
#include "game/multiplayer/FriendMatchMaker.h"
#include "ui/AlertViewDelegate.h"
#include "ui/ViewController.h"

namespace qm {

class Button;
class ConfigController;
class DelegateMultiplayerMatch;
class LarkChatManager;
struct Notification;
class ImageView;
class Label;
class MultiplayerRankingViewController;
class View;

// One offered opponent: an entry of the lobby's pool (A easier, B similar, C harder) or one of
// the three shown slots. A bot has no identifiers; an entry is empty while it is a bot without a
// name. The last two flags mean something for the shown slots only.
struct LobbyOpponent {
    std::string name;    // the player's alias, or a bot's nickname
    std::string gcID;    // match-layer identifier with its "G:" prefix; empty for a bot
    std::string fbID;    // social-network identifier from the ranking record; empty for a bot
    int32_t dif = 0;     // 0 easier, 1 similar, 2 harder
    int32_t trophy = 0;  // trophies shown
    bool isBot = true;
    bool isStillOnline = true;     // still idle in the room (a bot always is)
    bool isBeingSearched = false;  // a replacement for the slot is being looked for
    bool isEmpty() const { return isBot && name.empty(); }
};

// The two-player lobby: the player's card (alias, kills, wins, trophies, bucks
// and diamonds), the nine gear items with their seven statistics and the one
// upgrade that may be building on the network-corrected clock, the energy row
// with its regeneration and refill, and the way to the find-match screen. One
// instance for the run, kept by the application delegate.
class ProfileViewController : public ViewController,
                              public DelegateMultiplayerViewController,
                              public AlertViewDelegate,
                              public FriendMatchMakerParent {
public:
    static constexpr int kItemCount = 9;
    static constexpr int kMaxItemLevel = 31;
    static constexpr int kMaxEnergy = DuelEnergy::kMax;
    static constexpr double kEnergyPeriod = DuelEnergy::kPeriod;
    static constexpr int kRefillPrice = 25;

    ProfileViewController();
    ~ProfileViewController() override;
    const LayoutBindings& layoutBindings() const override;
    bool pressBack() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void handleApplicationWillEnterForeground();

    // The configuration client whose checks the lobby's actions pass (the title's).
    void setConfigController(std::shared_ptr<ConfigController> config) { configController_ = std::move(config); }
    // What the find-match button presents (asked at the press) and whether it will meet the
    // tutorial bot; absent, the press is logged.
    using ScreenProvider = std::function<std::shared_ptr<ViewController>()>;
    void setFindMatchScreen(ScreenProvider provider, std::function<bool()> tutorialAvailable = nullptr) {
        findMatchScreen_ = std::move(provider);
        tutorialAvailable_ = std::move(tutorialAvailable);
    }
    // What the ranking button lays over the lobby (asked at the press); absent, the press is logged.
    void setRankingScreen(std::function<std::shared_ptr<MultiplayerRankingViewController>()> provider) {
        rankingScreen_ = std::move(provider);
    }
    // What the friends button presents; absent, the press is logged.
    void setFriendsScreen(std::shared_ptr<ViewController> screen) { friendsScreen_ = std::move(screen); }
    void goFacebookViewController();

    // Match layer.
    void connectionSuccess() override {}
    void connectionError(const GameCenterError& error) override;
    void loginSuccessful() override;
    void matchStarted() override;
    void playerConnected(const std::string& alias) override;
    void timeoutButtonBackEnable();
    // The match-starting overlay's back button.
    void leaveMatchStarting(View* sender = nullptr);

    // Refresh and navigation.
    void updateView();
    void handlePlayerTrophies(int trophies);
    void goBack(View* sender = nullptr);
    void goFindMatch(View* sender = nullptr);
    void goFacebook(View* sender = nullptr);
    void goRanking(View* sender = nullptr);
    void goMultiplayerShopPopUp(View* sender = nullptr);
    void goInfo(View* sender = nullptr);
    void closeInfo(View* sender = nullptr);
    void clickedOut(View* sender = nullptr);
    void showDetails();
    void showPlayers();
    bool checkIfShouldProceed();
    void notEnoughCoins();
    void closeNotEnoughCoinsView();
    void notEnoughDiamonds();
    void closeNotEnoughDiamonds();
    void notEnoughEnergy();
    void closeNotEnoughEnergy();
    void notEnoughCoinsCloseButton(View* sender = nullptr);
    void notEnoughDiamondsCloseButton(View* sender = nullptr);
    void notEnoughEnergyCloseButton(View* sender = nullptr);
    void handleShopPopUpWasClosed();
    bool isActive() const { return active_; }
    bool tappedAnyMatchButton() const { return tappedAnyMatchButton_; }

    // Gear.
    void selectItem(int item);  // 1 to 9
    void selectItem1() { selectItem(1); }
    void selectItem2() { selectItem(2); }
    void selectItem3() { selectItem(3); }
    void selectItem4() { selectItem(4); }
    void selectItem5() { selectItem(5); }
    void selectItem6() { selectItem(6); }
    void selectItem7() { selectItem(7); }
    void selectItem8() { selectItem(8); }
    void selectItem9() { selectItem(9); }
    void unselectButtons();
    int selectedButton() const { return selectedButton_; }
    void upgradeButtonClicked(View* sender = nullptr);
    void upgradeItem(int item);  // starts a build of item 1 to 9
    void popUpIsUpgradingOtherThing();
    void alertViewClickedButtonAtIndex(AlertView& alert, int buttonIndex) override;
    void setTimer();
    void updateTimeLeft();
    void updatePositionOfLabelTimeLeft();
    void finishNow(View* sender = nullptr);
    void finishNowNotButton();
    int finishDiamondPrice() const { return finishDiamondPrice_; }
    static std::string getStringWithTimeToUpgrade(int seconds);
    static std::string countdownText(double remaining);
    void hideFinishNow();
    void unhideFinishNow();
    void hideButtonUpgrade();
    void unhideButtonUpgrade();
    bool isUpgradeTimerRunning() const { return timerUpdate_ != 0; }

    // The seven statistics by the record's gear; index by Stat.
    enum Stat { Scope, Zoom, Movement, Armor, Firepower, Precision, Toughness, StatCount };
    static int statValue(Stat stat);
    static int statMaximum(Stat stat);
    static int statStep(Stat stat);
    // A stored item level within 0 to 31 (logged when it was not); item 1 to 9.
    static int itemLevel(int item);
    static const char* itemName(int item);

    // Energy.
    void giveEnergy();
    void setTimerEnergy();
    void fillEnergy(View* sender = nullptr);
    static int refillPrice();
    bool isEnergyTimerRunning() const { return timerEnergy_ != 0; }


    // ---- challenges ---------------------------------------------------------------------
    // The challenge under way; a bot challenge leaves it alone.
    enum MatchState : int32_t {
        MatchStateChallenged = 0,    // another player's challenge is shown or was accepted
        MatchStateIdle = 1,          // no challenge under way
        MatchStateStarting = 2,      // agreed with a real player; the match is being set up
        MatchStateWaitingAnswer = 3  // own challenge sent, waiting for the answer
    };
    static constexpr double kAnswerTimeout = 30.0;
    static constexpr double kBackAfterDecline = 3.0;
    static constexpr double kBarWidth = 91.0;
    static constexpr double kStatAnimation = 0.7;
    int32_t matchState() const { return matchState_; }
    std::string matchGamecenterFriendID;  // chat identifier of the other player of the challenge
    std::string opponentAlias, opponentGCid, opponentFBid;
    int32_t opponentTrophy = 0, opponentDif = 0;
    std::string botAlias, botGCid, botFBid;
    int32_t botTrophy = -1, botDif = -1;
    // The lobby's matchmaker (made with the view, on the shared chat session unless one was given).
    FriendMatchMaker* friendMatchMaker() const { return friendMatchMaker_.get(); }
    // Tests: the chat client the matchmaker speaks through (made again on it).
    void setChatManager(LarkChatManager* chat);

    // What a started duel asks of the game screen, which lives above the screens.
    struct LobbyDuel {
        bool withBot = false;
        std::string botAlias;
        int32_t botLevel = 0;
        int32_t botTrophies = 0;
    };
    void setDuelStarter(std::function<void(const LobbyDuel&, ViewController* parent)> starter) {
        duelStarter_ = std::move(starter);
    }
    // The match listener an agreed challenge gives the match layer (the game screen).
    void setMatchListenerProvider(std::function<std::shared_ptr<DelegateMultiplayerMatch>()> provider) {
        matchListener_ = std::move(provider);
    }

    void inviteRealPlayer();
    void timeoutInviteRealPlayer();
    void invitePlayerBot();
    void handleAcceptedBot();
    void startMatchWithBot();
    void resetBot();
    void deactivate();
    void receivedMatchInvite(const Notification& note);
    void receivedMatchAccept(const Notification&) {}
    void receivedMatchCancel(const Notification&) {}
    void receivedMatchReject(const Notification&) {}
    void handleMatchInvite(const std::string& creator);
    void challengeAccept(View* sender = nullptr);
    void challengeDecline(View* sender = nullptr);
    void startMatchWithFriendGamecenterIDWithToken(const std::string& chatId, uint32_t token) override;
    void handleMatchCancel(const std::string& inviterId) override;
    void handleMatchReject() override;
    void cancelChallenge() override;
    void goBackAfterRejection();
    void goBackMatchStarting(View* sender = nullptr);
    void handleMatchConnectionError();
    void startGame();
    void updatePlayersStats();
    void viewDidDisappear(bool animated) override;
    bool isWaitingForBot() const { return acceptedBotTimer_ != 0 || startBotTimer_ != 0; }

    // Challenge panels.
    std::shared_ptr<View> viewChallenge, viewWaitingChallengedFriendAnswer;
    std::shared_ptr<ImageView> imageViewChallenge, imageViewInviteTrophy, imageViewWaitingChallengedFriendAnswer,
        imageViewMatchStartingFriend, imageViewMatchStartingPlayer;
    std::shared_ptr<Label> labelChallenge, labelInviteAlias, labelInviteTrophy, labelWaitingChallengedFriendAnswer;
    std::shared_ptr<Label> labelChallengePlayerAlias, labelChallengeFriendAlias, labelChallengePlayerTrophy,
        labelChallengeFriendTrophy;
    // The gear comparison by Stat (no scope row): labelChallengeZoomPointsPlayer, imageChallengeZoomRectFriend ...
    std::array<std::shared_ptr<Label>, StatCount> challengePointsPlayer, challengePointsFriend;
    std::array<std::shared_ptr<ImageView>, StatCount> challengeRectPlayer, challengeRectFriend;
    // The comparison's rows in the order they are animated.
    static constexpr std::array<Stat, 6> kComparisonOrder = {Firepower, Precision, Movement, Toughness, Armor, Zoom};
    // A value against its maximum as a bar width: 91 x (2 - x).
    static double comparisonBarWidth(int value, int maximum);
    // The opponent's value of a stat from the player's own levels, difficulty d and drawn r.
    static int opponentStatValue(Stat stat, int32_t d, int32_t r);

    // Outlets.
    std::shared_ptr<Button> buttonFacebook, buttonRanking, buttonFindMatch, buttonBack, buttonShop;
    std::array<std::shared_ptr<Label>, StatCount> statLabels;     // labelScopePoints ...
    std::array<std::shared_ptr<ImageView>, StatCount> statBars;   // imageScopeRect ...
    std::array<std::shared_ptr<Label>, StatCount> statHints;      // labelScopeAdd ...
    std::array<std::shared_ptr<ImageView>, StatCount> statPreviews;  // imageScopeAdd ...
    std::shared_ptr<ImageView> imageViewTrophy;
    std::shared_ptr<Label> labelPlayerAlias, labelPlayerKills, labelPlayerLabelKills, labelPlayerLabelWins,
        labelPlayerTrophies, labelPlayerWins;
    std::shared_ptr<View> viewNotEnoughCoins, viewNotEnoughDiamonds, viewNotEnoughEnergy, vi_info;
    std::shared_ptr<Label> lb_multiplayer_money, lb_diamonds;
    std::array<std::shared_ptr<Label>, kItemCount> currentLevelLabels;  // labelMoveSpeedCurrentLevel ... by item
    std::array<std::shared_ptr<Button>, kItemCount> itemButtons;        // buttonWeight ... by item
    std::shared_ptr<Label> labelUpgradingPart, labelUpgradingToLevel, labelTimeLeft, labelFinishDiamondPrice,
        labelUpgradingTo;
    std::shared_ptr<Label> labelEnergy;
    std::shared_ptr<Button> finishNowButton;
    std::shared_ptr<ImageView> finishNowDiamond;
    std::shared_ptr<Label> finishNowLabel;
    std::shared_ptr<Label> labelEnergyTime, labelMoreIn, labelNoInternetConnection;
    std::shared_ptr<View> viewFinishNow, viewDetails, viewPlayers;
    std::shared_ptr<View> viewMatchStarting;
    std::shared_ptr<Label> labelMatchStarting;
    std::shared_ptr<Button> buttonBackMatchStarting;
    std::shared_ptr<Label> labelFillEnergy, labelFillEnergyPrice, labelBucksPrice, labelTimeToUpgrade;
    std::array<std::shared_ptr<ImageView>, kMaxEnergy> energyIcons;  // energia1 ... energia10
    std::shared_ptr<Button> buttonUpgrade;
    std::shared_ptr<ImageView> imageUpgradeBuck;

    // Match starting: whether the opponent is a bot (it starts after a drawn delay).
    bool opponentIsBot = false;
    // What starts the duel once the opponent is connected (the challenge flow's; logged until then).
    void setStartGameHook(std::function<void()> hook) { startGameHook_ = std::move(hook); }
    // The chat room of the lobby and the three offered opponents.
    void connectToRoom();
    void leaveRoom();

    // The pool, one entry per difficulty, and the shown slots in screen order.
    LobbyOpponent playerA, playerB, playerC;
    LobbyOpponent player1, player2, player3;
    LobbyOpponent& poolEntry(int dif);  // 0 A, 1 B, 2 C (clamped)
    LobbyOpponent& slot(int n);         // 1 to 3 (clamped)
    bool isUpdatingPlayers = false;
    // How many challenges to people were sent since the last match began; kept by the
    // challenge flow.
    static int32_t rejectionsCounter;

    // Slot panels: viewPlayer1..3 with their alias and trophy labels and both play buttons.
    std::shared_ptr<View> viewPlayer1, viewPlayer2, viewPlayer3;
    std::shared_ptr<Label> labelPlayer1Alias, labelPlayer2Alias, labelPlayer3Alias;
    std::shared_ptr<Label> labelPlayer1Trophy, labelPlayer2Trophy, labelPlayer3Trophy;
    std::shared_ptr<Button> playAgainst1, playAgainst2, playAgainst3;
    std::shared_ptr<Button> playAgainst1back, playAgainst2back, playAgainst3back;
    // The same by slot number 1 to 3 (clamped).
    std::shared_ptr<View>& slotView(int n);
    std::shared_ptr<Label>& slotAliasLabel(int n);
    std::shared_ptr<Label>& slotTrophyLabel(int n);
    std::shared_ptr<Button>& slotButton(int n);      // playAgainstN
    std::shared_ptr<Button>& slotBackButton(int n);  // playAgainstNback

    // Difficulty of an opponent with t trophies against the player's own (0, 1 or 2), and the
    // trophies drawn for a new bot of difficulty d.
    static int32_t getDifficultyFromNumberOfTrophies(int32_t t);
    static int32_t randomTrophiesForDifficulty(int32_t d);
    // The room's occupants changed (the room's notification).
    void roomChangedUsers();
    // The list: rebuilt from the room and completed with bots, shuffled into the slots, shown.
    void updateListOfPlayers();
    void lookForRealPlayers();
    void lookForRealPlayersWithoutBots();
    void completeListOfPlayersWithBots();
    void createBotPlayerWithDifInPosition(int32_t dif, int position);  // position 1 A, 2 B, 3 C
    void randomizePlayers();
    void updatePlayersLabels();
    void hideListOfPlayers();
    void showListOfPlayers();
    // Keeping the shown opponents: a lost slot is looked for again, then a bot takes it after 3 s.
    void checkIfShouldReplaceOpponent();
    void choosePlayerWithDifToReplace(int32_t dif, int slot);
    bool checkIfShouldReplaceWithBot(int slot);  // true while the slot is still not online
    void createBotPlayerWithDifToReplace(int32_t dif, int slot);
    // The player's own trophies in the label, sized by the text's length.
    void setTextTrophies(int32_t trophies);

    // Pressing a slot's play button (either of its two) challenges that slot: the challenge flow's.
    void challengeSlot(int slot);
    void challengePlayer1() { challengeSlot(1); }
    void challengePlayer2() { challengeSlot(2); }
    void challengePlayer3() { challengeSlot(3); }
    // The challenge flow's notifications, observed from joining the room until leaving it.
    void observeChallengeNotifications(bool observe);

private:
    bool configurationReceived() const;
    bool configurationAllowsGoingOn();
    void networkAlert();
    void cover(const std::shared_ptr<View>& overlay);
    void cancelTimer(TimerId& timer);

    // Challenges.
    void layOver(const std::shared_ptr<View>& panel);
    void showMatchStartingPanel(bool emptyNames);
    void animateComparison(size_t row);
    void cancelChallengeTimers();
    std::unique_ptr<FriendMatchMaker> friendMatchMaker_;
    LarkChatManager* chat_ = nullptr;
    std::function<void(const LobbyDuel&, ViewController*)> duelStarter_;
    std::function<std::shared_ptr<DelegateMultiplayerMatch>()> matchListener_;
    bool observingChallenges_ = false;
    TimerId answerTimeoutTimer_ = 0;
    TimerId backAfterRejectionTimer_ = 0;
    TimerId acceptedBotTimer_ = 0;
    TimerId startBotTimer_ = 0;
    uint64_t comparisonGeneration_ = 0;  // a newer comparison stops the older one's chain
    uint64_t challengeGeneration_ = 0;   // ranking and player answers of an abandoned set-up are dropped
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

    std::shared_ptr<ConfigController> configController_;
    ScreenProvider findMatchScreen_;
    std::function<bool()> tutorialAvailable_;
    std::shared_ptr<ViewController> friendsScreen_;
    std::function<std::shared_ptr<MultiplayerRankingViewController>()> rankingScreen_;
    std::function<void()> startGameHook_;
    int selectedButton_ = 0;
    int finishDiamondPrice_ = 0;
    bool notEnoughCoinsPopUpIsOpen_ = false;
    bool active_ = false;
    bool tappedAnyMatchButton_ = false;
    int matchState_ = 1;
    TimerId timerUpdate_ = 0;
    TimerId timerEnergy_ = 0;
    TimerId connectionErrorTimer_ = 0;
    TimerId backEnableTimer_ = 0;
    TimerId startGameTimer_ = 0;
    TimerId connectToRoomTimer_ = 0;
    TimerId matchErrorTimer_ = 0;

    // The opponents' list.
    std::string botNickname(const LobbyOpponent& other1, const LobbyOpponent& other2) const;
    void fillEntry(LobbyOpponent& entry, int32_t dif, int32_t trophies, const std::string& alias,
                   const std::string& gcID, const std::string& fbID);
    void cancelOpponentTimers();
    void observeRoom(bool observe);
    using OccupantWanted = std::function<bool(ProfileViewController&, int32_t trophies)>;
    using OccupantTaken = std::function<void(ProfileViewController&, int32_t trophies, const std::string& alias,
                                             const std::string& gcID, const std::string& fbID)>;
    void requestOccupant(const std::string& chatId, OccupantWanted wanted, OccupantTaken take);
    std::vector<std::pair<std::string, bool>> freeOccupants() const;
    bool observingRoom_ = false;
    TimerId updatePlayersTimer_ = 0;
    TimerId completeWithBotsTimer_ = 0;
    std::array<std::array<TimerId, 3>, 3> replaceWithBotTimers_{};  // by difficulty, then slot - 1
    // Bumped at every join and leave: replies to searches begun before change nothing.
    uint64_t roomGeneration_ = 0;
};

}  // namespace qm
