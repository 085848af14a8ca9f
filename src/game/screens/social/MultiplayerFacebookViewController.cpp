/*
 * Runs the friends screen of the multiplayer game: it shows the player's own row and contact list,
 * trades challenges with friends over chat and leads both sides into a duel. matchState_ and
 * matchGamecenterFriendID_ together describe the current handshake, and the challenge, waiting and
 * match-starting overlays show it to the player. A challenge goes out through invitePlayer or
 * comes in through handleMatchInvite; once agreed, startMatchWithFriendGamecenterIDWithToken
 * fetches the friend's record and searches for the match, playerConnected arms the countdown and
 * startGame hands over to the duel. Network answers can arrive late, so their callbacks test a
 * weak copy of alive_ before they touch the screen.
 */
#include "game/screens/social/MultiplayerFacebookViewController.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "core/Clock.h"
#include "core/Log.h"
#include "core/NotificationCenter.h"
#include "core/Settings.h"
#include "game/multiplayer/MatchSearchAnalytics.h"
#include "game/multiplayer/SingletonGameCenter.h"
#include "game/multiplayer/SingletonRankingManager.h"
#include "game/records/RecordsManager.h"
#include "game/screens/duel/EnergyRow.h"
#include "game/screens/social/MultiplayerContactCell.h"
#include "game/screens/social/MultiplayerContactListViewController.h"
#include "game/screens/duel/MultiplayerRankingViewController.h"
#include "game/screens/shop/ShopPopUpViewController.h"
#include "game/shop/ShopManager.h"
#include "game/shop/WeaponUpgradeParameters.h"
#include "game/support/Edition.h"
#include "game/support/SoundManager.h"
#include "game/support/Utils.h"
#include "libs/analytics/GameAnalytics.h"
#include "libs/chat/Contact.h"
#include "libs/chat/LarkChatManager.h"
#include "libs/social/BRMFacebookDialogHelper.h"
#include "libs/social/BRMFacebookSessionWithCache.h"
#include "platform/Platform.h"
#include "ui/ActivityIndicatorView.h"
#include "ui/Button.h"
#include "ui/GestureRecognizer.h"
#include "ui/ImageAsset.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/LayoutBindings.h"
#include "ui/RemoteImageView.h"
#include "ui/TableView.h"
#include "ui/ViewAnimation.h"

namespace qm {
namespace {

using W = WeaponUpgradeParameters;
using M = MultiplayerFacebookViewController;

RecordsManager& record() { return RecordsManager::sharedRecordsManager(); }
// Device time corrected by the network time offset. giveEnergy passes it on together with the flag
// that tells whether that offset has been retrieved.
double networkNow() { return Clock::shared().now() + W::getNtpOffset(); }

// Text formats filled with outside text: the text is only ever an argument.
std::string fill(const char* pattern, const std::string& text) {
    // snprintf writes at most 512 bytes including the terminator, so a very long name is cut short
    // rather than overrunning the buffer. The pattern must hold exactly one %s.
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, pattern, text.c_str());
    return buffer;
}
// The pattern must hold exactly one int conversion, such as %i or %d. 64 bytes hold the longest
// int plus the few words used with it here.
std::string fill(const char* pattern, int value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, pattern, value);
    return buffer;
}

void play(const char* sound) { SoundManager::playSoundFileFormatInLoop(sound, "wav", false); }

}  // namespace

M::MultiplayerFacebookViewController(LarkChatManager* chat)
    : ViewController("MultiplayerFacebookViewController"), chat_(chat) {}

M::~MultiplayerFacebookViewController() {
    // The match layer holds this screen while it is its listener, so it holds it no more here.
    *alive_ = false;
    // The timer callbacks capture a bare this, so a timer left running would call into a destroyed
    // screen. The loop goes over pointers because cancelTimer also sets each id back to 0.
    for (TimerId* timer : {&timerEnergy_, &startGameTimer_, &backEnableTimer_, &connectionErrorTimer_}) cancelTimer(*timer);
    friendMatchMaker_.reset();
    facebookDialogHelper_.reset();
}

const LayoutBindings& M::layoutBindings() const {
    // Built on the first call and then shared by every instance of the screen, which is why the
    // entries are member pointers and not pointers into one object.
    static const LayoutBindings bindings = [] {
        LayoutBindings b;
        b.outlet("buttonBack", &M::buttonBack)
            .outlet("buttonBackMatchStarting", &M::buttonBackMatchStarting)
            .outlet("buttonRanking", &M::buttonRanking)
            .outlet("buttonInviteFriends", &M::buttonInviteFriends)
            .outlet("buttonChallengeAccept", &M::buttonChallengeAccept)
            .outlet("buttonChallengeDecline", &M::buttonChallengeDecline)
            .outlet("buttonCancelChallenge", &M::buttonCancelChallenge)
            .outlet("imageViewChallenge", &M::imageViewChallenge)
            .outlet("imageViewMatchStarting", &M::imageViewMatchStarting)
            .outlet("imageViewWaitingChallengedFriendAnswer", &M::imageViewWaitingChallengedFriendAnswer)
            .outlet("imageViewPlayerTrophy", &M::imageViewPlayerTrophy)
            .outlet("playerFacebookPicture", &M::playerFacebookPicture)
            .outlet("labelChallenge", &M::labelChallenge)
            .outlet("labelMatchStarting", &M::labelMatchStarting)
            .outlet("labelNoFriendsWereFound", &M::labelNoFriendsWereFound)
            .outlet("labelPlayerName", &M::labelPlayerName)
            .outlet("labelPlayerTrophies", &M::labelPlayerTrophies)
            .outlet("labelWaitingChallengedFriendAnswer", &M::labelWaitingChallengedFriendAnswer)
            .outlet("labelEnergyTime", &M::labelEnergyTime)
            .outlet("labelMoreIn", &M::labelMoreIn)
            .outlet("labelNoInternetConnection", &M::labelNoInternetConnection)
            .outlet("lb_multiplayer_money", &M::lb_multiplayer_money)
            .outlet("lb_diamonds", &M::lb_diamonds)
            .outlet("_contactListContainer", &M::_contactListContainer)
            .outlet("viewChallenge", &M::viewChallenge)
            .outlet("viewMatchStarting", &M::viewMatchStarting)
            .outlet("viewWaitingChallengedFriendAnswer", &M::viewWaitingChallengedFriendAnswer);
        // The outlet names count from 1 and the array from 0: "energia1" fills energyIcons[0],
        // "energia2" fills energyIcons[1], and so on up to kMaxEnergy.
        for (int e = 0; e < kMaxEnergy; ++e)
            b.outletIn<M, ImageView>("energia" + std::to_string(e + 1),
                                     [e](M& m) -> std::shared_ptr<ImageView>& { return m.energyIcons[size_t(e)]; });
        // The action name "cancelChallenge" is tied to cancelChallengeButton, while pressBack
        // calls cancelChallenge directly.
        b.action("goBack", &M::goBack)
            .action("goRanking", &M::goRanking)
            .action("inviteFriends", &M::inviteFriends)
            .action("moreCoins", &M::moreCoins)
            .action("goMultiplayerShopPopUp", &M::goMultiplayerShopPopUp)
            .action("challengeAccept", &M::challengeAccept)
            .action("challengeDecline", &M::challengeDecline)
            .action("cancelChallenge", &M::cancelChallengeButton)
            .action("goBackMatchStarting", &M::goBackMatchStarting);
        return b;
    }();
    return bindings;
}

// Closes one layer per press: an overlay on screen takes the press first, and the screen itself is
// left when none is shown. The result is true in each case, so a press is used up even when
// goBackMatchStarting ignores it because its button is disabled.
bool M::pressBack() {
    if (isShowingMatchStarting()) goBackMatchStarting();
    else if (isShowingChallenge()) challengeDecline();
    else if (isShowingWaiting()) cancelChallenge();
    else goBack();
    return true;
}

// An id of 0 means that no timer is set, so this may be called at any time. The reference lets it
// clear the caller's field. The one-shot callbacks likewise zero their own field before they do
// their work, so a fired id is not cancelled later.
void M::cancelTimer(TimerId& timer) {
    if (timer) RunLoop::main().cancel(timer);
    timer = 0;
}

void M::releaseChatListeners() {
    friendMatchMaker_.reset();
    // The isViewLoaded test avoids asking for the list's view just to take it away. After this
    // call contactList_ is null, which is why helpers such as friendName and firstOnlineFriend
    // test it.
    if (contactList_ && contactList_->isViewLoaded()) contactList_->view()->removeFromSuperview();
    contactList_.reset();
}

// ---- life cycle ---------------------------------------------------------------------

void M::viewDidLoad() {
    facebookDialogHelper_ = std::make_shared<BRMFacebookDialogHelper>();
    // Without a chat client of its own the screen uses the shorter constructor; tryLogin falls
    // back to the shared client in the same case.
    friendMatchMaker_ = chat_ ? std::make_unique<FriendMatchMaker>(this, FriendMatchMakerParentKind::FriendsScreen, *chat_)
                              : std::make_unique<FriendMatchMaker>(this, FriendMatchMakerParentKind::FriendsScreen);
    // The list observes the matchmaker's challenges and hands each received one to this screen.
    contactList_ = std::make_shared<MultiplayerContactListViewController>(chat_, this);
    // The list is sized here but not yet put into the container; loadPlayerData attaches it on
    // each appearance.
    contactList_->view()->setFrame(_contactListContainer->bounds());
    activityIndicatorView = std::make_shared<ActivityIndicatorView>(ActivityIndicatorView::Style::WhiteLarge);
    activityIndicatorView->startAnimating();
    // The trophy icon and count stay hidden until loadPlayerData has a score to show, so no empty
    // or stale number is seen.
    imageViewPlayerTrophy->setHidden(true);
    labelPlayerTrophies->setHidden(true);
    labelNoFriendsWereFound->setHidden(true);
    const float s = Utils::getScaleFactor();
    auto font = [](const std::shared_ptr<Label>& label, const char* name, float size) {
        if (label) label->setFont(Font::named(name, size));
    };
    // Font sizes are base sizes multiplied by the screen scale: at a scale of 1 the money labels
    // get 1.4 * 22 = 30.8 and the energy labels 22 * 0.8 = 17.6.
    font(lb_diamonds, "Arvo-BoldItalic", 1.4f * 22 * s);
    font(lb_multiplayer_money, "Arvo-BoldItalic", 1.4f * 22 * s);
    for (const auto& label : {labelChallenge, labelMatchStarting, labelNoFriendsWereFound, labelWaitingChallengedFriendAnswer})
        font(label, "Arvo-BoldItalic", 28 * s);
    font(labelPlayerName, "Arvo-BoldItalic", 26 * s);
    font(labelPlayerTrophies, "Arvo-BoldItalic", 32 * s);
    font(labelEnergyTime, "Arvo-BoldItalic", 22 * 0.8f * s);
    font(labelMoreIn, "Arvo-Bold", 22 * 0.8f * s);
    // The overlays come attached to the layout. They are taken out here because having a superview
    // is what the isShowing methods read as "on screen"; left in place, pressBack would act on an
    // overlay that nobody opened.
    for (const auto& overlay : {viewChallenge, viewMatchStarting, viewWaitingChallengedFriendAnswer})
        if (overlay) overlay->removeFromSuperview();
    if (TableView* table = contactList_->getTableView())
        table->addGestureRecognizer(std::make_shared<SwipeGestureRecognizer>(
            [this](GestureRecognizer& swipe) { didSwipe(swipe); },
            SwipeGestureRecognizer::Right | SwipeGestureRecognizer::Left));
    // Start with no handshake. The false active_ also makes the first viewWillAppear reset the
    // cells.
    active_ = false;
    matchFacebookFriendID_.clear();
    matchGamecenterFriendID_.clear();
    matchState_ = MatchStateIdle;
}

void M::placeSpinner() {
    // The centre is in the container's own coordinates: a container of 300 by 200 puts the spinner
    // at 150, 100. Alpha is set back to 1 because handleFinishPopulatingContacts fades the spinner
    // to 0 before removing it.
    const Rect bounds = _contactListContainer->bounds();
    activityIndicatorView->setCenter(Point{bounds.size.width / 2, bounds.size.height / 2});
    activityIndicatorView->setAlpha(1);
    _contactListContainer->addSubview(activityIndicatorView);
}

void M::viewWillAppear(bool) {
    // Called for its effect: the outlets and the contact list used below exist once the view has
    // been loaded.
    view();
    contactList_->didFinishPopulatingContacts();
    placeSpinner();
    // active_ still holds the value from before this appearance. It is false on the first opening
    // and after goBack or startGame, and then the cells are reset; when the screen was merely
    // covered it is still true and the cells are kept.
    if (!active_) {
        if (!contactList_->hasPopulatedContacts()) placeSpinner();
        contactList_->resetCells();
    }
    // This call also puts the list's view back into the container, from which viewDidDisappear
    // removed it.
    loadPlayerData();
    if (SingletonGameCenter::getInstance().isPlayerAuthenticated()) updateContactList();
    updateView();
    setTimerEnergy();
}

void M::viewDidAppear(bool) {
    buttonBackMatchStarting->setEnabled(true);
    // Set here and not in viewWillAppear, which needs the earlier value to decide whether to reset
    // the cells. From now on connectionError is acted upon.
    active_ = true;
    QM_LOG_INFO("Friends screen: open with %d friends, %d online", contactList_->getNumberOfContacts(),
                int(contactList_->contactList().onlineContacts().size()));
}

void M::viewWillDisappear(bool) { cancelTimer(timerEnergy_); }

void M::viewDidDisappear(bool) {
    // With the overlay gone isShowingMatchStarting is false, so a friend's record that arrives
    // after this starts no search. The ids are cleared here too, so code that needs them must run
    // before the screen disappears, as startGame does.
    if (viewMatchStarting) viewMatchStarting->removeFromSuperview();
    if (contactList_ && contactList_->isViewLoaded()) contactList_->view()->removeFromSuperview();
    matchFacebookFriendID_.clear();
    matchGamecenterFriendID_.clear();
}

// ---- refresh and player data ------------------------------------------------------------

void M::updateView() {
    // The labels are bound when the view loads, so before that there is nothing to write to.
    if (!isViewLoaded()) return;
    lb_multiplayer_money->setText(fill("%i", record().buck()));
    lb_diamonds->setText(fill("%i", record().diamante()));
    // The icon at index i stands for energy point i + 1. With an energy of 3, indexes 0 to 2 are
    // shown and index 3 is hidden because 3 < 4. Icons without a bound view are skipped.
    const int energy = record().energy();
    for (int i = 0; i < kMaxEnergy; ++i)
        if (energyIcons[size_t(i)]) energyIcons[size_t(i)]->setHidden(energy < i + 1);
}

void M::giveEnergy() {
    view();
    // A fresh EnergyRow is made for each refresh, so no countdown state is kept in this screen. It
    // borrows the labels as raw pointers, reads the energy through the first callback and has the
    // icons and totals redrawn through the second.
    EnergyRow{labelEnergyTime.get(), labelMoreIn.get(), labelNoInternetConnection.get(), EnergyRow::MinutesForm::PlainSeconds,
              [] { return record().energy(); }, [this] { updateView(); }}
        .refresh(record(), networkNow(), W::getNtpOffset_retrieved());
}

void M::setTimerEnergy() {
    // Refreshing first spares the player a second of outdated text. The old timer is cancelled
    // before the new one is stored; otherwise its id would be lost and two timers would tick at
    // once.
    giveEnergy();
    cancelTimer(timerEnergy_);
    timerEnergy_ = RunLoop::main().every(1.0, [this] { giveEnergy(); });
}

void M::loadPlayerData() {
    std::weak_ptr<bool> alive = alive_;
    SingletonRankingManager::getInstance().requestPlayerWithGameCenterIDCachedWithCompletionHandler(
        std::nullopt, true, [this, alive](const std::optional<Value>& found, const std::optional<std::string>& error) {
            // The expiry test comes first because the rest of the callback uses members. An error
            // or a score that is not a number leaves the trophies as they are.
            if (alive.expired() || error || !found || !(*found)["score"].isNumber()) return;
            const std::string text = Utils::convertIntToFormattedString(int((*found)["score"].asDouble()));
            // Each appearance asks again. When the same score is already visible, the layout and
            // the fade are skipped, so the number does not blink.
            if (labelPlayerTrophies->text() == text && !labelPlayerTrophies->isHidden()) return;
            labelPlayerTrophies->setText(text);
            labelPlayerTrophies->sizeToFit();
            // Icon and label are centred as a pair under the picture. h is half of their joint
            // width plus 10 percent, and that extra becomes the gap. With an icon 40 wide, a label
            // 60 wide and a centre of 200, h is 55: the icon covers 145 to 185 and the label 195
            // to 255, leaving 10 between them. sizeToFit has to come before this, since the
            // label's width depends on its new text.
            const Rect icon = imageViewPlayerTrophy->frame(), label = labelPlayerTrophies->frame();
            const float centre = playerFacebookPicture->frame().midX();
            const float h = 1.1f * (icon.size.width + label.size.width) / 2;
            imageViewPlayerTrophy->setFrame(Rect{centre - h, icon.origin.y, icon.size.width, icon.size.height});
            labelPlayerTrophies->setFrame(
                Rect{centre + h - label.size.width, icon.midY() - label.size.height / 2, label.size.width, label.size.height});
            // Both are made transparent before they are unhidden, so they do not flash at full
            // strength before the fade.
            imageViewPlayerTrophy->setAlpha(0);
            labelPlayerTrophies->setAlpha(0);
            imageViewPlayerTrophy->setHidden(false);
            labelPlayerTrophies->setHidden(false);
            ViewAnimation::animate(0.3, [icon = imageViewPlayerTrophy.get(), text = labelPlayerTrophies.get()] {
                icon->setAlpha(1);
                text->setAlpha(1);
            });
        });
    // Attach the list only if it is not in the container already. It is added above the spinner,
    // so the spinner is then brought back to the front.
    if (contactList_->view()->superview() != _contactListContainer.get()) {
        contactList_->view()->setFrame(_contactListContainer->bounds());
        _contactListContainer->addSubview(contactList_->view());
        _contactListContainer->bringSubviewToFront(activityIndicatorView.get());
    }
    // The player's own row: his chat id and name (the social name once known, else the alias).
    const RecordsManager& r = record();
    auto me = Contact::contactWithId(chatIdForGameCenterId(r.multiplayer_gamecenterID()));
    me->setName(!r.facebookName().empty() ? r.facebookName() : r.multiplayer_alias());
    // Without an id the contact is not given to the list. If the list has no earlier contact of
    // its own, tryLogin then finds nobody to connect, though the name is still shown.
    if (!me->id().empty()) contactList_->setMyContact(me);
    playerFacebookName_ = me->name();
    labelPlayerName->setText(playerFacebookName_);
    BRMFacebookSessionWithCache& social = BRMFacebookSessionWithCache::instance();
    // The name set above serves until this answer comes. If the request fails, that name stays and
    // no picture is requested.
    if (social.isSessionOpen()) {
        social.requestCurrentUserNameAndIdWithCompletionHandler(
            [this, alive](const std::optional<std::string>& id, const std::optional<std::string>& name,
                          const BRMFacebookSession::Error& error) {
                if (alive.expired()) return;
                if (error || !id || !name) {
                    QM_LOG_WARN("Friends screen: the social network did not name the player; the old name stays");
                    return;
                }
                // The id is stored before loadPlayerPicture runs, because that method gives up on
                // an empty id. Both fields are written to the records before the single save.
                playerFacebookID_ = *id;
                record().setFacebookID(*id);
                record().setFacebookName(*name);
                record().save();
                SingletonRankingManager::getInstance().sendPlayerFacebookIDWithCompletionHandler(*id);
                playerFacebookName_ = *name;
                labelPlayerName->setText(*name);
                if (const auto& me = contactList_->myContact(); me && !me->id().empty()) me->setName(*name);
                loadPlayerPicture();
            });
    }
    // Runs after setMyContact, since tryLogin reads the list's own contact.
    tryLogin();
}

void M::loadPlayerPicture() {
    // The id is known only after the social network has answered; until then there is nothing to
    // ask for.
    if (playerFacebookID_.empty()) return;
    std::weak_ptr<bool> alive = alive_;
    BRMFacebookSessionWithCache::instance().requestUserSquarePictureByFBIdWithCompletionHandler(
        playerFacebookID_, [this, alive](const BRMFacebookSession::Picture& picture, const std::string&,
                                         const BRMFacebookSession::Error& error) {
            if (alive.expired() || error || !picture) return;
            // The asset name includes the user's id, so pictures of different users get different
            // names: id 123 gives "facebook-123".
            playerFacebookPicture->setImage(ImageAsset::fromImage(*picture, "facebook-" + playerFacebookID_));
        });
}

void M::tryLogin() {
    LarkChatManager& chat = chat_ ? *chat_ : LarkChatManager::sharedInstance();
    const auto& me = contactList_->myContact();
    // A client already online or on its way is left alone.
    if (!me || me->id().empty() || !chat.isDisconnected()) return;
    // Connects with the id form that loadPlayerData gave to the player's own contact, so list and
    // chat agree on who the player is. The nickname is the multiplayer alias, even when the screen
    // shows the social name.
    chat.connectWithIDAndNickname(chatIdForGameCenterId(record().multiplayer_gamecenterID()), record().multiplayer_alias());
}

void M::updateContactList() {
    // Both callers check first that the player is authenticated, as the request is made with the
    // player's id.
    const auto id = SingletonGameCenter::getInstance().getPlayerID();
    std::weak_ptr<bool> alive = alive_;
    SingletonRankingManager::getInstance().requestFriendWithGameCenterIDCachedWithCompletionHandler(
        id, true, [this, alive](const std::optional<Value>& found, const std::optional<std::string>& error) {
            if (alive.expired() || error || !found) return;
            if ((*found)["fb_uid"].isString() && (*found)["game_center_id"].isString())
                contactList_->forceUpdateCell(chatIdForGameCenterId((*found)["game_center_id"].asString()));
            // Cleared after each answer that brought a record, even when no cell was updated, so
            // that a later request does not rest on this one.
            SingletonRankingManager::getInstance().clearCacheForFriendWithGameCenterID();
        });
}

void M::handleFinishPopulatingContacts() {
    if (activityIndicatorView && activityIndicatorView->superview()) {
        // The spinner fades first and is removed when the animation ends. The completion holds a
        // weak pointer, so it does not keep the spinner alive if the screen is gone by then.
        ViewAnimation::animate(
            0.3, [spinner = activityIndicatorView.get()] { spinner->setAlpha(0); },
            [spinner = std::weak_ptr<ActivityIndicatorView>(activityIndicatorView)](bool) {
                if (auto s = spinner.lock()) s->removeFromSuperview();
            });
    }
    checkLabelNoFriendsWereFound();
}

void M::checkLabelNoFriendsWereFound() {
    // The label is visible exactly when the list has no contacts. The guard covers calls made
    // before the view is loaded or after the list was released.
    if (isViewLoaded() && contactList_) labelNoFriendsWereFound->setHidden(contactList_->getNumberOfContacts() != 0);
}

// Gives the first id in the list's order of online contacts, or an empty string when nobody is
// online or the list has been released.
std::string M::firstOnlineFriend() {
    if (!contactList_) return {};
    const std::vector<std::string> online = contactList_->onlineContactIds();
    return online.empty() ? std::string() : online.front();
}

void M::didSwipe(GestureRecognizer& recognizer) {
    // Acting on the Ended state gives one reaction per swipe. Left and right swipes both arrive
    // here and are treated alike.
    if (recognizer.state() != GestureRecognizerState::Ended || !contactList_) return;
    TableView* table = contactList_->getTableView();
    if (!table) return;
    // The position is taken in the table's own coordinates, so scrolling is accounted for. A swipe
    // that hits no row, or a row whose cell is of another type, is ignored.
    const auto path = table->indexPathForRowAtPoint(recognizer.locationInView(table));
    if (!path) return;
    auto* cell = dynamic_cast<MultiplayerContactCell*>(table->cellForRowAtIndexPath(*path));
    if (!cell || !cell->contact()) return;
    const std::string id = cell->contact()->id();
    // The cell reacts only to a friend who is in the contact list and whom the records also mark
    // as added.
    if (contactList_->contactList().contactWithId(id) && record().hasAddedFriendWithId(id)) cell->didSwipe();
}

// An unknown friend gives an empty string, not an error. handleMatchInvite and the match start
// test for that and use a sentence without a name.
std::string M::friendName(const std::string& friendId) {
    return contactList_ ? contactList_->getNameWithFriendID(friendId).value_or(std::string()) : std::string();
}

std::string M::friendPicture(const std::string& friendId) {
    return contactList_ ? contactList_->getURLStringForPictureWithFriendID(friendId).value_or(std::string()) : std::string();
}

void M::resetFriendCell(const std::string& friendId) {
    // Empty ids are skipped because the handshake's id is cleared once a challenge has been
    // declined or withdrawn.
    if (contactList_ && !friendId.empty()) contactList_->resetCell(friendId);
}

// Callers must set matchGamecenterFriendID_ to this friend first, since the answer is compared
// with it. They also clear matchFacebookFriendID_, so it stays empty when the lookup finds
// nothing.
void M::lookUpFacebookFriendId(const std::string& friendId) {
    std::weak_ptr<bool> alive = alive_;
    SingletonRankingManager::getInstance().requestFriendWithGameCenterIDCachedWithCompletionHandler(
        "G:" + friendId, false,
        [this, alive, friendId](const std::optional<Value>& found, const std::optional<std::string>& error) {
            // An answer about a friend of an earlier handshake is dropped.
            if (alive.expired() || friendId != matchGamecenterFriendID_ || error || !found) return;
            if ((*found)["fb_uid"].isString()) matchFacebookFriendID_ = (*found)["fb_uid"].asString();
        });
}

// ---- challenges ------------------------------------------------------------------------

void M::cover(const std::shared_ptr<View>& overlay) {
    const auto& root = view();
    // The overlay is resized to the full screen each time it is shown. Adding it to the root view
    // is also what turns the matching isShowing method true.
    overlay->setFrame(Rect{0, 0, Utils::getScreenWidth(), Utils::getScreenHeight()});
    overlay->setHidden(false);
    root->addSubview(overlay);
    root->bringSubviewToFront(overlay.get());
}

// The view tree itself is the record of what is shown, so there is no separate flag to keep in
// step. An overlay that was not bound counts as not shown.
bool M::isShowingChallenge() const { return viewChallenge && viewChallenge->superview(); }
bool M::isShowingWaiting() const {
    return viewWaitingChallengedFriendAnswer && viewWaitingChallengedFriendAnswer->superview();
}
bool M::isShowingMatchStarting() const { return viewMatchStarting && viewMatchStarting->superview(); }

void M::invitePlayer(const std::string& friendId) {
    view();
    if (friendId.empty()) return;
    GameAnalytics::sendEvent("MULTIPLAYER - Jogador desafiou amigo via chat/Facebook.");
    // Friend and state are set before the invitation is sent, so that an answer finds the
    // handshake it belongs to. handleMatchReject ignores answers in any state but
    // MatchStateWaitingAnswer.
    matchGamecenterFriendID_ = friendId;
    matchFacebookFriendID_.clear();
    matchState_ = MatchStateWaitingAnswer;
    lookUpFacebookFriendId(friendId);
    if (!friendMatchMaker_->sendMatchInvitationToWithMessage(friendId, fill("%s wants to play now!", playerFacebookName_))) {
        // Nothing went out (the player's own id): there is no answer to wait for.
        matchState_ = MatchStateIdle;
        // Clearing the id also makes the lookup started above drop its answer, because the ids no
        // longer match.
        matchGamecenterFriendID_.clear();
        return;
    }
    imageViewWaitingChallengedFriendAnswer->setImageWithURL(friendPicture(friendId),
                                                            ImageAsset::named(SingletonGameCenter::kGenericAvatar));
    labelWaitingChallengedFriendAnswer->setText(fill("Waiting for %s...", friendName(friendId)));
    cover(viewWaitingChallengedFriendAnswer);
    QM_LOG_INFO("Friends screen: challenged %s", excerpt(friendId).c_str());
}

void M::cancelChallenge() {
    // After a refusal the state is already idle and the overlay still shows the "declined" text;
    // this then just closes it. With an open challenge the state goes idle before the invitation
    // is withdrawn, so a refusal arriving from then on is ignored.
    if (matchState_ == MatchStateWaitingAnswer) {
        matchState_ = MatchStateIdle;
        friendMatchMaker_->cancelInvite();
        resetFriendCell(matchGamecenterFriendID_);
    }
    if (viewWaitingChallengedFriendAnswer) viewWaitingChallengedFriendAnswer->removeFromSuperview();
    play("loading_2");
}

void M::handleMatchReject() {
    if (matchState_ != MatchStateWaitingAnswer) return;
    // The text is built before the ids are cleared, as it needs the friend's name. The overlay
    // stays up with this message until the player closes it or another challenge or match replaces
    // it.
    labelWaitingChallengedFriendAnswer->setText(fill("%s declined the challenge!", friendName(matchGamecenterFriendID_)));
    QM_LOG_INFO("Friends screen: %s declined the challenge", excerpt(matchGamecenterFriendID_).c_str());
    matchFacebookFriendID_.clear();
    matchGamecenterFriendID_.clear();
    matchState_ = MatchStateIdle;
    play("loading_8");
}

void M::handleMatchInvite(const std::string& senderId) {
    view();
    if (senderId.empty()) return;
    if (matchState_ == MatchStateChallenged && senderId == matchGamecenterFriendID_) {
        // His challenge is already on screen (heard twice): keep it rather than refusing it.
        QM_LOG_INFO("Friends screen: the challenge of %s is already shown", excerpt(senderId).c_str());
        return;
    }
    // One handshake at a time: if the player is waiting for A and B sends a challenge, B is
    // refused at once and the wait for A goes on untouched.
    if (matchState_ == MatchStateChallenged || matchState_ == MatchStateWaitingAnswer) {
        QM_LOG_INFO("Friends screen: busy; the challenge of %s is refused", excerpt(senderId).c_str());
        friendMatchMaker_->rejectRequestFrom(senderId);
        return;
    }
    // The id is stored before the lookup, whose answer is kept only while it matches this id.
    matchGamecenterFriendID_ = senderId;
    matchFacebookFriendID_.clear();
    matchState_ = MatchStateChallenged;
    lookUpFacebookFriendId(senderId);
    imageViewChallenge->setImageWithURL(friendPicture(senderId), ImageAsset::named(SingletonGameCenter::kGenericAvatar));
    const std::string name = friendName(senderId);
    labelChallenge->setText(name.empty() ? std::string("You have been challenged!") : fill("%s challenged you!", name));
    // The waiting overlay may still be up with the message of a declined challenge, so it makes
    // way for the new one.
    if (viewWaitingChallengedFriendAnswer) viewWaitingChallengedFriendAnswer->removeFromSuperview();
    cover(viewChallenge);
    play("loading_8");
    QM_LOG_INFO("Friends screen: %s challenged the player", excerpt(senderId).c_str());
}

void M::challengeAccept(View*) {
    if (!isShowingChallenge()) return;
    GameAnalytics::sendEvent("MULTIPLAYER - Jogador aceitou desafio de amigo via chat/Facebook.");
    // Accepting does not start the match here. The state stays MatchStateChallenged until
    // startMatchWithFriendGamecenterIDWithToken runs, so in the meantime challenges from others
    // are refused and the challenger can still withdraw.
    friendMatchMaker_->acceptRequestFrom(matchGamecenterFriendID_);
    viewChallenge->removeFromSuperview();
}

void M::challengeDecline(View*) {
    if (!isShowingChallenge()) return;
    // Idle is set before the refusal is sent, so a withdrawal by the challenger from then on is
    // ignored. The id is kept because the friend's cell is reset with it below.
    matchState_ = MatchStateIdle;
    friendMatchMaker_->rejectRequestFrom(matchGamecenterFriendID_);
    viewChallenge->removeFromSuperview();
    resetFriendCell(matchGamecenterFriendID_);
    play("loading_2");
}

void M::handleMatchCancel(const std::string& senderId) {
    // A withdrawal counts only if it comes from the friend whose challenge is shown. One from
    // somebody who was refused while the player was busy must not close another friend's
    // challenge.
    if (matchState_ != MatchStateChallenged || senderId != matchGamecenterFriendID_) return;
    QM_LOG_INFO("Friends screen: %s withdrew the challenge", excerpt(senderId).c_str());
    matchFacebookFriendID_.clear();
    matchGamecenterFriendID_.clear();
    matchState_ = MatchStateIdle;
    if (viewChallenge) viewChallenge->removeFromSuperview();
    play("loading_8");
}

// ---- the match ---------------------------------------------------------------------------

void M::startMatchWithFriendGamecenterIDWithToken(const std::string& friendId, uint32_t token) {
    view();
    // A new number makes answers still under way for an earlier start outdated: if start 3 is
    // waiting for its record when start 4 begins, the answer for 3 is dropped.
    ++handshake_;
    matchGamecenterFriendID_ = friendId;
    // Start of the time span that getAnalyticsTimeElapsed reports when the duel begins.
    timeWhenPlayerCanStartMatch_ = Clock::shared().sinceReferenceDate();
    matchState_ = MatchStateStarting;
    if (viewWaitingChallengedFriendAnswer) viewWaitingChallengedFriendAnswer->removeFromSuperview();
    if (viewChallenge) viewChallenge->removeFromSuperview();
    // Timers of an earlier handshake must not start a duel or show an error on this one. The back
    // button is enabled again because playerConnected may have disabled it.
    cancelTimer(startGameTimer_);
    cancelTimer(backEnableTimer_);
    cancelTimer(connectionErrorTimer_);
    buttonBackMatchStarting->setEnabled(true);
    imageViewMatchStarting->setImageWithURL(friendPicture(friendId), ImageAsset::named(SingletonGameCenter::kGenericAvatar));
    labelMatchStarting->setText("");
    // Set to transparent before it is added, so that the fade below starts from nothing.
    viewMatchStarting->setAlpha(0);
    cover(viewMatchStarting);
    play("loading_8");
    ViewAnimation::animate(0.3, [overlay = viewMatchStarting.get()] { overlay->setAlpha(1); });

    SingletonGameCenter& gc = SingletonGameCenter::getInstance();
    // Both listeners are registered before the search begins in the callback below, so the game
    // screen and this screen are in place when a connection is reported.
    if (auto match = matchDelegate_ ? matchDelegate_() : nullptr) gc.setDelegate(match);
    else QM_LOG_WARN("Friends screen: there is no game screen to play the duel");
    // This shared_ptr points at the listener part of the screen but shares ownership of the whole
    // object. shared_from_this requires that the screen is already owned by a shared_ptr.
    gc.setViewDelegate(std::shared_ptr<DelegateMultiplayerViewController>(shared_from_this(), this));

    labelMatchStarting->setText("Loading friend data...");
    QM_LOG_INFO("Friends screen: the match with %s starts in group %u", excerpt(friendId).c_str(), token);
    std::weak_ptr<bool> alive = alive_;
    const uint64_t handshake = handshake_;
    SingletonRankingManager::getInstance().requestFriendWithGameCenterIDCachedWithCompletionHandler(
        "G:" + friendId, true,
        [this, alive, handshake, friendId, token](const std::optional<Value>&, const std::optional<std::string>& error) {
            // Three reasons to drop the answer: the screen is gone, a newer start has taken over,
            // or the player has left the overlay. In the last case going on would begin a search
            // that was just called off.
            if (alive.expired() || handshake != handshake_ || !isShowingMatchStarting()) return;
            if (error) {
                QM_LOG_WARN("Friends screen: the friend's record did not come (%s)", excerpt(*error).c_str());
                labelMatchStarting->setText("Connection error!");
                cancelTimer(connectionErrorTimer_);
                // The delay leaves the message readable before the overlay closes. Storing the id
                // lets goBackMatchStarting or a new start cancel it.
                connectionErrorTimer_ = RunLoop::main().after(kConnectionErrorDelay, [this] {
                    connectionErrorTimer_ = 0;
                    handleMatchConnectionError();
                });
                return;
            }
            const std::string name = friendName(friendId);
            labelMatchStarting->setText(name.empty() ? std::string("Starting match...") : fill("Starting match with %s...", name));
            // The search waits for the friend's record but does not use its content: an answer
            // without an error is enough. The token passed in chooses the group that is searched.
            SingletonGameCenter::getInstance().findMatchForTier(token);
        });
}

void M::connectionError(const GameCenterError&) {
    // startGame and goBack clear active_, so errors reported after the duel took over or the
    // screen was left do not touch this overlay.
    if (!active_) return;
    labelMatchStarting->setText("Connection error!");
    // The pending duel is stopped first, otherwise it could still start while the error is shown.
    // A second error restarts the delay instead of adding another timer.
    cancelTimer(startGameTimer_);
    cancelTimer(connectionErrorTimer_);
    connectionErrorTimer_ = RunLoop::main().after(kConnectionErrorDelay, [this] {
        connectionErrorTimer_ = 0;
        handleMatchConnectionError();
    });
}

void M::loginSuccessful() {
    GameAnalytics::sendEventWithParameters("MULTIPLAYER: Logou no Game Center", Value(Value::Dictionary{{"tela", "Facebook"}}));
}

void M::playerConnected(const std::string& alias) {
    QM_LOG_INFO("Friends screen: %s is connected; the duel starts in %.0f s", excerpt(alias).c_str(), kStartDelay);
    // Two separate delays run from here: one gives the back button back, the other starts the
    // duel. If the button returns first, the player can still leave, because goBackMatchStarting
    // cancels the start. A repeated call restarts both delays.
    cancelTimer(backEnableTimer_);
    backEnableTimer_ = RunLoop::main().after(kBackDisabledFor, [this] {
        backEnableTimer_ = 0;
        timeoutButtonBackEnable();
    });
    buttonBackMatchStarting->setEnabled(false);
    cancelTimer(startGameTimer_);
    startGameTimer_ = RunLoop::main().after(kStartDelay, [this] {
        startGameTimer_ = 0;
        startGame();
    });
}

void M::timeoutButtonBackEnable() {
    if (buttonBackMatchStarting) buttonBackMatchStarting->setEnabled(true);
}

void M::handleMatchConnectionError() {
    cancelTimer(startGameTimer_);
    if (viewMatchStarting) viewMatchStarting->removeFromSuperview();
    // The id must still be set here: it selects the invitations to drop and the cell to reset.
    friendMatchMaker_->removeInvitesWithPlayerID(matchGamecenterFriendID_);
    resetFriendCell(matchGamecenterFriendID_);
}

void M::goBackMatchStarting(View*) {
    // pressBack calls this method without going through the button, so the disabled state has to
    // be tested here as well.
    if (buttonBackMatchStarting && !buttonBackMatchStarting->isEnabled()) return;
    SingletonGameCenter::getInstance().cancelFindMatch();
    // Leaving the overlay also calls off a duel about to start.
    cancelTimer(startGameTimer_);
    cancelTimer(connectionErrorTimer_);
    // Removing the overlay also stops a record request that is still under way from beginning a
    // search, since its callback tests isShowingMatchStarting.
    if (viewMatchStarting) viewMatchStarting->removeFromSuperview();
    friendMatchMaker_->removeInvitesWithPlayerID(matchGamecenterFriendID_);
    play("loading_2");
}

void M::startGame() {
    GameAnalytics::sendEvent("MULTIPLAYER_GERAL - Jogador iniciou partida.");
    GameAnalytics::sendEventWithParameters("MULTIPLAYER - Jogador iniciou partida com amigo via chat/Facebook.",
                                           Value(Value::Dictionary{{"tempo gasto buscando partida", getAnalyticsTimeElapsed()}}));
    // The invitations are dropped while the friend's id is still known; viewDidDisappear clears it
    // when the screen goes away.
    friendMatchMaker_->removeInvitesWithPlayerID(matchGamecenterFriendID_);
    QM_LOG_INFO("Friends screen: the duel with %s starts", excerpt(matchGamecenterFriendID_).c_str());
    // Cleared before the handover, so connection errors during the duel are ignored here and the
    // cells are reset when the screen appears again.
    active_ = false;
    if (startDuel_) startDuel_(this);
    else QM_LOG_WARN("Friends screen: there is no game screen to start the duel");
}

std::string M::getAnalyticsTimeElapsed() const {
    // Runs from the moment the match overlay opened, so it includes loading the friend's record,
    // the search and the start delay.
    return timeElapsedBucket(Clock::shared().sinceReferenceDate() - timeWhenPlayerCanStartMatch_);
}

std::string M::timeElapsedBucket(double t) { return matchSearchTimeBucket(t); }

std::string M::invitedFriendsBucket(const std::string& result) {
    std::string lower(result);
    // The cast to unsigned char matters: tolower is undefined for negative values, which a plain
    // char can hold for non-ASCII bytes.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    int n = 0;
    // Counts how often "to" occurs in the lowercased text, stepping over both letters after each
    // hit. "to[0]=7&to[1]=9" gives 2 and so "2 amigos".
    for (size_t at = lower.find("to"); at != std::string::npos; at = lower.find("to", at + 2)) ++n;
    // Tested from the top down: 11 gives "10+ amigos", 10 and 5 both give "5 a 10 amigos", and 4
    // or less gives the exact number.
    if (n > 10) return "10+ amigos";
    if (n >= 5) return "5 a 10 amigos";
    return fill("%d amigos", n);
}

// ---- navigation and invitations ---------------------------------------------------------

void M::goBack(View*) {
    // Ends a search still under way before leaving, so no match is found for a player who has
    // gone. The dismissal applies only when another screen presented this one.
    SingletonGameCenter::getInstance().cancelFindMatch();
    active_ = false;
    if (presentingViewController()) dismissViewController(true);
    play("loading_2");
    ShopManager::sharedShopManager().cancelFutureOffer();
}

void M::goRanking(View*) {
    const auto ranking = rankingScreen_ ? rankingScreen_() : nullptr;
    if (!ranking) {
        QM_LOG_WARN("Friends screen: there is no ranking screen to open");
        return;
    }
    // The ranking is laid over this screen as a subview, not presented. Its view is asked for
    // before goRankingFriends and setup, so it is there when they run.
    ranking->view()->setFrame(Rect{0, 0, Utils::getScreenWidth(), Utils::getScreenHeight()});
    view()->addSubview(ranking->view());
    ranking->goRankingFriends();
    ranking->setup();
    play("loading_8");
}

void M::goMultiplayerShopPopUp(View*) {
    play("loading_8");
    ShopPopUpViewController::sharedShopPopUpViewController()->goMultiplayerShopPopUpViewAnimatedWithParent(false, this);
}

void M::moreCoins(View*) {
    goMultiplayerShopPopUp();
    updateView();
}

void M::inviteFriends(View*) {
    BRMFacebookSessionWithCache& social = BRMFacebookSessionWithCache::instance();
    std::weak_ptr<bool> alive = alive_;
    // With an open session the invitation dialog is shown; otherwise the player is asked to log
    // in. A successful login reloads the data but opens no dialog, so inviting takes another
    // press.
    if (social.isSessionOpen()) {
        facebookDialogHelper_->sendInviteToUserFriendsThatDontHaveTheAppWithCompletionHandler(
            "Let's play together the best sniper game!",
            [alive](const std::optional<std::string>& result, const BRMFacebookDialogHelper::Error&) {
                // No result means there is nothing to count, so no event is sent. The callback
                // captures just the weak pointer, because the bucket is worked out from the result
                // text alone.
                if (alive.expired() || !result) return;
                GameAnalytics::sendEventWithParameters(
                    "MULTIPLAYER - Jogador convidou amigos do Facebook para jogar Vuvire.",
                    Value(Value::Dictionary{{"quantidade de amigos convidados", invitedFriendsBucket(*result)}}));
            });
        return;
    }
    // The stored social contacts are reset before the login starts, whether or not it then
    // succeeds.
    record().resetFacebookContacts();
    social.openSessionWithAllowLoginUIWithReadPermissionsFacebookAppIdSuffixCompletionHandler(
        true, {}, Settings::shared().getString("social.facebookAppId"), Edition::isPaid() ? "pro" : "", [this, alive](bool isOpen, const BRMFacebookSession::Error&) {
            if (alive.expired() || !isOpen) return;
            NotificationCenter::defaultCenter().post("facebookGotUserInformation", this);
            // The login can finish while the screen is not active. In that case the spinner and
            // cells are prepared as in viewWillAppear; an active screen keeps its cells and just
            // reloads the data.
            if (!active_) {
                if (!contactList_->hasPopulatedContacts()) placeSpinner();
                contactList_->resetCells();
            }
            loadPlayerData();
            if (SingletonGameCenter::getInstance().isPlayerAuthenticated()) updateContactList();
        });
}

}  // namespace qm
