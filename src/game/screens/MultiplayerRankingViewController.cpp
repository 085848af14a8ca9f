/*
 * Shows the two-player ranking in a panel with two tabs, the world's best players and the friends,
 * each with its own table and spinner. setup() loads the view, parks the panel beyond the right
 * edge and hands over to setupCurrentTab(), which places the current table, starts its request and
 * slides the panel in. The replies replace rankedTops_ or rankedFriends_ and reload the table,
 * which then asks this class for its rows. Replies can outlast the screen, so they test a weak
 * handle on alive_ before touching any member.
 */
#include "game/screens/MultiplayerRankingViewController.h"

#include <cmath>
#include <cstdio>

#include "core/Log.h"
#include "game/config/ABTestManagerSniper.h"
#include "game/multiplayer/SingletonGameCenter.h"
#include "game/multiplayer/SingletonRankingManager.h"
#include "game/records/RecordsManager.h"
#include "game/screens/MultiplayerRankingCell.h"
#include "game/support/SoundManager.h"
#include "game/support/Utils.h"
#include "ui/ActivityIndicatorView.h"
#include "ui/Button.h"
#include "ui/Font.h"
#include "ui/ImageAsset.h"
#include "ui/Label.h"
#include "ui/LayoutBindings.h"
#include "ui/TableView.h"
#include "ui/ViewAnimation.h"

namespace qm {
namespace {
using V = MultiplayerRankingViewController;

// The pattern must take exactly one int; a literal percent sign is written twice, so "You: TOP
// %d%%" with 10 gives "You: TOP 10%". Text beyond 63 characters is cut off.
std::string printed(const char* pattern, int value) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}
}  // namespace

MultiplayerRankingViewController::MultiplayerRankingViewController()
    : ViewController("MultiplayerRankingViewController") {
    MultiplayerRankingCell::registerLayoutClass();
}

MultiplayerRankingViewController::~MultiplayerRankingViewController() {
    *alive_ = false;
    // The tables are shared objects that may live longer than the screen, so their pointer back to
    // it is cleared. They are null when the view was never loaded.
    for (TableView* table : {tableViewRankingFriends.get(), tableViewRankingTop.get()})
        if (table) table->setDataSource(nullptr);
}

const LayoutBindings& MultiplayerRankingViewController::layoutBindings() const {
    // The bindings hold member pointers rather than objects, so one static copy, built on the
    // first call, serves every instance.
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
    // Set directly and not through switchTo(), which would also place the table and send a
    // request; that waits for setup().
    currentTab_ = kTabTop;
    const float s = Utils::getScaleFactor();
    labelRankingFriends->setFont(Font::named("Arvo", 13 * s));
    labelRankingTop->setFont(Font::named("Arvo", 13 * s));
    // The caption uses the same constant as the request in loadTop(), so the number on the tab is
    // the number of players asked for.
    labelRankingTop->setText(printed("WORLD %d", kWorldCount));
    labelPlayerRanking->setFont(Font::named("Arvo-Italic", 28 * s));
    // Stays blank until a reply gives the player a rank or a percentage.
    labelPlayerRanking->setText("");
    loadingFriends_ = false;
    rankedFriends_.clear();
    rankedTops_.clear();
    for (TableView* table : {tableViewRankingFriends.get(), tableViewRankingTop.get()}) {
        table->registerLayoutForCellReuseIdentifier("MultiplayerRankingCell", MultiplayerRankingCell::kReuseIdentifier);
        table->setDataSource(this);
        table->removeFromSuperview();  // the current tab's table goes into the content area at set-up
    }
    // The spinners stay out of the view tree until showSpinner() puts one into the content area.
    for (ActivityIndicatorView* spinner : {activityIndicatorViewFriends.get(), activityIndicatorViewTop.get()})
        hideSpinner(*spinner);
}

void MultiplayerRankingViewController::viewWillAppear(bool) { updateFriendsTabVisibility(); }

bool MultiplayerRankingViewController::pressBack() {
    goBack();
    return true;
}

// Only the test value 1 shows the friends tab. The caption is a view of its own beside the button,
// so both have to be hidden together. The outlets are used unchecked: the view must be loaded.
void MultiplayerRankingViewController::updateFriendsTabVisibility() {
    const bool friends = ABTestManagerSniper::sharedABTestManager().getTestForTestKey(kABTest_sniperFacebookChat) == 1;
    buttonRankingFriends->setHidden(!friends);
    labelRankingFriends->setHidden(!friends);
}

// Called by the opener each time the ranking is to slide in. view() has to come first, because it
// loads the layout that fills the outlets used below.
void MultiplayerRankingViewController::setup() {
    view();  // loaded
    // The screen is added as a subview by its opener, so it sees no appearance of its own.
    updateFriendsTabVisibility();
    const float w = Utils::getScreenWidth(), h = Utils::getScreenHeight();
    viewRanking->removeFromSuperview();
    // One screen width to the right, just out of sight: at a width of 480 the panel's centre
    // starts at x 720 and setupCurrentTab() slides it to 240.
    viewRanking->setFrame(Rect{w, 0, w, h});
    view()->addSubview(viewRanking);
    setupCurrentTab();
}

// Shared by the opening and by each change of tab: places the table that currentTab_ names, asks
// for its data and brings the panel in if it is not there yet.
void MultiplayerRankingViewController::setupCurrentTab() {
    const Rect panel = viewRanking->bounds();
    Point c = viewRankingContent->center();
    c.x = panel.size.width / 2;
    viewRankingContent->setCenter(c);
    TableView& table = currentTab_ == kTabFriends ? *tableViewRankingFriends : *tableViewRankingTop;
    // The table keeps its size and moves to the content area's upper left corner.
    Rect f = table.frame();
    f.origin = Point{0, 0};
    table.setFrame(f);
    viewRankingContent->addSubview(currentTab_ == kTabFriends ? tableViewRankingFriends : tableViewRankingTop);
    if (currentTab_ == kTabFriends)
        loadFriends();
    else
        loadTop();
    const Point middle{Utils::getScreenWidth() / 2, viewRanking->center().y};
    // After a change of tab the panel already stands in the middle, so only the first set-up
    // slides it.
    if (viewRanking->center().x == middle.x) return;
    AnimationOptions options;
    options.duration = kSlideDuration;
    options.curve = AnimationCurve::EaseOut;
    // The animation holds the panel itself instead of this, so it does not depend on the screen
    // staying alive.
    std::shared_ptr<View> panelView = viewRanking;
    ViewAnimation::animate(options, [panelView, middle] { panelView->setCenter(middle); });
}

void MultiplayerRankingViewController::goRankingFriends(View*) { switchTo(kTabFriends); }
void MultiplayerRankingViewController::goRankingTop(View*) { switchTo(kTabTop); }

// Pressing the tab already shown does nothing, so it sends no new request either.
void MultiplayerRankingViewController::switchTo(int tab) {
    view();
    if (tab == currentTab_) return;
    Button& on = tab == kTabFriends ? *buttonRankingFriends : *buttonRankingTop;
    Button& off = tab == kTabFriends ? *buttonRankingTop : *buttonRankingFriends;
    Label& caption = tab == kTabFriends ? *labelRankingFriends : *labelRankingTop;
    on.setBackgroundImageForState(ImageAsset::named("Multiplayer_ranking_tab_on.png"), ControlStateNormal);
    off.setBackgroundImageForState(ImageAsset::named("Multiplayer_ranking_tab_off.png"), ControlStateNormal);
    // The order matters: the caption comes forward after its button, otherwise the button would
    // cover it.
    viewRanking->bringSubviewToFront(&on);
    viewRanking->bringSubviewToFront(&caption);
    (tab == kTabFriends ? tableViewRankingTop : tableViewRankingFriends)->removeFromSuperview();
    // Must change before setupCurrentTab(), which picks the table and the request by it.
    currentTab_ = tab;
    setupCurrentTab();
}

// currentTab_ and the loaded rows are left alone, so a later setup() on the same object opens on
// the tab last shown.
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
    // addSubview() takes a shared pointer, which is got back from the reference; the spinner must
    // therefore be owned by a shared_ptr. It is added after the table and so lies above it.
    viewRankingContent->addSubview(std::static_pointer_cast<View>(spinner.shared_from_this()));
    spinner.setHidden(false);
    spinner.startAnimating();
}

void MultiplayerRankingViewController::hideSpinner(ActivityIndicatorView& spinner) {
    spinner.stopAnimating();
    spinner.setHidden(true);
    spinner.removeFromSuperview();
}

// The tenth of the ranked players the rank falls in, as a percentage rounded up to the next ten.
// Of 1000 players, rank 100 gives floor(0.99) = 0 and so 10, rank 101 gives floor(1.0) = 1 and so
// 20, rank 1000 gives 100. Nothing for a rank below 1 or an empty count, which also keeps the
// division from zero.
std::optional<int> MultiplayerRankingViewController::topPercent(int64_t ranking, int numberOfRankedPlayers) {
    if (numberOfRankedPlayers <= 0 || ranking < 1) return std::nullopt;
    const float tenth = std::floor(10.0f * float(ranking - 1) / float(numberOfRankedPlayers));
    // A rank past the count (the count is older than the rank) still reads at most 100.
    return std::min(100, 10 * (int(tenth) + 1));
}

// Sends a request each time the world tab is set up; rows from an earlier reply stay visible until
// topLoaded() replaces them.
void MultiplayerRankingViewController::loadTop() {
    showSpinner(*activityIndicatorViewTop);
    std::weak_ptr<bool> alive = alive_;
    SingletonRankingManager::getInstance().requestRankedPlayersWithCompletionHandler(
        kWorldCount, [this, alive](const std::optional<Value::Array>& players, const std::optional<std::string>& error) {
            if (alive.expired()) return;
            if (error || !players || players->empty()) {
                QM_LOG_INFO("ranking screen: no best players (%s); the world tab keeps its rows",
                            error ? excerpt(*error).c_str() : "empty list");
                return;
            }
            topLoaded(*players);
        });
}

// Takes the list by value because its entries are moved into the kept rows.
void MultiplayerRankingViewController::topLoaded(Value::Array list) {
    const int rowsBefore = int(rankedTops_.size());
    Value::Array kept;
    for (Value& p : list) {
        // The search below reads the id of each row as text without checking it, so entries
        // without a usable id must be dropped here.
        if (p["game_center_id"].isString() && !p["game_center_id"].text().empty())
            kept.push_back(std::move(p));
        else
            Log::once("rankingScreen.noId", LogLevel::Warning, "ranking screen: a best player without game_center_id left out");
    }
    rankedTops_ = std::move(kept);
    // Sorted before the reload and the search, since the index found below is also the table row
    // to scroll to.
    SingletonRankingManager::sortRankedPlayers(rankedTops_);
    tableViewRankingTop->reloadData();
    hideSpinner(*activityIndicatorViewTop);

    const std::optional<std::string> me = localPlayerID();
    QM_LOG_INFO("ranking screen: %d best players shown", int(rankedTops_.size()));
    for (size_t i = 0; me && i < rankedTops_.size(); ++i) {
        if (rankedTops_[i]["game_center_id"].text() != *me) continue;
        // The number comes from the player's record, not from the row, as left-out entries would
        // shift the rows.
        labelPlayerRanking->setText(printed("You: #%d", int(rankedTops_[i]["ranking"].asInt())));
        QM_LOG_INFO("ranking screen: the player is #%d", int(rankedTops_[i]["ranking"].asInt()));
        // Scrolls to the player only when the table was empty before; a later reload leaves the
        // scroll position to the user.
        if (rowsBefore == 0)
            tableViewRankingTop->scrollToRowAtIndexPath(IndexPath::forRow(int(i), 0), TableViewScrollPosition::Bottom, true);
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    // The player is not among the rows shown, so his own record is fetched and his place is given
    // as a percentage instead of a rank.
    SingletonRankingManager::getInstance().requestPlayerWithGameCenterIDCachedWithCompletionHandler(
        me, false, [this, alive](const std::optional<Value>& record, const std::optional<std::string>& error) {
            if (alive.expired() || error || !record) return;
            // The total is read when the reply arrives, not when the request is sent.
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

void MultiplayerRankingViewController::loadFriends() {
    // One request at a time: switching back and forth while one is running must not start another.
    // The reply clears the flag whether or not it brought a record.
    if (loadingFriends_) return;
    loadingFriends_ = true;
    showSpinner(*activityIndicatorViewFriends);
    // The social friends come with the friends screens; until then the list holds the player's own entry.
    std::weak_ptr<bool> alive = alive_;
    SingletonRankingManager::getInstance().requestPlayerWithGameCenterIDCachedWithCompletionHandler(
        localPlayerID(), true, [this, alive](const std::optional<Value>& record, const std::optional<std::string>& error) {
            if (alive.expired()) return;
            Value::Array list;
            if (record && record->isDictionary()) {
                // The record is read-only here, so a copy takes the alias from the player's saved
                // data when it has none.
                Value entry = *record;
                if (!entry["alias"].isString())
                    entry.set("alias", RecordsManager::sharedRecordsManager().multiplayer_alias());
                list.push_back(std::move(entry));
            } else {
                QM_LOG_INFO("ranking screen: the player's own record is not known (%s)",
                            error ? excerpt(*error).c_str() : "none");
            }
            // Without a record the list is empty and earlier rows go, unlike the world tab, which
            // keeps its rows on an error.
            rankedFriends_ = std::move(list);
            SingletonRankingManager::sortRankedPlayers(rankedFriends_);
            tableViewRankingFriends->reloadData();
            hideSpinner(*activityIndicatorViewFriends);
            loadingFriends_ = false;
        });
}

// This object serves both tables and tells them apart by address; any table other than the
// friends' gets the world rows.
int MultiplayerRankingViewController::tableViewNumberOfRowsInSection(TableView& table, int) {
    return int(&table == tableViewRankingFriends.get() ? rankedFriends_.size() : rankedTops_.size());
}

std::shared_ptr<TableViewCell> MultiplayerRankingViewController::tableViewCellForRowAtIndexPath(TableView& table,
                                                                                               IndexPath path) {
    const Value::Array& rows = &table == tableViewRankingFriends.get() ? rankedFriends_ : rankedTops_;
    // Stands in for a row outside the list, so that the reference below stays valid and the cell
    // is set up from an empty value.
    static const Value kNone;
    const Value& entry = path.row >= 0 && size_t(path.row) < rows.size() ? rows[size_t(path.row)] : kNone;
    const std::optional<std::string> me = localPlayerID();
    // The type check is needed here: friends' entries are not filtered by id, and the empty value
    // has none.
    const bool isPlayer = me && entry["game_center_id"].isString() && entry["game_center_id"].text() == *me;
    return getOrCreateCellForTableViewWithDataIsPlayer(table, Value(entry), isPlayer);
}

std::shared_ptr<TableViewCell> MultiplayerRankingViewController::getOrCreateCellForTableViewWithDataIsPlayer(
    TableView& table, const Value& entry, bool isPlayer) {
    // The cast gives null both for no cell and for a cell of another class; either way a plain
    // cell is returned, never null.
    auto cell = std::dynamic_pointer_cast<MultiplayerRankingCell>(
        table.dequeueReusableCellWithIdentifier(MultiplayerRankingCell::kReuseIdentifier));
    if (!cell) {
        QM_LOG_ERROR("ranking screen: no ranking cell layout");
        return std::make_shared<TableViewCell>(TableViewCellStyle::Default, MultiplayerRankingCell::kReuseIdentifier);
    }
    // Done for new and reused cells alike, as a reused one still shows its former row.
    cell->setupWithDataIsPlayer(entry, isPlayer);
    return cell;
}

}  // namespace qm
