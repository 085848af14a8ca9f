#pragma once
#include <memory>
#include <vector>

#include "game/records/WeeklyChallengeDelegate.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"
#include "ui/ViewController.h"

namespace qm {

class Button;
class Challenge;
class ImageView;
class Label;
class TableView;
class View;

// The weekly challenge's screen, presented modally over the map: one row per
// week of the cycle (a ChallengeCell), scrolled so that the active week comes
// first, and the pop-up of what collecting just won. Refreshed on every
// appearance and return to the foreground; the model's screen while shown.
class WeeklyChallengeViewController : public ViewController,
                                      public TableViewDataSource,
                                      public TableViewDelegate,
                                      public WeeklyChallengeDelegate {
public:
    WeeklyChallengeViewController();
    ~WeeklyChallengeViewController() override;
    const LayoutBindings& layoutBindings() const override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    bool pressBack() override;

    void update();
    const std::vector<std::shared_ptr<Challenge>>& challenges() const { return challenges_; }

    int tableViewNumberOfRowsInSection(TableView&, int section) override;
    std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(TableView& table, IndexPath path) override;

    void showRewardsForChallenge(Challenge& challenge) override;
    void closePopUp(View* sender = nullptr);
    void pressedCloseButton(View* sender = nullptr);

    std::shared_ptr<TableView> challengesTable;
    std::shared_ptr<View> popUpView;
    std::shared_ptr<Label> popUpReward1, popUpReward2, popUpReward3;
    std::shared_ptr<ImageView> popUpReward1Icon, popUpReward2Icon, popUpReward3Icon;
    std::shared_ptr<Button> closeButton;

private:
    std::vector<std::shared_ptr<Challenge>> challenges_;
};

}  // namespace qm
