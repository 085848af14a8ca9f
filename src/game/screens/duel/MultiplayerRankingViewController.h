#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "core/RunLoop.h"
#include "core/Value.h"
#include "libs/social/BRMFacebookSession.h"
#include "ui/TableViewDataSource.h"
#include "ui/ViewController.h"

namespace qm {

class ActivityIndicatorView;
class ImageAsset;
class Button;
class Label;
class TableView;
class TableViewCell;
class View;

// The ranking screen: a panel sliding in from the right over the lobby (or the
// play-with-friends screen) with two leaderboards of trophies, the friends (a tab
// only for the players of the chat experiment) and the world's best 200 with the
// player's own place. One long-lived instance, the application delegate's; its
// opener adds the view over its own and calls setup.
class MultiplayerRankingViewController : public ViewController, public TableViewDataSource {
public:
    static constexpr int kWorldCount = 200;
    static constexpr double kSlideDuration = 0.3;
    // A friends build still running after this long ends with the rows it has.
    static constexpr double kFriendsTimeout = 30;
    enum Tab { kTabFriends = 0, kTabTop = 1 };

    MultiplayerRankingViewController();
    ~MultiplayerRankingViewController() override;
    const LayoutBindings& layoutBindings() const override;
    bool pressBack() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void setup();
    void goRankingFriends(View* sender = nullptr);
    void goRankingTop(View* sender = nullptr);
    void goBack(View* sender = nullptr);

    int tableViewNumberOfRowsInSection(TableView& table, int section) override;
    std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(TableView& table, IndexPath path) override;
    std::shared_ptr<TableViewCell> getOrCreateCellForTableViewWithDataIsPlayer(TableView& table, const Value& entry,
                                                                               bool isPlayer);

    // "You: TOP %d%%" for rank r of n ranked players: the tenth (10 to 100) r falls in;
    // none when there is nothing to divide by or the rank is not a place.
    static std::optional<int> topPercent(int64_t ranking, int numberOfRankedPlayers);

    int currentTab() const { return currentTab_; }
    bool loadingFriends() const { return loadingFriends_; }
    const Value::Array& rankedFriends() const { return rankedFriends_; }
    const Value::Array& rankedTops() const { return rankedTops_; }

    std::shared_ptr<View> viewRanking, viewRankingContent;
    std::shared_ptr<Button> buttonRankingFriends, buttonRankingTop, buttonBack;
    std::shared_ptr<Label> labelRankingFriends, labelRankingTop, labelPlayerRanking;
    std::shared_ptr<TableView> tableViewRankingFriends, tableViewRankingTop;
    std::shared_ptr<ActivityIndicatorView> activityIndicatorViewFriends, activityIndicatorViewTop;

private:
    void updateFriendsTabVisibility();
    void setupCurrentTab();
    void switchTo(int tab);
    void loadTop();
    void loadFriends();
    void topLoaded(Value::Array list);
    void sessionOpened(uint64_t build);
    void friendsAnswered(uint64_t build, const std::string& userId, const std::optional<std::string>& userName,
                         const BRMFacebookUsers& friends);
    void addOwnEntry(uint64_t build, const std::optional<std::string>& userId, const std::optional<std::string>& userName,
                     const BRMFacebookSession::Picture& picture);
    void finishFriends(uint64_t build);
    void showSpinner(ActivityIndicatorView& spinner);
    static void hideSpinner(ActivityIndicatorView& spinner);
    std::optional<std::string> localPlayerID() const;

    int currentTab_ = kTabTop;
    bool loadingFriends_ = false;
    Value::Array rankedFriends_, rankedTops_;
    Value::Array friendsInProgress_;
    uint64_t friendsBuild_ = 0;  // answers of an older build are dropped
    TimerId friendsTimeout_ = 0;
    std::map<std::string, std::shared_ptr<ImageAsset>> friendPhotos_;  // social id -> picture
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace qm
