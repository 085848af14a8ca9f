#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/RunLoop.h"
#include "game/multiplayer/DelegateMultiplayerViewController.h"
#include "game/multiplayer/DuelEnergy.h"
#include "game/multiplayer/FriendMatchMaker.h"
#include "game/screens/social/MultiplayerContactListViewController.h"
#include "game/shop/ShopPopUpDelegate.h"
#include "ui/ViewController.h"

namespace qm {

class ActivityIndicatorView;
class BRMFacebookDialogHelper;
class Button;
class DelegateMultiplayerMatch;
class GestureRecognizer;
class ImageView;
class Label;
class LarkChatManager;
class MultiplayerRankingViewController;
class RemoteImageView;
class View;

// The play-with-friends screen: the player's social name, picture and trophies,
// his balances and energy, and the friend list, from which he challenges an
// online friend. A friend's challenge shows as an overlay to accept or decline;
// once both agree the duel is searched in the challenge token's player group and
// starts 4 s after the friend connects. One instance for the run, kept by the
// application delegate and presented by the lobby's friends button.
class MultiplayerFacebookViewController : public ViewController,
                                          public DelegateMultiplayerViewController,
                                          public FriendMatchMakerParent,
                                          public MultiplayerContactListParent,
                                          public ShopPopUpDelegate {
public:
    // Handshake states, shared with the lobby's.
    static constexpr int MatchStateChallenged = 0;
    static constexpr int MatchStateIdle = 1;
    static constexpr int MatchStateStarting = 2;
    static constexpr int MatchStateWaitingAnswer = 3;
    static constexpr int kMaxEnergy = DuelEnergy::kMax;
    static constexpr double kEnergyPeriod = DuelEnergy::kPeriod;
    static constexpr double kStartDelay = 4.0;
    static constexpr double kBackDisabledFor = 12.0;
    static constexpr double kConnectionErrorDelay = 3.0;

    // chat: the chat client the matchmaker and the list listen to; none: the shared one.
    explicit MultiplayerFacebookViewController(LarkChatManager* chat = nullptr);
    ~MultiplayerFacebookViewController() override;
    const LayoutBindings& layoutBindings() const override;
    bool pressBack() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    // What the match start needs of the application: the match listener that plays the duel
    // (the game screen) and what hands the duel to it with this screen as parent. Absent: logged.
    void setMatchDelegateProvider(std::function<std::shared_ptr<DelegateMultiplayerMatch>()> provider) {
        matchDelegate_ = std::move(provider);
    }
    void setStartDuelHook(std::function<void(ViewController* parent)> hook) { startDuel_ = std::move(hook); }
    // What the ranking button lays over this screen; absent, the press is logged.
    void setRankingScreen(std::function<std::shared_ptr<MultiplayerRankingViewController>()> provider) {
        rankingScreen_ = std::move(provider);
    }

    // MultiplayerContactListParent: what the friend list asks of this screen.
    FriendMatchMaker* friendMatchMaker() override { return friendMatchMaker_.get(); }
    bool isActive() const override { return active_; }
    void invitePlayer(const std::string& friendId) override;
    void handleMatchInvite(const std::string& senderId) override;
    void handleFinishPopulatingContacts() override;
    void checkLabelNoFriendsWereFound() override;
    // The first online friend of the list (the one whose challenge button is topmost); empty: none.
    std::string firstOnlineFriend();

    // FriendMatchMakerParent
    void startMatchWithFriendGamecenterIDWithToken(const std::string& friendId, uint32_t token) override;
    void handleMatchCancel(const std::string& senderId) override;
    void handleMatchReject() override;
    void cancelChallenge() override;

    // DelegateMultiplayerViewController
    void connectionSuccess() override {}
    void connectionError(const GameCenterError& error) override;
    void loginSuccessful() override;
    void matchStarted() override {}
    void playerConnected(const std::string& alias) override;

    // ShopPopUpDelegate
    void handleShopPopUpWasClosed() override { updateView(); }

    // Actions.
    void goBack(View* sender = nullptr);
    void goRanking(View* sender = nullptr);
    void inviteFriends(View* sender = nullptr);
    void moreCoins(View* sender = nullptr);
    void goMultiplayerShopPopUp(View* sender = nullptr);
    void challengeAccept(View* sender = nullptr);
    void challengeDecline(View* sender = nullptr);
    void cancelChallengeButton(View* = nullptr) { cancelChallenge(); }
    void goBackMatchStarting(View* sender = nullptr);
    // A swipe over the friend list: the row under it shows or hides its delete button (only
    // for a friend the player added).
    void didSwipe(GestureRecognizer& recognizer);

    void updateView();
    void giveEnergy();
    void setTimerEnergy();
    void loadPlayerData();
    void loadPlayerPicture();
    void updateContactList();
    void tryLogin();
    void startGame();
    std::string getAnalyticsTimeElapsed() const;
    void handleMatchConnectionError();
    void timeoutButtonBackEnable();

    // Analytics buckets: the time since the match-starting overlay opened, and the
    // number of invited friends from the invite dialog's result text.
    static std::string timeElapsedBucket(double seconds);
    static std::string invitedFriendsBucket(const std::string& result);

    // The chat session is ending with the application: the matchmaker and the list, which
    // listen to it, go first (nothing else of the screen runs after this).
    void releaseChatListeners();

    int matchState() const { return matchState_; }
    const std::string& matchGamecenterFriendID() const { return matchGamecenterFriendID_; }
    const std::string& matchFacebookFriendID() const { return matchFacebookFriendID_; }
    const std::shared_ptr<MultiplayerContactListViewController>& contactList() const { return contactList_; }
    bool isEnergyTimerRunning() const { return timerEnergy_ != 0; }
    bool isStartScheduled() const { return startGameTimer_ != 0; }
    // The challenge and waiting overlays shown (script keys answer the one on screen).
    bool isShowingChallenge() const;
    bool isShowingWaiting() const;
    bool isShowingMatchStarting() const;

    // Outlets.
    std::shared_ptr<Button> buttonBack, buttonBackMatchStarting, buttonRanking, buttonInviteFriends;
    std::shared_ptr<Button> buttonChallengeAccept, buttonChallengeDecline, buttonCancelChallenge;
    std::array<std::shared_ptr<ImageView>, kMaxEnergy> energyIcons;  // energia1 ... energia10
    std::shared_ptr<RemoteImageView> imageViewChallenge, imageViewMatchStarting, imageViewWaitingChallengedFriendAnswer;
    std::shared_ptr<ImageView> imageViewPlayerTrophy, playerFacebookPicture;
    std::shared_ptr<Label> labelChallenge, labelMatchStarting, labelNoFriendsWereFound, labelPlayerName,
        labelPlayerTrophies, labelWaitingChallengedFriendAnswer;
    std::shared_ptr<Label> labelEnergyTime, labelMoreIn, labelNoInternetConnection;
    std::shared_ptr<Label> lb_multiplayer_money, lb_diamonds;
    std::shared_ptr<View> _contactListContainer;
    std::shared_ptr<View> viewChallenge, viewMatchStarting, viewWaitingChallengedFriendAnswer;
    std::shared_ptr<ActivityIndicatorView> activityIndicatorView;

private:
    void cover(const std::shared_ptr<View>& overlay);
    void placeSpinner();
    void cancelTimer(TimerId& timer);
    std::string friendName(const std::string& friendId);
    std::string friendPicture(const std::string& friendId);
    void resetFriendCell(const std::string& friendId);
    void lookUpFacebookFriendId(const std::string& friendId);

    LarkChatManager* chat_;
    std::unique_ptr<FriendMatchMaker> friendMatchMaker_;
    std::shared_ptr<BRMFacebookDialogHelper> facebookDialogHelper_;
    std::shared_ptr<MultiplayerContactListViewController> contactList_;
    std::function<std::shared_ptr<DelegateMultiplayerMatch>()> matchDelegate_;
    std::function<void(ViewController*)> startDuel_;
    std::function<std::shared_ptr<MultiplayerRankingViewController>()> rankingScreen_;
    std::string matchFacebookFriendID_, matchGamecenterFriendID_;
    std::string playerFacebookID_, playerFacebookName_;
    double timeWhenPlayerCanStartMatch_ = 0;
    bool active_ = false;
    int matchState_ = MatchStateIdle;
    // Bumped by every match start: the ranking client's answers for an older one are dropped.
    uint64_t handshake_ = 0;
    TimerId timerEnergy_ = 0, startGameTimer_ = 0, backEnableTimer_ = 0, connectionErrorTimer_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace qm
