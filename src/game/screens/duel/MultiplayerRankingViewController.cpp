/*
 * Shows two ranking tables, the world's best players and the social friends, one at a time in a
 * panel that slides in from the right. The opener calls setup, which places the panel and loads
 * the current tab; switchTo swaps the tables and loads again. Each load gathers entries through
 * callbacks, sorts them and reloads its table, which reads them through the data-source methods.
 * The callbacks hold alive_ weakly, and those of the friends list also carry a build number, so
 * late answers are dropped.
 */
#include "game/screens/duel/MultiplayerRankingViewController.h"

#include <cmath>
#include <cstdio>

#include "core/Log.h"
#include "core/NotificationCenter.h"
#include "core/RunLoop.h"
#include "core/Settings.h"
#include "game/config/ABTestManagerSniper.h"
#include "game/multiplayer/SingletonGameCenter.h"
#include "game/multiplayer/SingletonRankingManager.h"
#include "game/records/RecordsManager.h"
#include "game/screens/duel/MultiplayerRankingCell.h"
#include "game/support/Edition.h"
#include "game/support/SoundManager.h"
#include "game/support/Utils.h"
#include "libs/social/BRMFacebookSessionWithCache.h"
#include "ui/ActivityIndicatorView.h"
#include "ui/Button.h"
#include "ui/Font.h"
#include "ui/ImageAsset.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/LayoutBindings.h"
#include "ui/TableView.h"
#include "ui/ViewAnimation.h"

namespace qm {
namespace {
using V = MultiplayerRankingViewController;

// The pattern must take exactly one int; the text is cut at 63 characters.
std::string printed(const char* pattern, int value) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}
}  // namespace

MultiplayerRankingViewController::MultiplayerRankingViewController()
    : ViewController("MultiplayerRankingViewController") {
    // Registered here, ahead of viewDidLoad, where the tables are told to make their cells from
    // that layout.
    MultiplayerRankingCell::registerLayoutClass();
}

MultiplayerRankingViewController::~MultiplayerRankingViewController() {
    *alive_ = false;
    // A nonzero id means the timeout is still pending; it is cancelled so that the run loop keeps
    // no callback for a screen that is gone.
    if (friendsTimeout_) RunLoop::main().cancel(friendsTimeout_);
    // Something else may still hold the tables, so their pointer back to this screen is cleared.
    // They are null when the layout was never loaded.
    for (TableView* table : {tableViewRankingFriends.get(), tableViewRankingTop.get()})
        if (table) table->setDataSource(nullptr);
}

const LayoutBindings& MultiplayerRankingViewController::layoutBindings() const {
    static const LayoutBindings bindings = LayoutBindings()
                                               .outlet("viewRanking", &V::viewRanking)
                                               .outlet("viewRankingContent", &V::viewRankingContent)
                                               .outlet("buttonRankingFriends", &V::buttonRankingFriends)
                                               .outlet("buttonRankingTop", &V::buttonRankingTop)
                                               .optionalOutlet("buttonBack", &V::buttonBack)
                                               .outlet("labelRankingFriends", &V::labelRankingFriends)
                                               .outlet("labelRankingTop", &V::labelRankingTop)
                                               .outlet("labelPlayerRanking", &V::labelPlayerRanking)
                                               .outlet("tableViewRankingFriends", &V::tableViewRankingFriends)
                                               .outlet("tableViewRankingTop", &V::tableViewRankingTop)
                                               .outlet("activityIndicatorViewFriends", &V::activityIndicatorViewFriends)
                                               .outlet("activityIndicatorViewTop", &V::activityIndicatorViewTop)
                                               .action("goRankingFriends", &V::goRankingFriends)
                                               .action("goRankingTop", &V::goRankingTop)
                                               .action("goBack", &V::goBack);
    return bindings;
}

void MultiplayerRankingViewController::viewDidLoad() {
    // Set directly and not through switchTo, which would load the tab at once; the first load
    // waits for setup.
    currentTab_ = kTabTop;
    const float s = Utils::getScaleFactor();
    labelRankingFriends->setFont(Font::named("Arvo", 26 * s));
    labelRankingTop->setFont(Font::named("Arvo", 26 * s));
    labelRankingTop->setText(printed("WORLD %d", kWorldCount));
    labelPlayerRanking->setFont(Font::named("Arvo-Italic", 28 * s));
    labelPlayerRanking->setText("");
    loadingFriends_ = false;
    rankedFriends_.clear();
    rankedTops_.clear();
    // Both tables have this screen as data source; the data-source methods tell them apart by
    // address.
    for (TableView* table : {tableViewRankingFriends.get(), tableViewRankingTop.get()}) {
        table->registerLayoutForCellReuseIdentifier("MultiplayerRankingCell", MultiplayerRankingCell::kReuseIdentifier);
        table->setDataSource(this);
        table->removeFromSuperview();  // the current tab's table goes into the content area at set-up
    }
    for (ActivityIndicatorView* spinner : {activityIndicatorViewFriends.get(), activityIndicatorViewTop.get()})
        hideSpinner(*spinner);
}

void MultiplayerRankingViewController::viewWillAppear(bool) { updateFriendsTabVisibility(); }

bool MultiplayerRankingViewController::pressBack() {
    goBack();
    return true;
}

void MultiplayerRankingViewController::updateFriendsTabVisibility() {
    // Only test value 1 offers the friends tab. Otherwise its button and caption go together and
    // the world tab, the initial one, is the only one to tap.
    const bool friends = ABTestManagerSniper::sharedABTestManager().getTestForTestKey(kABTest_sniperFacebookChat) == 1;
    buttonRankingFriends->setHidden(!friends);
    labelRankingFriends->setHidden(!friends);
}

void MultiplayerRankingViewController::setup() {
    view();  // loaded
    // The screen is added as a subview by its opener, so it sees no appearance of its own.
    updateFriendsTabVisibility();
    const float w = Utils::getScreenWidth(), h = Utils::getScreenHeight();
    viewRanking->removeFromSuperview();
    // One screen width to the right, just out of sight, for setupCurrentTab to slide in: on a
    // screen 1024 wide the centre starts at 1536 and ends at 512.
    viewRanking->setFrame(Rect{w, 0, w, h});
    view()->addSubview(viewRanking);
    setupCurrentTab();
}

// Puts the current tab's table into the content area, starts its load and brings the panel to the
// middle. It serves both the opening and a tab switch, so the other table must already be out of
// the content area.
void MultiplayerRankingViewController::setupCurrentTab() {
    const Rect panel = viewRanking->bounds();
    Point c = viewRankingContent->center();
    c.x = panel.size.width / 2;
    viewRankingContent->setCenter(c);
    TableView& table = currentTab_ == kTabFriends ? *tableViewRankingFriends : *tableViewRankingTop;
    Rect f = table.frame();
    f.origin = Point{0, 0};
    table.setFrame(f);
    viewRankingContent->addSubview(currentTab_ == kTabFriends ? tableViewRankingFriends : tableViewRankingTop);
    // The load comes after the table was added, so the spinner it adds lies above the table.
    if (currentTab_ == kTabFriends)
        loadFriends();
    else
        loadTop();
    const Point middle{Utils::getScreenWidth() / 2, viewRanking->center().y};
    // After a tab switch the panel is already in the middle, so only the opening slides. The
    // height is kept: middle takes y from the panel itself.
    if (viewRanking->center().x == middle.x) return;
    AnimationOptions options;
    options.duration = kSlideDuration;
    options.curve = AnimationCurve::EaseOut;
    // The animation holds the panel and not this screen, so it can run on even if the screen goes.
    std::shared_ptr<View> panelView = viewRanking;
    ViewAnimation::animate(options, [panelView, middle] { panelView->setCenter(middle); });
}

void MultiplayerRankingViewController::goRankingFriends(View*) { switchTo(kTabFriends); }
void MultiplayerRankingViewController::goRankingTop(View*) { switchTo(kTabTop); }

void MultiplayerRankingViewController::switchTo(int tab) {
    // Loads the layout first: the outlets are used below, and viewDidLoad sets the current tab,
    // which would otherwise overwrite the choice made here.
    view();
    // A tap on the current tab does nothing, not even a reload.
    if (tab == currentTab_) return;
    Button& on = tab == kTabFriends ? *buttonRankingFriends : *buttonRankingTop;
    Button& off = tab == kTabFriends ? *buttonRankingTop : *buttonRankingFriends;
    Label& caption = tab == kTabFriends ? *labelRankingFriends : *labelRankingTop;
    on.setBackgroundImageForState(ImageAsset::named("Multiplayer_ranking_tab_on.png"), ControlStateNormal);
    off.setBackgroundImageForState(ImageAsset::named("Multiplayer_ranking_tab_off.png"), ControlStateNormal);
    // The chosen tab comes in front of the other one, then its caption in front of it; in the
    // reverse order the button could cover its own caption.
    viewRanking->bringSubviewToFront(&on);
    viewRanking->bringSubviewToFront(&caption);
    (tab == kTabFriends ? tableViewRankingTop : tableViewRankingFriends)->removeFromSuperview();
    // Has to change before setupCurrentTab, which picks both the table and the load by it.
    currentTab_ = tab;
    setupCurrentTab();
}

// The screen was added as a subview, so leaving means taking it out, not dismissing it. Requests
// under way are not cancelled here: as long as the object lives, their answers still reach it.
void MultiplayerRankingViewController::goBack(View*) {
    view()->removeFromSuperview();
    tableViewRankingTop->removeFromSuperview();
    viewRanking->removeFromSuperview();
    SoundManager::playSoundFileFormatInLoop("loading_2", "wav", false);
}

std::optional<std::string> MultiplayerRankingViewController::localPlayerID() const {
    return SingletonGameCenter::getInstance().getPlayerID();
}

void MultiplayerRankingViewController::showSpinner(ActivityIndicatorView& spinner) {
    // Adding it again on each show puts it on top of whatever the content area holds by then.
    viewRankingContent->addSubview(std::static_pointer_cast<View>(spinner.shared_from_this()));
    spinner.setHidden(false);
    spinner.startAnimating();
}

void MultiplayerRankingViewController::hideSpinner(ActivityIndicatorView& spinner) {
    spinner.stopAnimating();
    spinner.setHidden(true);
    spinner.removeFromSuperview();
}

// The tenth of the ranking the player is in, as a percentage rounded up to the next ten. Of 100
// players, rank 10 gives 0.9, so tenth 0 and 10; rank 11 gives 1.0 and 20; rank 100 gives 9.9 and
// 100. The 1 taken off the rank keeps rank 10 in the first tenth. No players, or a rank below 1,
// gives no answer.
std::optional<int> MultiplayerRankingViewController::topPercent(int64_t ranking, int numberOfRankedPlayers) {
    if (numberOfRankedPlayers <= 0 || ranking < 1) return std::nullopt;
    const float tenth = std::floor(10.0f * float(ranking - 1) / float(numberOfRankedPlayers));
    // A rank past the count (the count is older than the rank) still reads at most 100.
    return std::min(100, 10 * (int(tenth) + 1));
}

void MultiplayerRankingViewController::loadTop() {
    showSpinner(*activityIndicatorViewTop);
    std::weak_ptr<bool> alive = alive_;
    SingletonRankingManager::getInstance().requestRankedPlayersWithCompletionHandler(
        kWorldCount, [this, alive](const std::optional<Value::Array>& players, const std::optional<std::string>& error) {
            // Tested before any member is touched: the captured this is a bare pointer, and the
            // answer may come after the screen was destroyed.
            if (alive.expired()) return;
            if (error || !players || players->empty()) {
                QM_LOG_INFO("ranking screen: no best players (%s); the world tab keeps its rows",
                            error ? excerpt(*error).c_str() : "empty list");
                return;
            }
            topLoaded(*players);
        });
}

// Replaces the world rows, then finds what to say about the local player: his exact place when he
// is in the list, otherwise a rough share from his own record. The list comes by value so that its
// entries can be moved out.
void MultiplayerRankingViewController::topLoaded(Value::Array list) {
    // Tells the first fill from a later one: only the first scrolls to the player's row, so a
    // reload does not move the list while it is being read.
    const int rowsBefore = int(rankedTops_.size());
    Value::Array kept;
    // Entries without a usable id are dropped here, which lets the search below read the id's text
    // without testing its type.
    for (Value& p : list) {
        if (p["game_center_id"].isString() && !p["game_center_id"].text().empty())
            kept.push_back(std::move(p));
        else
            Log::once("rankingScreen.noId", LogLevel::Warning, "ranking screen: a best player without game_center_id left out");
    }
    rankedTops_ = std::move(kept);
    // Sorted before the reload and the search, since the index found below is also the row to
    // scroll to.
    SingletonRankingManager::sortRankedPlayers(rankedTops_);
    tableViewRankingTop->reloadData();
    hideSpinner(*activityIndicatorViewTop);

    const std::optional<std::string> me = localPlayerID();
    QM_LOG_INFO("ranking screen: %d best players shown", int(rankedTops_.size()));
    // Without a local id the loop does not run at all, and the request after it is made with that
    // empty id.
    for (size_t i = 0; me && i < rankedTops_.size(); ++i) {
        if (rankedTops_[i]["game_center_id"].text() != *me) continue;
        labelPlayerRanking->setText(printed("You: #%d", int(rankedTops_[i]["ranking"].asInt())));
        QM_LOG_INFO("ranking screen: the player is #%d", int(rankedTops_[i]["ranking"].asInt()));
        if (rowsBefore == 0)
            tableViewRankingTop->scrollToRowAtIndexPath(IndexPath::forRow(int(i), 0), TableViewScrollPosition::Bottom, true);
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    SingletonRankingManager::getInstance().requestPlayerWithGameCenterIDCachedWithCompletionHandler(
        me, false, [this, alive](const std::optional<Value>& record, const std::optional<std::string>& error) {
            // A failed or empty answer leaves the label as it is.
            if (alive.expired() || error || !record) return;
            const std::optional<int> top = topPercent((*record)["ranking"].asInt(),
                                                      SingletonRankingManager::getInstance().getNumberOfRankedPlayers());
            if (!top) {
                QM_LOG_INFO("ranking screen: no place to show (rank %lld of %d)", (long long)(*record)["ranking"].asInt(),
                            SingletonRankingManager::getInstance().getNumberOfRankedPlayers());
                return;
            }
            labelPlayerRanking->setText(printed("You: TOP %d%%", *top));
            QM_LOG_INFO("ranking screen: the player is in the top %d%%", *top);
        });
}

// The friends list: the social-network friends who have the game, each with his
// picture and ranking record, and the player's own entry; ranked by trophies.
// Every way it can end (the session does not open, no user, no friends list, a
// step that never answers) ends the build, showing the rows it has.
void MultiplayerRankingViewController::loadFriends() {
    // One build at a time: coming back to the tab during a load returns here, and the running
    // build still fills the table.
    if (loadingFriends_) return;
    loadingFriends_ = true;
    // Each callback of this build keeps the number and compares it with friendsBuild_; an answer
    // to an older build finds a newer number and cannot mix its rows in.
    const uint64_t build = ++friendsBuild_;
    showSpinner(*activityIndicatorViewFriends);
    // Rows are gathered apart from rankedFriends_, so the table keeps its earlier rows until the
    // build ends.
    friendsInProgress_.clear();
    std::weak_ptr<bool> alive = alive_;
    friendsTimeout_ = RunLoop::main().after(kFriendsTimeout, [this, alive, build] {
        if (alive.expired() || build != friendsBuild_ || !loadingFriends_) return;
        // The timer has fired, so its id is cleared first and finishFriends has nothing to cancel.
        friendsTimeout_ = 0;
        QM_LOG_WARN("ranking screen: the friends list did not finish in %.0f s; showing what it has", kFriendsTimeout);
        finishFriends(build);
    });
    // Shared, because the session may call the handler long after this function has returned, and
    // each call has to see the same flag.
    auto answered = std::make_shared<bool>(false);
    BRMFacebookSessionWithCache::instance().openSessionWithAllowLoginUIWithReadPermissionsFacebookAppIdSuffixCompletionHandler(
        true, {}, Settings::shared().getString("social.facebookAppId"), Edition::isPaid() ? "pro" : "",
        [this, alive, build, answered](bool isOpen, const BRMFacebookSession::Error& error) {
            // The session reports every later change too: one build hears it once.
            if (alive.expired() || build != friendsBuild_ || *answered) return;
            *answered = true;
            if (!isOpen) {
                QM_LOG_INFO("ranking screen: the social session did not open (%s); the player alone",
                            error ? excerpt(error->domain).c_str() : "no answer");
                // No social user, name or picture: the row is made from the ranking record alone,
                // with the stored alias if that record has none.
                addOwnEntry(build, std::nullopt, std::nullopt, nullptr);
                return;
            }
            sessionOpened(build);
        });
}

void MultiplayerRankingViewController::sessionOpened(uint64_t build) {
    NotificationCenter::defaultCenter().post("facebookGotUserInformation", this);
    std::weak_ptr<bool> alive = alive_;
    BRMFacebookSessionWithCache::instance().requestCurrentUserNameAndIdWithCompletionHandler(
        [this, alive, build](const std::optional<std::string>& id, const std::optional<std::string>& name,
                             const BRMFacebookSession::Error& error) {
            if (alive.expired() || build != friendsBuild_) return;
            if (error || !id || id->empty()) {
                QM_LOG_INFO("ranking screen: no social user (%s); the player alone",
                            error ? excerpt(error->domain).c_str() : "none");
                addOwnEntry(build, std::nullopt, std::nullopt, nullptr);
                return;
            }
            // Handed over without waiting: the build goes on at once, whatever becomes of it.
            SingletonRankingManager::getInstance().sendPlayerFacebookIDWithCompletionHandler(*id);
            // Copied, because the references end with this callback while the friends' answer
            // comes later.
            const std::string userId = *id;
            const std::optional<std::string> userName = name;
            std::weak_ptr<bool> alive2 = alive_;
            BRMFacebookSessionWithCache::instance().requestOrderedUserFriendsThatHaveTheAppWithCompletionHandler(
                [this, alive2, build, userId, userName](const std::optional<BRMFacebookUsers>& users,
                                                       const BRMFacebookSession::Error& e) {
                    if (alive2.expired() || build != friendsBuild_) return;
                    if (e) QM_LOG_INFO("ranking screen: no social friends (%s)", excerpt(e->domain).c_str());
                    // Stays empty on an error or a missing list, and the build goes on with the
                    // player alone. The user himself is filtered out because addOwnEntry adds him;
                    // otherwise he would have two rows.
                    BRMFacebookUsers friends;
                    if (users)
                        for (const auto& user : *users)
                            if (user && !user->profileId().empty() && user->profileId() != userId) friends.push_back(user);
                    friendsAnswered(build, userId, userName, friends);
                });
        });
}

// Asks for each friend's picture and then his ranking record, all friends at once, and adds the
// player's own entry after the last record has answered. The answers may come in any order.
void MultiplayerRankingViewController::friendsAnswered(uint64_t build, const std::string& userId,
                                                       const std::optional<std::string>& userName,
                                                       const BRMFacebookUsers& friends) {
    // Counts the records still awaited. Each answer, good or failed, takes one off, and the one
    // that reaches 0 starts the own entry: three friends go 2, 1, 0.
    auto remaining = std::make_shared<size_t>(friends.size());
    // Each friend keeps his place in the answer's (name) order, whenever his record comes.
    auto slots = std::make_shared<Value::Array>(friends.size());
    std::weak_ptr<bool> alive = alive_;
    // The step after the friends: moves their entries into the build in slot order, then fetches
    // the player's own picture. Until then the friends are held in slots only.
    auto ownEntry = [this, alive, build, userId, userName, slots] {
        if (alive.expired() || build != friendsBuild_) return;
        for (Value& entry : *slots) friendsInProgress_.push_back(std::move(entry));
        // With no slots left, a repeated answer fails the index test below instead of writing past
        // the end.
        slots->clear();
        BRMFacebookSessionWithCache::instance().requestUserSquarePictureByFBIdWithCompletionHandler(
            userId, [this, alive, build, userId, userName](const BRMFacebookSession::Picture& picture, const std::string&,
                                                           const BRMFacebookSession::Error&) {
                if (alive.expired() || build != friendsBuild_) return;
                addOwnEntry(build, userId, userName, picture);
            });
    };
    // Without friends no answer would ever bring the count to 0, so the own entry is started
    // directly.
    if (friends.empty()) {
        ownEntry();
        return;
    }
    for (size_t index = 0; index < friends.size(); ++index) {
        const std::string friendId = friends[index]->profileId();
        // The entry starts with what the social network knows; the ranking record is merged into
        // it later, so a friend without a record still has a row.
        Value entry = Value::dictionary();
        entry.set("alias", friends[index]->name());
        entry.set("fb_uid", friendId);
        BRMFacebookSessionWithCache::instance().requestUserSquarePictureByFBIdWithCompletionHandler(
            friendId, [this, alive, build, friendId, entry, index, slots, remaining, ownEntry](
                          const BRMFacebookSession::Picture& picture, const std::string&, const BRMFacebookSession::Error&) {
                if (alive.expired() || build != friendsBuild_) return;
                // A missing picture does not end the friend's turn: his record is asked for all
                // the same, and the row keeps the photo that the cell chooses.
                if (picture && !picture->empty()) friendPhotos_[friendId] = ImageAsset::fromImage(*picture, "social:" + friendId);
                SingletonRankingManager::getInstance().requestFriendWithFacebookIDCachedWithCompletionHandler(
                    friendId, true,
                    [this, alive, build, entry, index, slots, remaining, ownEntry](
                        const std::optional<Value>& record, const std::optional<std::string>& error) mutable {
                        if (alive.expired() || build != friendsBuild_) return;
                        if (record && record->isDictionary()) {
                            // Saved before the merge, in which a field of the record overwrites
                            // the entry's field of the same name.
                            const std::string alias = entry["alias"].text();
                            for (const auto& [key, value] : record->asDictionary()) entry.set(key, value);
                            // The social name stays the row's name; the server may carry none or another.
                            entry.set("alias", alias);
                        } else {
                            QM_LOG_INFO("ranking screen: a friend unknown to the ranking server (%s); 0 trophies",
                                        error ? excerpt(*error).c_str() : "no record");
                        }
                        if (index < slots->size()) (*slots)[index] = std::move(entry);
                        if (--*remaining == 0) ownEntry();
                    });
            });
    }
}

// The last step of a build, with or without a social user: it stores the picture, asks for the
// player's own record and finishes. Without a user id the picture is ignored, since friendPhotos_
// is keyed by that id.
void MultiplayerRankingViewController::addOwnEntry(uint64_t build, const std::optional<std::string>& userId,
                                                   const std::optional<std::string>& userName,
                                                   const BRMFacebookSession::Picture& picture) {
    if (userId && picture && !picture->empty()) friendPhotos_[*userId] = ImageAsset::fromImage(*picture, "social:" + *userId);
    std::weak_ptr<bool> alive = alive_;
    SingletonRankingManager::getInstance().requestPlayerWithGameCenterIDCachedWithCompletionHandler(
        localPlayerID(), true,
        [this, alive, build, userId, userName](const std::optional<Value>& record, const std::optional<std::string>& error) {
            if (alive.expired() || build != friendsBuild_) return;
            if (record && record->isDictionary()) {
                Value entry = *record;
                if (userId) entry.set("fb_uid", *userId);
                // The name is the social one if there is one, then the record's own alias, then
                // the alias stored in the game.
                if (userName && !userName->empty())
                    entry.set("alias", *userName);
                else if (!entry["alias"].isString())
                    entry.set("alias", RecordsManager::sharedRecordsManager().multiplayer_alias());
                friendsInProgress_.push_back(std::move(entry));
            } else {
                QM_LOG_INFO("ranking screen: the player's own record is not known (%s)",
                            error ? excerpt(*error).c_str() : "none");
            }
            // Reached with or without a record, so the build ends and the friends gathered so far
            // are shown.
            finishFriends(build);
        });
}

// Both the last answer and the timeout end here. Whichever comes first shows the rows and moves
// the build number on, so the other one fails the first test and changes nothing.
void MultiplayerRankingViewController::finishFriends(uint64_t build) {
    if (build != friendsBuild_ || !loadingFriends_) return;
    if (friendsTimeout_) RunLoop::main().cancel(friendsTimeout_);
    friendsTimeout_ = 0;
    rankedFriends_ = std::move(friendsInProgress_);
    // A moved-from array may hold anything, so it is emptied explicitly before the next build adds
    // to it.
    friendsInProgress_.clear();
    SingletonRankingManager::sortRankedPlayers(rankedFriends_);
    tableViewRankingFriends->reloadData();
    hideSpinner(*activityIndicatorViewFriends);
    loadingFriends_ = false;
    // Whatever of this build still answers is dropped.
    ++friendsBuild_;
    QM_LOG_INFO("ranking screen: %d friends shown", int(rankedFriends_.size()));
}

int MultiplayerRankingViewController::tableViewNumberOfRowsInSection(TableView& table, int) {
    // Any table that is not the friends' one gets the world rows; the cell method below makes the
    // same choice, and the two must agree.
    return int(&table == tableViewRankingFriends.get() ? rankedFriends_.size() : rankedTops_.size());
}

std::shared_ptr<TableViewCell> MultiplayerRankingViewController::tableViewCellForRowAtIndexPath(TableView& table,
                                                                                               IndexPath path) {
    const Value::Array& rows = &table == tableViewRankingFriends.get() ? rankedFriends_ : rankedTops_;
    // Stands in for a row outside the list, so that an index left over from a longer list gives a
    // blank entry instead of a read past the end. It is static because entry only refers to it.
    static const Value kNone;
    const Value& entry = path.row >= 0 && size_t(path.row) < rows.size() ? rows[size_t(path.row)] : kNone;
    const std::optional<std::string> me = localPlayerID();
    // Both sides need an id: without a local one no row is marked as the player's.
    const bool isPlayer = me && entry["game_center_id"].isString() && entry["game_center_id"].text() == *me;
    // Filled first, because the set-up chooses a photo of its own, which the social picture then
    // replaces in the friends table.
    std::shared_ptr<TableViewCell> cell = getOrCreateCellForTableViewWithDataIsPlayer(table, Value(entry), isPlayer);
    // A friend's social picture, when it came.
    if (&table == tableViewRankingFriends.get())
        if (auto* row = dynamic_cast<MultiplayerRankingCell*>(cell.get()); row && entry["fb_uid"].isString())
            if (auto it = friendPhotos_.find(entry["fb_uid"].text()); it != friendPhotos_.end())
                row->imageViewPlayerPhoto->setImage(it->second);
    return cell;
}

std::shared_ptr<TableViewCell> MultiplayerRankingViewController::getOrCreateCellForTableViewWithDataIsPlayer(
    TableView& table, const Value& entry, bool isPlayer) {
    // Null when the table has no cell to give or gives one of another class; the cast covers both
    // cases.
    auto cell = std::dynamic_pointer_cast<MultiplayerRankingCell>(
        table.dequeueReusableCellWithIdentifier(MultiplayerRankingCell::kReuseIdentifier));
    if (!cell) {
        QM_LOG_ERROR("ranking screen: no ranking cell layout");
        // The table still gets a cell, a plain one without the entry's data, and not a null
        // pointer.
        return std::make_shared<TableViewCell>(TableViewCellStyle::Default, MultiplayerRankingCell::kReuseIdentifier);
    }
    cell->setupWithDataIsPlayer(entry, isPlayer);
    return cell;
}

}  // namespace qm
