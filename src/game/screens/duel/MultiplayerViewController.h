#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/RunLoop.h"
#include "core/Value.h"
#include "game/multiplayer/DelegateMultiplayerViewController.h"
#include "ui/ViewController.h"

namespace qm {

class ActivityIndicatorView;
class Button;
class ImageAsset;
class ImageView;
class Label;
class View;

// The find-match screen, between the lobby's find-match button and a random duel.
// It signs the player in, shows the player's card, searches an opponent of the
// player's trophy tier (or, in the tutorial duels, invents a bot), shows the
// opponent's card and hands the duel to the game screen. While it waits the
// player shoots ducks in the pond at the bottom. One long-lived instance, the
// application delegate's, and the match layer's screen listener while it shows.
class MultiplayerViewController : public ViewController, public DelegateMultiplayerViewController {
public:
    static constexpr double kStatusBlink = 0.4;
    static constexpr double kStartGameDelay = 1.0;
    static constexpr double kRetryAfterError = 2.0;
    static constexpr int kMaxDucks = 10;
    static constexpr double kShotStep = 0.1;

    MultiplayerViewController();
    ~MultiplayerViewController() override;
    const LayoutBindings& layoutBindings() const override;
    bool pressBack() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    bool touchesEnded(const std::vector<Touch>& touches) override;

    // The match layer's screen events.
    void connectionSuccess() override;
    void connectionError(const GameCenterError& error) override;
    void loginSuccessful() override;
    void matchStarted() override {}
    void playerConnected(const std::string& alias) override;

    void handleApplicationDidEnterBackground();
    void handleApplicationWillEnterForeground();
    void goBack(View* sender = nullptr);
    void deactivate();

    void authenticatePlayer();
    // The login rendezvous of the fade-in (1) and the sign-in (2); 0 restarts it.
    void handleGameCenterLoginState(int k);
    void setupPlayerData();
    void findMatch();
    void findMatchWithBot();
    void handleBotFound();
    void startGame();
    bool isTutorialAvailable() const;
    void updatePlayerStats();
    void showOpponentStatsWithFirepowerPrecisionAgilityResistanceArmorZoom(int firepower, int precision, int agility,
                                                                          int resistance, int armor, int zoom);
    void setupFriendWithAliasAndTrophies(const std::string& alias, int trophies);
    void doAnimationGameCenterFindingMatchStart();
    void doAnimationGameCenterConnectionError();
    void doAnimationGameCenterReceivingFriendData();
    void doAnimationGameCenterPlayerDataLoaded();
    void doAnimationPlayerTrophies();
    std::string getAnalyticsTimeElapsed() const;
    void handleMatchAnalytics();

    // The tier for these trophies: the index of the first tier value above them, the list's length when none is.
    static int tierForTrophies(double trophies, const Value::Array& tiers);
    // The wait before the next search after one more failed look-up (and the count it leaves).
    static double retryDelayAfterFailure(float& failures);
    static void resetProcessState();  // tests: rendezvous and failure count
    static int loginState();
    static float failedLookups();

    // The waiting pond.
    void setupMinigame();
    void cleanUpMinigame();
    void startAnimation();
    void stopAnimation();
    void run();
    void generateDucks();
    void doAnimationDuck(const std::shared_ptr<ImageView>& duck);
    void doAnimationDuckShoot(const std::shared_ptr<ImageView>& duck);
    void shootDuck(const std::shared_ptr<ImageView>& duck);
    bool isDuckDown(const ImageView& duck) const;
    void doAnimationShoot();
    void updateScoreDucks();
    // A tap at this point of the screen (the scope's centre in a real tap).
    void shootAt(Point screenPoint);

    bool active() const { return active_; }
    bool canShoot() const { return canShoot_; }
    bool minigameActive() const { return minigameActive_; }
    int scoreDucks() const { return scoreDucks_; }
    int tier() const { return tier_; }
    bool hasFoundMatch() const { return hasFoundMatch_; }
    const std::optional<std::string>& botAlias() const { return botAlias_; }
    size_t duckCount() const;
    bool isSearchScheduled() const { return RunLoop::main().isScheduled(findMatchTimer_); }
    bool isStartGameScheduled() const { return RunLoop::main().isScheduled(startGameTimer_); }
    // The bot's last invented trophies and levels (for the card and tests).
    int botTrophies() const { return botTrophies_; }
    const std::vector<int>& botLevels() const { return botLevels_; }
    void setTimeWhenPlayerEntered(double t) { timeWhenPlayerEntered_ = t; }

    std::shared_ptr<ActivityIndicatorView> activityIndicatorView;
    std::shared_ptr<Button> buttonBack;
    std::shared_ptr<Label> labelOperationInfo;
    std::shared_ptr<ImageView> imageViewPlayerPhoto, imageViewPlayerTrophy, imageViewFriendPhoto, imageViewFriendTrophy;
    std::shared_ptr<Label> labelPlayerAlias, labelPlayerTrophies, labelFriendAlias, labelFriendTrophies;
    std::shared_ptr<Label> labelPlayerFirepower, labelPlayerPrecision, labelPlayerAgility, labelPlayerResistance,
        labelPlayerArmor, labelPlayerZoom;
    std::shared_ptr<View> opponentStats;
    std::shared_ptr<Label> labelOpponentFirepower, labelOpponentPrecision, labelOpponentAgility,
        labelOpponentResistance, labelOpponentArmor, labelOpponentZoom;
    std::shared_ptr<View> viewDucks;
    std::shared_ptr<ImageView> imageViewAim, imageViewWater1, imageViewWater2, imageViewWater3, imageViewWater4;
    std::shared_ptr<Label> labelScoreDucks;

private:
    void proceedAfterLogin();
    void scheduleFindMatch(double delay);
    void blinkStatus(const std::string& text, float times, int phase);
    void stopStatusBlinking(const std::string& text);
    void bobDuck(const std::shared_ptr<ImageView>& duck, double d, bool down);
    void afterDuckStep(const std::shared_ptr<ImageView>& duck, bool finished, double d, bool nextDown);
    void lineUpCard(ImageView& photo, Label& alias, ImageView* trophy, Label* trophies);
    std::weak_ptr<MultiplayerViewController> weakSelf();

    bool active_ = false;
    bool hasFoundMatch_ = false;
    std::optional<std::string> botAlias_;
    int tier_ = 0;
    double timeWhenPlayerEntered_ = 0;
    TimerId findMatchTimer_ = 0, findMatchWithBotTimer_ = 0, handleBotFoundTimer_ = 0, startGameTimer_ = 0;
    int statusGeneration_ = 0;
    int botTrophies_ = 0;
    std::vector<int> botLevels_;

    std::shared_ptr<ImageAsset> imageDuckDown_;
    int scoreDucks_ = 0;
    bool canShoot_ = true;
    bool minigameActive_ = false;
    TimerId timer_ = 0;
    std::optional<double> lastDate_;
    double startTime_ = 0;
};

}  // namespace qm
