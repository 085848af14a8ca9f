/*
 * Runs the duel lobby: it shows the player's record and gear, sells and times gear upgrades,
 * refills energy, and leads on to the match, friends, ranking and shop screens. Nearly all lasting
 * state lives in the shared records; methods change it there, save, and call updateView, which
 * redraws the screen from it. Upgrades and energy are driven by one-second timers that start when
 * the view appears and stop when it goes. Entering the room of opponents waits for the player's
 * trophies, because opponents are graded against them, and leaving the screen gives up both the
 * room and the match layer's attention. Timers hold a bare pointer to the controller, while
 * answers from services hold a weak one, so the first must be cancelled and the second checked.
 */
#include "game/screens/duel/ProfileViewController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/Clock.h"
#include "core/Format.h"
#include "core/Log.h"
#include "core/NotificationCenter.h"
#include "game/config/ABTestManagerSniper.h"
#include "game/multiplayer/MultiplayerRatingManager.h"
#include "game/multiplayer/SingletonGameCenter.h"
#include "game/records/RecordsManager.h"
#include "game/screens/duel/EnergyRow.h"
#include "game/screens/duel/MultiplayerRankingViewController.h"
#include "game/screens/shop/ShopPopUpViewController.h"
#include "game/services/ConfigController.h"
#include "game/shop/ConvertToGems.h"
#include "game/shop/ShopManager.h"
#include "game/shop/WeaponUpgradeParameters.h"
#include "game/support/LocalNotificationManager.h"
#include "game/support/RandomHelper.h"
#include "game/support/SoundManager.h"
#include "game/support/Utils.h"
#include "libs/analytics/GameAnalytics.h"
#include "libs/chat/LarkChatManager.h"
#include "platform/GameCenter.h"
#include "platform/Platform.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/LayoutBindings.h"
#include "ui/ViewAnimation.h"

namespace qm {

// Shared by all lobbies of the process, so it outlives a single visit. From 2 on,
// updateListOfPlayers offers bots only; a match that starts puts it back to 0.
int32_t ProfileViewController::rejectionsCounter = 0;

namespace {

using W = WeaponUpgradeParameters;

std::string format(const char* pattern, int value) { return formatString(pattern, value); }

// The device's clock corrected by the network offset. Upgrade finish times are stored on this
// clock, so they must be compared with it and not with the device's own. The offset counts only
// once getNtpOffset_retrieved says so.
double networkNow() { return Clock::shared().now() + W::getNtpOffset(); }

RecordsManager& record() { return RecordsManager::sharedRecordsManager(); }

// One row for each piece of gear. The member pointers let a single routine read and raise the
// level of whichever item is chosen, with no switch over nine record fields.
struct Item {
    const char* name;
    const char* notificationId;
    int (RecordsManager::*level)() const;
    void (RecordsManager::*setLevel)(int);
    // The duel attribute a finished build raises.
    int (RecordsManager::*attribute)() const;
    void (RecordsManager::*setAttribute)(int);
    // The statistic whose hint and preview bar light up while this item is selected.
    int stat;  // -1: none
};

const std::array<Item, ProfileViewController::kItemCount>& items() {
    using R = RecordsManager;
    using P = ProfileViewController;
    // Row order is the item number less one, and the button and level label arrays rely on the
    // same order. Some items share a duel attribute: Weight and Boot both raise level_movingSpeed,
    // Scope and Glasses level_targetArea, Vest and Helmet level_roupa. Boot has no statistic of
    // its own, since Movement is computed from item 1 alone.
    static const std::array<Item, P::kItemCount> table = {{
        {"Weight", "item1", &R::level_item1, &R::setLevel_item1, &R::level_movingSpeed, &R::setLevel_movingSpeed, P::Movement},
        {"Zoom", "item2", &R::level_item2, &R::setLevel_item2, &R::level_zoom, &R::setLevel_zoom, P::Zoom},
        {"Scope", "item3", &R::level_item3, &R::setLevel_item3, &R::level_targetArea, &R::setLevel_targetArea, P::Precision},
        {"Vest", "item4", &R::level_item4, &R::setLevel_item4, &R::level_roupa, &R::setLevel_roupa, P::Armor},
        {"Boot", "item5", &R::level_item5, &R::setLevel_item5, &R::level_movingSpeed, &R::setLevel_movingSpeed, -1},
        {"Glasses", "item6", &R::level_item6, &R::setLevel_item6, &R::level_targetArea, &R::setLevel_targetArea, P::Precision},
        {"Helmet", "item7", &R::level_item7, &R::setLevel_item7, &R::level_roupa, &R::setLevel_roupa, P::Armor},
        {"Bullets", "item8", &R::level_item8, &R::setLevel_item8, &R::level_power, &R::setLevel_power, P::Firepower},
        {"Health", "item9", &R::level_item9, &R::setLevel_item9, &R::level_protection, &R::setLevel_protection, P::Toughness},
    }};
    return table;
}

// Items are numbered from 1, the table from 0. A number out of range gives the nearest row instead
// of reading past the table.
const Item& item(int n) { return items()[size_t(std::clamp(n, 1, ProfileViewController::kItemCount) - 1)]; }

// The item under construction; a stored part outside 1 to 9 counts as the nearest (logged).
int upgradingPart() {
    const int part = record().upgrading_part();
    if (part < 1 || part > ProfileViewController::kItemCount)
        Log::once("lobby.part", LogLevel::Warning, "Lobby: the stored upgrading part %d is not an item; using %d", part,
                  std::clamp(part, 1, ProfileViewController::kItemCount));
    // The stored value itself is not corrected; each reader gets the clamped one, so indexing with
    // part - 1 stays inside the arrays.
    return std::clamp(part, 1, ProfileViewController::kItemCount);
}

bool isBuilding() { return record().is_upgrading_weapon_multiplayer(); }

// The stored energy within 0 to 10 (logged when it was not).
int energy() {
    const int value = record().energy();
    if (value < 0 || value > ProfileViewController::kMaxEnergy) {
        Log::once("lobby.energy", LogLevel::Warning, "Lobby: the stored energy %d is out of range", value);
        return std::clamp(value, 0, ProfileViewController::kMaxEnergy);
    }
    return value;
}

// A level's share of the maximum, cut down to a whole number. Zoom at its lowest: 1 × 1/32 × 600 =
// 18.75, shown as 18. The factors used, 1/32 and 1/64, are exact in binary, so no rounding creeps
// in before the cut.
int statTerm(int levels, float factor, int maximum) {
    const float product = float(levels) * factor;
    return int(double(product) * maximum);
}

// Indexed by Stat, as are the two tables that follow. The numbers repeat the maxima passed to
// statTerm in statValue, so a change has to be made in both places.
constexpr std::array<int, ProfileViewController::StatCount> kMaximum = {900, 600, 700, 1500, 900, 1300, 800};
constexpr std::array<int, ProfileViewController::StatCount> kStep = {14, 18, 21, 23, 28, 20, 25};
// Parts of outlet names, not texts for the player: "Zoom" yields labelZoomPoints, imageZoomRect
// and labelChallengeZoomPointsPlayer. Changing one breaks the link to the layout.
constexpr std::array<const char*, ProfileViewController::StatCount> kStatNames = {
    "Scope", "Zoom", "Movement", "Armor", "Firepower", "Precision", "Toughness"};
// In item order, though the layout words differ from the item names in places: item 8, Bullets,
// uses buttonPower, and item 9, Health, uses buttonProtection.
constexpr std::array<const char*, ProfileViewController::kItemCount> kButtonNames = {
    "buttonWeight", "buttonZoom", "buttonScope", "buttonVest", "buttonBoot",
    "buttonGlasses", "buttonHelmet", "buttonPower", "buttonProtection"};
constexpr std::array<const char*, ProfileViewController::kItemCount> kLevelLabelNames = {
    "labelMoveSpeedCurrentLevel", "labelZoomCurrentLevel", "labelTargetAreaCurrentLevel",
    "labelRoupaCurrentLevel", "labelBootCurrentLevel", "labelGlassesCurrentLevel",
    "labelHelmetCurrentLevel", "labelPowerCurrentLevel", "labelProtectionCurrentLevel"};

void setWidth(View& view, double width) {
    Rect frame = view.frame();
    // A negative width becomes 0, so a bar can vanish but not turn inside out.
    frame.size.width = float(std::max(0.0, width));
    view.setFrame(frame);
}

}  // namespace

ProfileViewController::ProfileViewController() : ViewController("ProfileViewController") {}

// The timer callbacks capture the bare controller pointer, so one left running would call into a
// destroyed object. A timer added to the class has to be cancelled here as well.
ProfileViewController::~ProfileViewController() {
    for (TimerId* timer : {&timerUpdate_, &timerEnergy_, &connectionErrorTimer_, &backEnableTimer_, &startGameTimer_,
                           &connectToRoomTimer_, &matchErrorTimer_})
        cancelTimer(*timer);
    cancelChallengeTimers();
    observeChallengeNotifications(false);
    cancelOpponentTimers();
    NotificationCenter::defaultCenter().removeObserver(this);
}

// Ties the names in the layout to members and methods. The table is built on the first call and
// shared by all instances, so it holds member pointers and accessors, not pointers into one
// particular lobby.
const LayoutBindings& ProfileViewController::layoutBindings() const {
    using P = ProfileViewController;
    static const LayoutBindings bindings = [] {
        LayoutBindings b;
        b.outlet("buttonFacebook", &P::buttonFacebook)
            .outlet("buttonRanking", &P::buttonRanking)
            .outlet("buttonFindMatch", &P::buttonFindMatch)
            .outlet("buttonBack", &P::buttonBack)
            .outlet("buttonShop", &P::buttonShop)
            .outlet("imageViewTrophy", &P::imageViewTrophy)
            .outlet("labelPlayerAlias", &P::labelPlayerAlias)
            .outlet("labelPlayerKills", &P::labelPlayerKills)
            .outlet("labelPlayerLabelKills", &P::labelPlayerLabelKills)
            .outlet("labelPlayerLabelWins", &P::labelPlayerLabelWins)
            .outlet("labelPlayerTrophies", &P::labelPlayerTrophies)
            .outlet("labelPlayerWins", &P::labelPlayerWins)
            .outlet("viewNotEnoughCoins", &P::viewNotEnoughCoins)
            .outlet("viewNotEnoughDiamonds", &P::viewNotEnoughDiamonds)
            .outlet("viewNotEnoughEnergy", &P::viewNotEnoughEnergy)
            .outlet("vi_info", &P::vi_info)
            .outlet("lb_multiplayer_money", &P::lb_multiplayer_money)
            .outlet("lb_diamonds", &P::lb_diamonds)
            .outlet("labelUpgradingPart", &P::labelUpgradingPart)
            .outlet("labelUpgradingToLevel", &P::labelUpgradingToLevel)
            .outlet("labelTimeLeft", &P::labelTimeLeft)
            .outlet("labelFinishDiamondPrice", &P::labelFinishDiamondPrice)
            .outlet("labelUpgradingTo", &P::labelUpgradingTo)
            .outlet("labelEnergy", &P::labelEnergy)
            .outlet("finishNowButton", &P::finishNowButton)
            .outlet("finishNowDiamond", &P::finishNowDiamond)
            .outlet("finishNowLabel", &P::finishNowLabel)
            .outlet("labelEnergyTime", &P::labelEnergyTime)
            .outlet("labelMoreIn", &P::labelMoreIn)
            .outlet("labelNoInternetConnection", &P::labelNoInternetConnection)
            .outlet("viewFinishNow", &P::viewFinishNow)
            .outlet("viewDetails", &P::viewDetails)
            .outlet("viewPlayers", &P::viewPlayers)
            .outlet("viewMatchStarting", &P::viewMatchStarting)
            .outlet("labelMatchStarting", &P::labelMatchStarting)
            .outlet("buttonBackMatchStarting", &P::buttonBackMatchStarting)
            .outlet("labelFillEnergy", &P::labelFillEnergy)
            .outlet("labelFillEnergyPrice", &P::labelFillEnergyPrice)
            .outlet("labelBucksPrice", &P::labelBucksPrice)
            .outlet("labelTimeToUpgrade", &P::labelTimeToUpgrade)
            .outlet("buttonUpgrade", &P::buttonUpgrade)
            .outlet("imageUpgradeBuck", &P::imageUpgradeBuck)
            .outlet("viewPlayer1", &P::viewPlayer1)
            .outlet("viewPlayer2", &P::viewPlayer2)
            .outlet("viewPlayer3", &P::viewPlayer3)
            .outlet("labelPlayer1Alias", &P::labelPlayer1Alias)
            .outlet("labelPlayer2Alias", &P::labelPlayer2Alias)
            .outlet("labelPlayer3Alias", &P::labelPlayer3Alias)
            .outlet("labelPlayer1Trophy", &P::labelPlayer1Trophy)
            .outlet("labelPlayer2Trophy", &P::labelPlayer2Trophy)
            .outlet("labelPlayer3Trophy", &P::labelPlayer3Trophy)
            .outlet("playAgainst1", &P::playAgainst1)
            .outlet("playAgainst2", &P::playAgainst2)
            .outlet("playAgainst3", &P::playAgainst3)
            .outlet("playAgainst1back", &P::playAgainst1back)
            .outlet("playAgainst2back", &P::playAgainst2back)
            .outlet("playAgainst3back", &P::playAgainst3back)
            .outlet("viewChallenge", &P::viewChallenge)
            .outlet("imageViewChallenge", &P::imageViewChallenge)
            .outlet("labelChallenge", &P::labelChallenge)
            .outlet("imageViewInviteTrophy", &P::imageViewInviteTrophy)
            .outlet("labelInviteAlias", &P::labelInviteAlias)
            .outlet("labelInviteTrophy", &P::labelInviteTrophy)
            .outlet("viewWaitingChallengedFriendAnswer", &P::viewWaitingChallengedFriendAnswer)
            .outlet("imageViewWaitingChallengedFriendAnswer", &P::imageViewWaitingChallengedFriendAnswer)
            .outlet("labelWaitingChallengedFriendAnswer", &P::labelWaitingChallengedFriendAnswer)
            .outlet("imageViewMatchStartingFriend", &P::imageViewMatchStartingFriend)
            .outlet("imageViewMatchStartingPlayer", &P::imageViewMatchStartingPlayer)
            .outlet("labelChallengePlayerAlias", &P::labelChallengePlayerAlias)
            .outlet("labelChallengeFriendAlias", &P::labelChallengeFriendAlias)
            .outlet("labelChallengePlayerTrophy", &P::labelChallengePlayerTrophy)
            .outlet("labelChallengeFriendTrophy", &P::labelChallengeFriendTrophy);
        // A member pointer cannot name a single array element, so elements are reached through
        // small accessors. Each captures its index by value, because it is called long after the
        // loop has ended.
        for (Stat stat : kComparisonOrder) {
            const size_t s = size_t(stat);
            const std::string name = std::string("Challenge") + kStatNames[s];
            b.outletIn<P, Label>("label" + name + "PointsPlayer", [s](P& p) -> std::shared_ptr<Label>& { return p.challengePointsPlayer[s]; });
            b.outletIn<P, Label>("label" + name + "PointsFriend", [s](P& p) -> std::shared_ptr<Label>& { return p.challengePointsFriend[s]; });
            b.outletIn<P, ImageView>("image" + name + "RectPlayer", [s](P& p) -> std::shared_ptr<ImageView>& { return p.challengeRectPlayer[s]; });
            b.outletIn<P, ImageView>("image" + name + "RectFriend", [s](P& p) -> std::shared_ptr<ImageView>& { return p.challengeRectFriend[s]; });
        }
        for (int s = 0; s < StatCount; ++s) {
            const std::string name = kStatNames[size_t(s)];
            b.outletIn<P, Label>("label" + name + "Points", [s](P& p) -> std::shared_ptr<Label>& { return p.statLabels[size_t(s)]; });
            b.outletIn<P, ImageView>("image" + name + "Rect", [s](P& p) -> std::shared_ptr<ImageView>& { return p.statBars[size_t(s)]; });
            b.outletIn<P, Label>("label" + name + "Add", [s](P& p) -> std::shared_ptr<Label>& { return p.statHints[size_t(s)]; });
            b.outletIn<P, ImageView>("image" + name + "Add", [s](P& p) -> std::shared_ptr<ImageView>& { return p.statPreviews[size_t(s)]; });
        }
        // Index i stands for item i + 1 in both name tables, in itemButtons and in
        // currentLevelLabels.
        for (int i = 0; i < kItemCount; ++i) {
            b.outletIn<P, Button>(kButtonNames[size_t(i)], [i](P& p) -> std::shared_ptr<Button>& { return p.itemButtons[size_t(i)]; });
            b.outletIn<P, Label>(kLevelLabelNames[size_t(i)], [i](P& p) -> std::shared_ptr<Label>& { return p.currentLevelLabels[size_t(i)]; });
        }
        // The layout counts the icons from 1, the array from 0: energia1 is energyIcons[0].
        for (int e = 0; e < kMaxEnergy; ++e)
            b.outletIn<P, ImageView>("energia" + std::to_string(e + 1),
                                     [e](P& p) -> std::shared_ptr<ImageView>& { return p.energyIcons[size_t(e)]; });
        // These strings are the action names the layout calls, so a renamed method needs its old
        // string kept or the layout changed with it.
        b.action("goBack", &P::goBack)
            .action("goFindMatch", &P::goFindMatch)
            .action("goFacebook", &P::goFacebook)
            .action("goRanking", &P::goRanking)
            .action("goMultiplayerShopPopUp", &P::goMultiplayerShopPopUp)
            .action("goInfo", &P::goInfo)
            .action("closeInfo", &P::closeInfo)
            .action("clickedOut", &P::clickedOut)
            .action("upgradeButtonClicked", &P::upgradeButtonClicked)
            .action("finishNow", &P::finishNow)
            .action("fillEnergy", &P::fillEnergy)
            .action("leaveMatchStarting", &P::leaveMatchStarting)
            .action("goBackMatchStarting", &P::goBackMatchStarting)
            .action("challengeAccept", &P::challengeAccept)
            .action("challengeDecline", &P::challengeDecline)
            .action("notEnoughCoinsCloseButton", &P::notEnoughCoinsCloseButton)
            .action("notEnoughDiamondsCloseButton", &P::notEnoughDiamondsCloseButton)
            .action("notEnoughEnergyCloseButton", &P::notEnoughEnergyCloseButton)
            .action("selectItem1", &P::selectItem1)
            .action("selectItem2", &P::selectItem2)
            .action("selectItem3", &P::selectItem3)
            .action("selectItem4", &P::selectItem4)
            .action("selectItem5", &P::selectItem5)
            .action("selectItem6", &P::selectItem6)
            .action("selectItem7", &P::selectItem7)
            .action("selectItem8", &P::selectItem8)
            .action("selectItem9", &P::selectItem9)
            .action("challengePlayer1", &P::challengePlayer1)
            .action("challengePlayer2", &P::challengePlayer2)
            .action("challengePlayer3", &P::challengePlayer3)
            .closing({"closeInfo", "notEnoughCoinsCloseButton", "notEnoughDiamondsCloseButton", "notEnoughEnergyCloseButton"});
        return b;
    }();
    return bindings;
}

bool ProfileViewController::pressBack() {
    goBack();
    return true;
}

// An id of 0 means no timer. Each one-shot callback sets its own id to 0 before doing anything
// else, so a later cancel does not reach for a timer that has already fired. Cancelling twice does
// nothing.
void ProfileViewController::cancelTimer(TimerId& timer) {
    if (timer) RunLoop::main().cancel(timer);
    timer = 0;
}

// ---- life cycle ----------------------------------------------------------------

void ProfileViewController::viewDidLoad() {
    notEnoughCoinsPopUpIsOpen_ = false;
    selectedButton_ = 0;
    // The base size for the whole screen; the labels below take multiples of it, so the
    // proportions hold on every screen scale.
    const float s = 22.0f * Utils::getScaleFactor();
    auto font = [](const std::shared_ptr<Label>& label, const char* name, float size) {
        if (label) label->setFont(Font::named(name, size));
    };
    for (const auto& label : {labelPlayerKills, labelPlayerLabelKills, labelPlayerLabelWins, labelPlayerWins})
        font(label, "Arvo-BoldItalic", s);
    for (const auto& label : currentLevelLabels) font(label, "Arvo-BoldItalic", s);
    font(labelPlayerTrophies, "Arvo-BoldItalic", 1.5f * s);
    for (const auto& label : {labelUpgradingToLevel, labelFinishDiamondPrice, labelPlayerAlias, labelBucksPrice, labelFillEnergy})
        font(label, "Arvo-BoldItalic", 1.2f * s);
    font(labelUpgradingPart, "Arvo-Italic", 1.2f * s);
    font(labelTimeLeft, "Arvo-Italic", 1.2f * s);
    font(labelUpgradingTo, "Arvo-Italic", s);
    font(lb_diamonds, "Arvo-BoldItalic", 1.4f * s);
    font(lb_multiplayer_money, "Arvo-BoldItalic", 1.4f * s);
    font(labelTimeToUpgrade, "Arvo-BoldItalic", 0.7f * s);
    font(labelEnergyTime, "Arvo-BoldItalic", 0.8f * s);
    font(labelMoreIn, "Arvo-Bold", 0.8f * s);
    font(labelFillEnergyPrice, "Arvo-BoldItalic", 1.3f * s);
    // The price depends on the gear levels, so notEnoughEnergy writes it again each time the
    // pop-up opens.
    labelFillEnergyPrice->setText(format("%d", refillPrice()));
    tappedAnyMatchButton_ = false;
    updateView();
    // The info panel comes with the layout but belongs on screen only when asked for. The member
    // keeps it alive off screen, and goInfo puts it back through cover.
    if (vi_info) vi_info->removeFromSuperview();
    active_ = false;
    matchState_ = MatchStateIdle;
    // The lobby's matchmaker comes with its view.
    if (!friendMatchMaker_) setChatManager(chat_);
}

void ProfileViewController::viewWillAppear(bool) {
    // Asking for the view makes sure it is loaded, so the outlets used from here on are set.
    view();
    buttonFacebook->setHidden(ABTestManagerSniper::sharedABTestManager().getTestForTestKey(kABTest_sniperFacebookChat) != 1);
    // The ranking button and the trophies stay out of reach until handlePlayerTrophies brings a
    // confirmed number; without an answer they remain so for this visit.
    buttonRanking->setEnabled(false);
    imageViewTrophy->setAlpha(0);
    imageViewTrophy->setHidden(true);
    labelPlayerTrophies->setAlpha(0);
    labelPlayerTrophies->setHidden(true);
    const RecordsManager& r = record();
    labelPlayerAlias->setText(r.multiplayer_alias());
    labelPlayerKills->setText(Utils::convertIntToFormattedString(r.multiplayer_kills()));
    labelPlayerWins->setText(Utils::convertIntToFormattedString(r.multiplayer_wins()));
    updateView();
    // Starts the energy countdown at once and then every second; viewWillDisappear stops it, so
    // each appearance has to start it again.
    setTimerEnergy();
    if (!isBuilding()) {
        hideFinishNow();
        showPlayers();
    } else {
        // Its first tick may find the build already over, finish it and clear the building flag,
        // which is why the flag is asked again right after.
        setTimer();
        if (isBuilding()) {  // the countdown may have finished it
            const int part = upgradingPart();
            // selectItem returns at once for a button already selected, so the selection is
            // cleared first to make the details panel come up again on every return.
            itemButtons[size_t(part - 1)]->setSelected(false);
            selectItem(part);
        }
    }
    updateView();
    if (vi_info) vi_info->removeFromSuperview();
}

void ProfileViewController::viewDidAppear(bool) {
    // playerConnected disables this button while a match is starting. Finding it still disabled on
    // return means the start never came to its end, so the flow is reset.
    if (!buttonBackMatchStarting->isEnabled()) {
        QM_LOG_INFO("Lobby: a match start was interrupted");
        handleMatchConnectionError();
    }
    SingletonGameCenter& gameCenter = SingletonGameCenter::getInstance();
    if (gameCenter.isPlayerAuthenticated()) {
        // The request may outlast the lobby, so the handler holds it weakly and gives up when it
        // is gone.
        std::weak_ptr<ViewController> weak = weak_from_this();
        // An answer that comes after the player left the lobby (FIND MATCH, FRIENDS, BACK) shows the
        // trophies but joins no room: the screen in front keeps the match layer's news.
        const uint64_t generation = roomGeneration_;
        MultiplayerRatingManager::updateRatingUsingPendingMatchsForPlayerWithGameCenterIDWithCompletionHandler(
            record().multiplayer_gamecenterID(), [weak, generation](int trophies, const std::optional<std::string>& error) {
                auto self = std::static_pointer_cast<ProfileViewController>(weak.lock());
                if (!self || error) return;
                // Has to come before the join: it stores the new trophies, and the difficulty of
                // every room occupant is measured against the stored number.
                self->handlePlayerTrophies(trophies);
                if (self->roomGeneration_ == generation) self->connectToRoom();
            });
    } else {
        // Without a login there is nothing to rate or join yet. As delegate, the lobby hears
        // loginSuccessful, which then does both.
        gameCenter.setViewDelegate(std::shared_ptr<DelegateMultiplayerViewController>(shared_from_this(), this));
        gameCenter.authenticateLocalUser();
    }
    ShopManager::sharedShopManager().cancelFutureOffer();
    // Until this is set, and again once goBack clears it, connectionError ignores what the match
    // layer reports.
    active_ = true;
}

void ProfileViewController::viewWillDisappear(bool) {
    cancelTimer(timerEnergy_);
    cancelTimer(timerUpdate_);
    // Also cancels the opponent timers and starts a new generation, so late answers neither change
    // the list nor bring the lobby back into the room.
    leaveRoom();
    SingletonGameCenter& gameCenter = SingletonGameCenter::getInstance();
    // The next screen may have made itself the delegate already. Clearing without the comparison
    // would cut that screen off from its own match.
    if (gameCenter.viewDelegate().get() == this) gameCenter.setViewDelegate(nullptr);
}

// The room was left when the game went to the background: the opponents it offered are stale.
void ProfileViewController::handleApplicationWillEnterForeground() { hideListOfPlayers(); }

// ---- match layer -----------------------------------------------------------------

void ProfileViewController::connectionError(const GameCenterError&) {
    if (!active_) return;
    labelMatchStarting->setText("Connection error!");
    // A second error while the message is up starts the 3 s anew, so the lobby is reset once and
    // not once for each error.
    cancelTimer(matchErrorTimer_);
    matchErrorTimer_ = RunLoop::main().after(3.0, [this] {
        matchErrorTimer_ = 0;
        QM_LOG_INFO("Lobby: the match could not start; back to the lobby");
        handleMatchConnectionError();
    });
}

// Stores the new identity first, then takes two ways towards the room: the rating answer, and a
// delayed join after the chat connects. The second still works if the rating request fails.
void ProfileViewController::loginSuccessful() {
    GameAnalytics::sendEventWithParameters("MULTIPLAYER: Logou no Game Center", Value(Value::Dictionary{{"tela", "profile"}}));
    const auto& service = Platform::shared().gameCenter;
    // Without a game centre service both values are empty, and empty values are what gets stored.
    const std::string alias = service ? service->localPlayerAlias() : std::string();
    const std::string id = service ? service->localPlayerID() : std::string();
    record().setMultiplayer_alias(alias);
    record().setMultiplayer_gamecenterID(id);
    record().save();
    if (isViewLoaded()) labelPlayerAlias->setText(alias);
    std::weak_ptr<ViewController> weak = weak_from_this();
    MultiplayerRatingManager::updateRatingUsingPendingMatchsForPlayerWithGameCenterIDWithCompletionHandler(
        id, [weak](int trophies, const std::optional<std::string>& error) {
            auto self = std::static_pointer_cast<ProfileViewController>(weak.lock());
            if (!self || error) return;
            self->handlePlayerTrophies(trophies);
            // The rating came before the delayed join, which is therefore dropped; otherwise the
            // room would be joined twice in a row.
            self->cancelTimer(self->connectToRoomTimer_);
            if (self->isViewLoaded() && self->view()->window()) self->connectToRoom();
        });
    LarkChatManager& chat = LarkChatManager::sharedInstance();
    // With the chat already connected no delayed join is needed, and the room is left to the
    // rating answer above.
    if (chat.isConnected()) return;
    chat.connectWithIDAndNickname(chatIdForGameCenterId(id), alias);
    if (isViewLoaded() && view()->window()) {
        cancelTimer(connectToRoomTimer_);
        // The chat has only just been asked to connect, so the join waits 2 s. connectToRoom
        // checks again that the lobby is still on screen.
        connectToRoomTimer_ = RunLoop::main().after(2.0, [this] {
            connectToRoomTimer_ = 0;
            connectToRoom();
        });
    }
}

void ProfileViewController::matchStarted() {
    rejectionsCounter = 0;
    // playerConnected armed this 30 s limit. Left running, it would report a connection error over
    // a match that did start.
    cancelTimer(connectionErrorTimer_);
}

// Three timers follow one connection: the start itself, the return of the back button after 12 s,
// and an error after 30 s unless matchStarted comes first. Each is cancelled before it is set, so
// a second connection restarts the waits instead of doubling them.
void ProfileViewController::playerConnected(const std::string&) {
    cancelTimer(connectionErrorTimer_);
    connectionErrorTimer_ = RunLoop::main().after(30.0, [this] {
        connectionErrorTimer_ = 0;
        connectionError(GameCenterError{});
    });
    cancelTimer(backEnableTimer_);
    backEnableTimer_ = RunLoop::main().after(12.0, [this] {
        backEnableTimer_ = 0;
        timeoutButtonBackEnable();
    });
    // Besides blocking the way back, the disabled state is the mark viewDidAppear uses to
    // recognise an interrupted start.
    buttonBackMatchStarting->setEnabled(false);
    cancelTimer(startGameTimer_);
    // A bot takes a random 5 to 12 s to get going, while a real opponent starts without delay.
    // Both go through the same timer, so both can be cancelled.
    const double delay = opponentIsBot ? RandomHelper::randomFloatBetweenAnd(5.0f, 12.0f) : 0.0;
    startGameTimer_ = RunLoop::main().after(delay, [this] {
        startGameTimer_ = 0;
        startGame();
    });
}

void ProfileViewController::timeoutButtonBackEnable() { buttonBackMatchStarting->setEnabled(true); }

void ProfileViewController::leaveMatchStarting(View* sender) { goBackMatchStarting(sender); }


// ---- refresh ----------------------------------------------------------------------

void ProfileViewController::handlePlayerTrophies(int trophies) {
    // Stored and saved before anything is drawn, because the room search and the difficulty rules
    // read the record, not the label.
    record().setMultiplayer_trophies(trophies);
    record().save();
    setTextTrophies(trophies);
    imageViewTrophy->setHidden(false);
    Rect frame = labelPlayerTrophies->frame();
    // The number sits a tenth of the icon's width to its right: an icon at x = 20 that is 40 wide
    // puts the label at 64.
    frame.origin.x = imageViewTrophy->frame().origin.x + 1.1f * imageViewTrophy->frame().size.width;
    labelPlayerTrophies->setFrame(frame);
    labelPlayerTrophies->setHidden(false);
    ViewAnimation::animate(0.3, [trophy = imageViewTrophy.get(), label = labelPlayerTrophies.get()] {
        trophy->setAlpha(1);
        label->setAlpha(1);
    });
    buttonRanking->setEnabled(true);
}

// Redraws everything from the records and selectedButton_ and holds no state of its own, so it may
// be called after any change. It writes to outlets without checking them, hence the return while
// the view is not loaded.
void ProfileViewController::updateView() {
    if (!isViewLoaded()) return;
    RecordsManager& r = record();
    lb_multiplayer_money->setText(format("%i", r.buck()));
    lb_diamonds->setText(format("%i", r.diamante()));
    // The scope bar is never resized: its width in the layout is the full width of every bar.
    const double barWidth = statBars[Scope]->frame().size.width;
    for (int s = 0; s < StatCount; ++s) {
        const Stat stat = Stat(s);
        const int value = statValue(stat);
        statLabels[size_t(s)]->setText(format("%i", value));
        statHints[size_t(s)]->setText(format("%i +", statStep(stat)));
        if (stat != Scope) {
            // The bar shows the share of the maximum: with a full width of 200, a Zoom of 300 out
            // of 600 is drawn 100 wide.
            setWidth(*statBars[size_t(s)], double(value) / statMaximum(stat) * barWidth);
            // The preview reaches three steps beyond the present value: Zoom 18 with a step of 18
            // gives 72 of 600, so 24 of a full width of 200.
            setWidth(*statPreviews[size_t(s)], double(value + 3 * statStep(stat)) / statMaximum(stat) * barWidth);
        }
        // Every hint is hidden first; the one belonging to the selected item is shown again
        // further down. That way an earlier selection leaves nothing behind.
        statHints[size_t(s)]->setHidden(true);
        statPreviews[size_t(s)]->setHidden(true);
    }
    if (selectedButton_ == 0) {
        viewFinishNow->setHidden(true);
        viewDetails->setHidden(true);
    } else {
        const int n = selectedButton_;
        const int level = itemLevel(n);
        // Price and time are those of the next upgrade, looked up by the level the item has now.
        labelBucksPrice->setText(format("%i", W::priceForItemAtLevel(n, level)));
        labelTimeToUpgrade->setText(getStringWithTimeToUpgrade(W::finishTimeForItemAtLevel(n, level)));
        const int stat = item(n).stat;
        // Boot carries -1 here, and using that as an index would reach outside the arrays.
        if (stat >= 0) {
            // At the top level there is nothing left to buy, so the panel goes instead of
            // promising another gain.
            if (level >= kMaxItemLevel) {
                hideFinishNow();
            } else {
                statHints[size_t(stat)]->setHidden(false);
                statPreviews[size_t(stat)]->setHidden(false);
            }
        }
    }
    // Levels are stored from 0 and shown from 1: a stored 0 reads "level 1".
    for (int i = 1; i <= kItemCount; ++i) currentLevelLabels[size_t(i - 1)]->setText(format("level %i", itemLevel(i) + 1));
    labelEnergy->setText(format("Energy %i", energy()));
    // While a build runs, these labels name the item being built, even when another one is
    // selected. An item stored at 0 is shown as level 1, so the one it is heading for is level 2.
    if (isBuilding()) {
        const int part = upgradingPart();
        labelUpgradingPart->setText(itemName(part));
        labelUpgradingToLevel->setText(format("level %i", itemLevel(part) + 2));
    }
    const int e = energy();
    // With 4 energy, the icons at index 0 to 3 show and the rest hide.
    for (int i = 0; i < kMaxEnergy; ++i) energyIcons[size_t(i)]->setHidden(e < i + 1);
    if (isBuilding()) {
        // The countdown label stands at the button of the item under construction, so its place
        // has to be worked out again whenever that item may have changed.
        updatePositionOfLabelTimeLeft();
        labelTimeLeft->setHidden(false);
    } else {
        labelTimeLeft->setHidden(true);
    }
}

// ---- statistics -----------------------------------------------------------------------

int ProfileViewController::itemLevel(int n) {
    const int level = (record().*item(n).level)();
    if (level < 0 || level > kMaxItemLevel) {
        Log::once("lobby.level" + std::to_string(n), LogLevel::Warning, "Lobby: the stored level %d of item %d is out of range",
                  level, n);
        return std::clamp(level, 0, kMaxItemLevel);
    }
    return level;
}

const char* ProfileViewController::itemName(int n) { return item(n).name; }

int ProfileViewController::statValue(Stat stat) {
    switch (stat) {
        // Scope is the exception: it reads the duel attribute, which both item 3 and item 6 raise,
        // instead of an item level. The clamp to 63 keeps the result at 900 or below.
        case Scope: return statTerm(std::clamp(record().level_targetArea(), 0, 63) + 1, 1.0f / 64, 900);
        case Zoom: return statTerm(itemLevel(2) + 1, 1.0f / 32, 600);
        case Movement: return statTerm(itemLevel(1) + 1, 1.0f / 32, 700);
        // Two items add up here, each counting from 1, hence the + 2: both at 0 give 2/64 × 1500 =
        // 46.875, shown as 46. Precision is built the same way from items 3 and 6.
        case Armor: return statTerm(itemLevel(4) + itemLevel(7) + 2, 1.0f / 64, 1500);
        case Firepower: return statTerm(itemLevel(8) + 1, 1.0f / 32, 900);
        case Precision: return statTerm(itemLevel(3) + itemLevel(6) + 2, 1.0f / 64, 1300);
        case Toughness: return statTerm(itemLevel(9) + 1, 1.0f / 32, 800);
        default: return 0;
    }
}

int ProfileViewController::statMaximum(Stat stat) { return kMaximum[size_t(std::clamp(int(stat), 0, StatCount - 1))]; }
int ProfileViewController::statStep(Stat stat) { return kStep[size_t(std::clamp(int(stat), 0, StatCount - 1))]; }

// Keeps at most two units and drops what is zero: 45 gives "in 45s", 90 "in 1m30s", 120 "in 2m",
// 3600 "in 1h" and 3660 "in 1h01m". From an hour on seconds are cut, so 3659 also gives "in 1h".
std::string ProfileViewController::getStringWithTimeToUpgrade(int t) {
    char buffer[64];
    if (t >= 3600) {
        if (t % 3600 >= 60) std::snprintf(buffer, sizeof buffer, "in %dh%02dm", t / 3600, (t % 3600) / 60);
        else std::snprintf(buffer, sizeof buffer, "in %dh", t / 3600);
    } else if (t < 60) {
        std::snprintf(buffer, sizeof buffer, "in %ds", t);
    } else if (t % 60 >= 1) {
        std::snprintf(buffer, sizeof buffer, "in %dm%02ds", t / 60, t % 60);
    } else {
        std::snprintf(buffer, sizeof buffer, "in %dm", t / 60);
    }
    return buffer;
}

// Fractions of a second are cut, and the smaller unit stays even at zero so the text does not jump
// while counting: 3725.9 gives "1h 02min", 60 gives "1min 00s", 0.4 gives "0s".
std::string ProfileViewController::countdownText(double remaining) {
    const int total = int(remaining);
    const int h = total / 3600, m = (total % 3600) / 60, s = total % 60;
    char buffer[64];
    if (h >= 1) std::snprintf(buffer, sizeof buffer, "%dh %02dmin", h, m);
    else if (m >= 1) std::snprintf(buffer, sizeof buffer, "%dmin %02ds", m, s);
    else std::snprintf(buffer, sizeof buffer, "%ds", s);
    return buffer;
}

// ---- gear --------------------------------------------------------------------------------

void ProfileViewController::unselectButtons() {
    for (const auto& button : itemButtons) button->setSelected(false);
}

// Makes item n the one on show, swapping the opponents' panel for the details. A repeated press on
// the same item changes nothing, so callers that need a refresh must clear the button's selection
// first.
void ProfileViewController::selectItem(int n) {
    if (n < 1 || n > kItemCount) return;
    view();
    const auto& button = itemButtons[size_t(n - 1)];
    if (button->isSelected()) return;
    unselectButtons();
    button->setSelected(true);
    selectedButton_ = n;
    viewFinishNow->setHidden(false);
    showDetails();
    labelUpgradingPart->setText(itemName(n));
    labelUpgradingToLevel->setText(format("level %i", itemLevel(n) + 2));
    // The item being built cannot be bought again meanwhile; for the others the button stays, and
    // pressing it leads to the offer to finish the running build.
    if (isBuilding() && upgradingPart() == n) hideButtonUpgrade();
    else unhideButtonUpgrade();
    updateView();
}

void ProfileViewController::upgradeButtonClicked(View*) {
    if (selectedButton_ == 0) return;
    // Only one build can run at a time, because the record holds a single part and a single finish
    // time.
    if (isBuilding()) popUpIsUpgradingOtherThing();
    else upgradeItem(selectedButton_);
}

// Takes the money, records the build and starts its countdown. The level itself is not raised here
// but in finishNowNotButton, when the time is up or has been paid for.
void ProfileViewController::upgradeItem(int n) {
    if (n < 1 || n > kItemCount) return;
    view();
    RecordsManager& r = record();
    // Price and duration both come from the level before the upgrade; finishing prices are derived
    // from the same level, which stays unchanged while the build runs.
    const int level = itemLevel(n);
    if (level + 1 > kMaxItemLevel) return;
    const int price = W::priceForItemAtLevel(n, level);
    if (r.buck() < price) {
        notEnoughCoins();
        return;
    }
    SoundManager::playSoundFileFormatInLoop("loading_8", "wav", false);
    r.setBuck(r.buck() - price);
    // The flag, the part and the finish time belong together and must all be set before setTimer,
    // whose first tick reads them.
    r.setIs_upgrading_weapon_multiplayer(true);
    r.setUpgrading_part(n);
    const int duration = W::finishTimeForItemAtLevel(n, level);
    // An absolute time, not a remainder, so the build goes on while the game is closed.
    r.setUpgrade_finish_time(networkNow() + duration);
    // The device's clock: the notification fires when the corrected finish comes on it.
    LocalNotificationManager::setLocalNotificationAtDateWithMessageAndID(Clock::shared().now() + duration,
                                                                         "Your upgrade is ready!", item(n).notificationId);
    labelUpgradingPart->setText(itemName(n));
    labelUpgradingToLevel->setText(format("level %i", level + 2));
    hideButtonUpgrade();
    setTimer();
    r.save();
    updateView();
}

// The price shown is the one last computed by updateTimeLeft, which refreshes it every second
// while a build runs; finishNow works it out again before charging.
void ProfileViewController::popUpIsUpgradingOtherThing() {
    auto alert = AlertView::create(
        "Upgrade in progress",
        format("Your weapon is being upgraded right now. You can use %d diamonds to finish it now.", finishDiamondPrice_),
        this, "I'll wait", {"Finish now"});
    alert->show();
}

void ProfileViewController::alertViewClickedButtonAtIndex(AlertView& alert, int buttonIndex) {
    // The upgrade alert has one button besides cancel, so anything other than cancel means
    // finishing now.
    if (buttonIndex == alert.cancelButtonIndex()) return;
    finishNow();
}

void ProfileViewController::setTimer() {
    // One tick right away, so the label does not show an old text for the first second.
    updateTimeLeft();
    cancelTimer(timerUpdate_);
    if (!isBuilding()) return;  // it finished in that first tick
    timerUpdate_ = RunLoop::main().every(1.0, [this] { updateTimeLeft(); });
}

void ProfileViewController::updateTimeLeft() {
    if (!isBuilding()) return;
    // Both sides are on the corrected clock, since upgradeItem stored the finish time with
    // networkNow too.
    const double remaining = record().upgrade_finish_time() - networkNow();
    const bool known = W::getNtpOffset_retrieved();
    // Without the network offset the time left cannot be judged, so the build is not finished, the
    // paid finish is hidden and the label reads "no network". The next tick after the offset
    // arrives puts that right.
    if (known && remaining <= 0) {
        finishNowNotButton();
        return;
    }
    view();
    finishNowButton->setHidden(!known);
    finishNowDiamond->setHidden(!known);
    finishNowLabel->setHidden(!known);
    labelTimeLeft->setText(known ? countdownText(remaining) : "no network");
    const int part = upgradingPart();
    // The price is that of the item's whole build time at its level, not of the time left, so it
    // stays the same while the countdown runs.
    finishDiamondPrice_ = ConvertToGems::convertToGemsFromTime(W::finishTimeForItemAtLevel(part, itemLevel(part)));
    labelFinishDiamondPrice->setText(format("%d", finishDiamondPrice_));
}

void ProfileViewController::updatePositionOfLabelTimeLeft() {
    if (!isBuilding()) return;
    const auto& button = itemButtons[size_t(upgradingPart() - 1)];
    Rect frame = labelTimeLeft->frame();
    frame.origin.x = button->frame().origin.x;
    labelTimeLeft->setFrame(frame);
}

// Completes a build whichever way it ended, by time or by diamonds. It charges nothing itself, and
// the check on the flag keeps one build from raising the level twice.
void ProfileViewController::finishNowNotButton() {
    RecordsManager& r = record();
    if (!isBuilding()) {
        QM_LOG_INFO("Lobby: no upgrade is building; nothing to finish");
        return;
    }
    cancelTimer(timerUpdate_);
    // Cleared before the view is refreshed, since updateView decides by this flag whether to show
    // the countdown.
    r.setIs_upgrading_weapon_multiplayer(false);
    const int part = upgradingPart();
    // Two things grow: the item's own level, held at kMaxItemLevel, and the duel attribute it
    // feeds, by one.
    const Item& finished = item(part);
    (r.*finished.setLevel)(std::min(itemLevel(part) + 1, kMaxItemLevel));
    (r.*finished.setAttribute)((r.*finished.attribute)() + 1);
    // A build finished early with diamonds would otherwise still announce itself at the planned
    // time.
    LocalNotificationManager::cancelLocalNotification(finished.notificationId);
    r.save();
    // The record is complete and saved by now; what follows only concerns the screen, so a build
    // can finish without one.
    if (!isViewLoaded()) return;
    labelTimeLeft->setHidden(true);
    unhideButtonUpgrade();
    updateView();
}

void ProfileViewController::finishNow(View*) {
    if (!isBuilding()) {
        QM_LOG_INFO("Lobby: finish now with no upgrade building; nothing charged");
        return;
    }
    RecordsManager& r = record();
    const int part = upgradingPart();
    // Worked out afresh instead of relying on the last tick, so the charge fits the part and level
    // stored at this moment.
    finishDiamondPrice_ = ConvertToGems::convertToGemsFromTime(W::finishTimeForItemAtLevel(part, itemLevel(part)));
    if (r.diamante() >= finishDiamondPrice_) {
        SoundManager::playSoundFileFormatInLoop("loading_8", "wav", false);
        // Not saved on this line: finishNowNotButton saves the payment together with the raised
        // level, so the two reach storage in one go.
        r.setDiamante(r.diamante() - finishDiamondPrice_);
        finishNowNotButton();
    } else {
        notEnoughDiamonds();
    }
}

void ProfileViewController::hideFinishNow() { viewFinishNow->setHidden(true); }
void ProfileViewController::unhideFinishNow() { viewFinishNow->setHidden(false); }

void ProfileViewController::hideButtonUpgrade() {
    // The explicit conversions give the list one common element type; a button, labels and an
    // image could not share a braced list otherwise.
    for (const std::shared_ptr<View>& v : {std::shared_ptr<View>(buttonUpgrade), std::shared_ptr<View>(labelBucksPrice),
                                          std::shared_ptr<View>(labelTimeToUpgrade), std::shared_ptr<View>(imageUpgradeBuck)})
        v->setHidden(true);
}

void ProfileViewController::unhideButtonUpgrade() {
    for (const std::shared_ptr<View>& v : {std::shared_ptr<View>(buttonUpgrade), std::shared_ptr<View>(labelBucksPrice),
                                          std::shared_ptr<View>(labelTimeToUpgrade), std::shared_ptr<View>(imageUpgradeBuck)})
        v->setHidden(false);
}

// ---- energy ------------------------------------------------------------------------------

void ProfileViewController::giveEnergy() {
    // Called by a timer every second, and the labels handed over next must exist by then.
    view();
    // A short-lived helper does the energy bookkeeping over this screen's labels. It gets the
    // clamped reading of the energy and a way to redraw the lobby, along with the corrected time
    // and whether that time is known.
    EnergyRow{labelEnergyTime.get(), labelMoreIn.get(), labelNoInternetConnection.get(), EnergyRow::MinutesForm::PaddedSeconds,
              [] { return energy(); }, [this] { updateView(); }}
        .refresh(record(), networkNow(), W::getNtpOffset_retrieved());
}

void ProfileViewController::setTimerEnergy() {
    giveEnergy();
    // Cancelling first keeps a second appearance from leaving two timers counting side by side.
    cancelTimer(timerEnergy_);
    timerEnergy_ = RunLoop::main().every(1.0, [this] { giveEnergy(); });
}

int ProfileViewController::refillPrice() {
    int sum = 0;
    // Item 5, Boot, is left out of the sum. The refill is free up to a sum of 31 and costs
    // kRefillPrice from 32 on: all eight items at stored level 4 reach exactly 32.
    for (int n : {1, 2, 3, 4, 6, 7, 8, 9}) sum += itemLevel(n);
    return sum >= 32 ? kRefillPrice : 0;
}

void ProfileViewController::fillEnergy(View*) {
    RecordsManager& r = record();
    const int price = refillPrice();
    // A price of 0 passes with no diamonds at all. When the diamonds fall short nothing is charged
    // or filled, and the pop-up closes either way.
    if (r.diamante() >= price) {
        SoundManager::playSoundFileFormatInLoop("loading_8", "wav", false);
        r.setDiamante(r.diamante() - price);
        r.setEnergy(kMaxEnergy);
        r.save();
    }
    closeNotEnoughEnergy();
    updateView();
}

// ---- navigation --------------------------------------------------------------------------

bool ProfileViewController::configurationReceived() const {
    // Going on needs data that has really arrived; merely having a controller is not enough.
    if (configController_ && configController_->hasReceivedData()) return true;
    // A lobby on its own, outside the application and with no publisher to wait for.
    if (!configController_ && ConfigController::documentLocation().empty()) return true;
    ConfigController::explainMissingDocument();  // the title's entry waits the same way
    return false;
}

bool ProfileViewController::configurationAllowsGoingOn() {
    if (!configController_) return true;
    // A hard update stops the player here, with its alert. A soft one shows the same kind of alert
    // but lets him go on, and without a controller there is nothing to ask.
    if (configController_->isMultiplayerHardUpdateAvailable()) {
        configController_->showUpdateAlert();
        return false;
    }
    if (configController_->isMultiplayerSoftUpdateAvailable()) configController_->showUpdateAlert();
    return true;
}

void ProfileViewController::networkAlert() {
    AlertView::create("Network error", "Please make sure you are connected to the internet.", nullptr, "OK")->show();
}

void ProfileViewController::goBack(View*) {
    // Cleared before the dismissal, so a connection error that comes in while the screen is
    // closing is ignored.
    active_ = false;
    if (!tappedAnyMatchButton_)
        GameAnalytics::sendEvent("MULTIPLAYER - Jogador saiu da tela de profile sem ter clicado em nenhum botao de match.");
    dismissViewController(true);
    SoundManager::playSoundFileFormatInLoop("loading_2", "wav", false);
}

void ProfileViewController::goFindMatch(View*) {
    ShopManager::sharedShopManager().cancelFutureOffer();
    leaveRoom();
    // goBack reads this to report visits that ended without a press on a match button.
    tappedAnyMatchButton_ = true;
    GameAnalytics::sendEvent("MULTIPLAYER - Jogador clicou no botão de find match.");
    // Checked before the network, so a player without energy gets the refill offer and not a
    // connection alert.
    if (energy() == 0) {
        notEnoughEnergy();
        return;
    }
    closeNotEnoughCoinsView();
    // A duel spends energy on the corrected clock, so the search waits for the network time too.
    if (!configurationReceived() || !W::getNtpOffset_retrieved()) {
        networkAlert();
        return;
    }
    if (!configurationAllowsGoingOn()) return;
    // The callback may be unset, which counts as no tutorial. Here the answer only goes into the
    // event.
    const bool withBot = tutorialAvailable_ && tutorialAvailable_();
    GameAnalytics::sendEventWithParameters("MULTIPLAYER - Jogador entrou na tela de find match.",
                                           Value(Value::Dictionary{{"partida com bot", withBot ? "YES" : "NO"}}));
    // The screen comes from a factory, asked anew on each press, and either the factory or its
    // result may be missing.
    if (auto screen = findMatchScreen_ ? findMatchScreen_() : nullptr) presentViewController(screen, true);
    else QM_LOG_WARN("Lobby: there is no find-match screen to present");
    SoundManager::playSoundFileFormatInLoop("loading_8", "wav", false);
}

void ProfileViewController::goFacebook(View*) {
    ShopManager::sharedShopManager().cancelFutureOffer();
    leaveRoom();
    tappedAnyMatchButton_ = true;
    GameAnalytics::sendEvent("MULTIPLAYER - Jogador clicou no botão de Facebook.");
    // No energy and no network time are asked for on this way, unlike goFindMatch: opening the
    // friends screen spends nothing yet.
    if (!configurationReceived()) {
        networkAlert();
        return;
    }
    if (!configurationAllowsGoingOn()) return;
    SoundManager::playSoundFileFormatInLoop("loading_8", "wav", false);
    goFacebookViewController();
}

void ProfileViewController::goFacebookViewController() {
    GameAnalytics::sendEvent("MULTIPLAYER - Jogador entrou na tela de Facebook match.");
    // Unlike the find-match screen, this one is handed in once and presented again on each press.
    if (friendsScreen_) presentViewController(friendsScreen_, true);
    else QM_LOG_WARN("Lobby: there is no friends screen to present");
}

void ProfileViewController::goRanking(View*) {
    SoundManager::playSoundFileFormatInLoop("loading_8", "wav", false);
    const auto ranking = rankingScreen_ ? rankingScreen_() : nullptr;
    if (!ranking) {
        QM_LOG_WARN("Lobby: there is no ranking screen to open");
        return;
    }
    // Laid over the lobby, as its own back button expects; a second press only loads it again.
    if (!ranking->view()->superview()) {
        ranking->view()->setFrame(Rect{0, 0, Utils::getScreenWidth(), Utils::getScreenHeight()});
        view()->addSubview(ranking->view());
    }
    // Runs on every press, after the view is in place, so a second press reloads the ranking
    // without stacking another copy.
    ranking->setup();
}

void ProfileViewController::goMultiplayerShopPopUp(View*) {
    SoundManager::playSoundFileFormatInLoop("loading_8", "wav", false);
    ShopPopUpViewController::sharedShopPopUpViewController()->goMultiplayerShopPopUpViewAnimatedWithParent(false, this);
}

// Purchases may have changed coins or diamonds, so the balances are redrawn. The pop-up about
// missing coins goes too, as its message may no longer hold.
void ProfileViewController::handleShopPopUpWasClosed() {
    if (notEnoughCoinsPopUpIsOpen_) closeNotEnoughCoinsView();
    updateView();
}

void ProfileViewController::goInfo(View*) {
    SoundManager::playSoundFileFormatInLoop("loading_8", "wav", false);
    cover(vi_info);
}

void ProfileViewController::closeInfo(View*) {
    SoundManager::playSoundFileFormatInLoop("loading_8", "wav", false);
    vi_info->removeFromSuperview();
}

void ProfileViewController::clickedOut(View*) {
    // Has to come first: with a build running, selectItem would return early if the button were
    // still selected, and the details would not be refreshed.
    unselectButtons();
    if (!isBuilding()) {
        // Set to 0 before updateView, which takes it as the sign to hide the upgrade panel.
        selectedButton_ = 0;
        viewFinishNow->setHidden(true);
        showPlayers();
        updateView();
    } else {
        selectItem(upgradingPart());
    }
}

// showDetails and showPlayers are opposites over the same area; each sets both panels, so the two
// are not seen together.
void ProfileViewController::showDetails() {
    viewDetails->setHidden(false);
    viewPlayers->setHidden(true);
}

void ProfileViewController::showPlayers() {
    viewDetails->setHidden(true);
    viewPlayers->setHidden(false);
}

// The gate before a challenge: true means energy, configuration and network time are all there.
// challengeSlot asks it before leaving the room, so a refused challenge keeps the lobby connected
// and its opponents on offer. Each refusal shows its own pop-up or alert.
bool ProfileViewController::checkIfShouldProceed() {
    ShopManager::sharedShopManager().cancelFutureOffer();
    if (energy() == 0) {
        notEnoughEnergy();
        return false;
    }
    closeNotEnoughCoinsView();
    if (!configurationReceived() || !W::getNtpOffset_retrieved()) {
        networkAlert();
        return false;
    }
    if (!configurationAllowsGoingOn()) return false;
    SoundManager::playSoundFileFormatInLoop("loading_8", "wav", false);
    return true;
}

// Shared by the info panel and the three pop-ups. The frame is set on each opening, so the overlay
// fits the view's present size, and it is unhidden in case the layout delivered it hidden.
void ProfileViewController::cover(const std::shared_ptr<View>& overlay) {
    const auto& root = view();
    overlay->setFrame(root->bounds());
    overlay->setHidden(false);
    root->addSubview(overlay);
    // Other views may have been laid over the lobby since, and the overlay has to lie above them
    // to receive the touches.
    root->bringSubviewToFront(overlay.get());
}

void ProfileViewController::notEnoughCoins() {
    cover(viewNotEnoughCoins);
    // Lets handleShopPopUpWasClosed know there is a pop-up to take away when the shop closes.
    notEnoughCoinsPopUpIsOpen_ = true;
}

void ProfileViewController::closeNotEnoughCoinsView() {
    // Also called as a precaution on the way to a match, when nothing may be open, so it has to
    // work with the pop-up absent.
    if (viewNotEnoughCoins) viewNotEnoughCoins->removeFromSuperview();
    notEnoughCoinsPopUpIsOpen_ = false;
}

void ProfileViewController::notEnoughDiamonds() { cover(viewNotEnoughDiamonds); }
void ProfileViewController::closeNotEnoughDiamonds() {
    if (viewNotEnoughDiamonds) viewNotEnoughDiamonds->removeFromSuperview();
}

void ProfileViewController::notEnoughEnergy() {
    view();
    // Written at each opening, because an upgrade finished since the view loaded can push the
    // level sum over the limit that makes refills cost something.
    labelFillEnergyPrice->setText(format("%d", refillPrice()));
    cover(viewNotEnoughEnergy);
}

void ProfileViewController::closeNotEnoughEnergy() {
    if (viewNotEnoughEnergy) viewNotEnoughEnergy->removeFromSuperview();
}

void ProfileViewController::notEnoughCoinsCloseButton(View*) {
    SoundManager::playSoundFileFormatInLoop("loading_2", "wav", false);
    closeNotEnoughCoinsView();
}

void ProfileViewController::notEnoughDiamondsCloseButton(View*) {
    SoundManager::playSoundFileFormatInLoop("loading_2", "wav", false);
    closeNotEnoughDiamonds();
}

void ProfileViewController::notEnoughEnergyCloseButton(View*) {
    SoundManager::playSoundFileFormatInLoop("loading_2", "wav", false);
    closeNotEnoughEnergy();
    // Closes the coins pop-up as well, so none is left lying underneath.
    closeNotEnoughCoinsView();
}

}  // namespace qm
