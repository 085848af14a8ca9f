#pragma once
#include <array>
#include <memory>
#include <vector>

#include "game/records/Chapter.h"
#include "ui/TableViewCell.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"
#include "ui/ViewController.h"

namespace qm {

class ImageView;
class Label;
class TableView;

// Owns the layout "AchievementsViewController" while a row's cell is loaded from it; nothing else.
class AchievementsViewController : public ViewController {
public:
    AchievementsViewController() : ViewController("AchievementsViewController") {}
};

// One chapter's row of the achievements table: its title, stars, the star
// money still to earn, and for each of its five missions the achievement's
// text, its tick once met, or its reward.
class AchievementsListCell : public TableViewCell {
public:
    static void registerLayoutClass();
    const char* className() const override { return "AchievementsListCell"; }
    const LayoutBindings& layoutBindings() const override;

    void setRelatedChapterAndChapterNumber(std::shared_ptr<Chapter> chapter, int32_t number);
    void update();
    const std::shared_ptr<Chapter>& relatedChapter() const { return relatedChapter_; }

    std::shared_ptr<Label> lb_Achiev, lb_reward;
    std::array<std::shared_ptr<Label>, 5> lb_achievlevel{}, lb_rewardlevel{};
    std::array<std::shared_ptr<ImageView>, 5> im_ticklevel{}, im_rewardlevel{};
    std::array<std::shared_ptr<ImageView>, 3> im_star{};
    std::shared_ptr<ImageView> im_reward;

private:
    std::shared_ptr<Chapter> relatedChapter_;
    int32_t chapterNumber_ = 0;
    bool hasSetFonts_ = false;
};

// The achievements table over the map: a row for each story chapter (1 to 13)
// and each holiday chapter, in the record's order. Its cells are made as rows
// first appear and kept for the table's life.
class AchievementsListViewController : public ViewController,
                                       public TableViewDataSource,
                                       public TableViewDelegate {
public:
    AchievementsListViewController();
    ~AchievementsListViewController() override;
    const LayoutBindings& layoutBindings() const override;
    void viewDidLoad() override;
    bool pressBack() override;

    // Reloads the table from the record.
    void update();
    // Takes the table off the screen it lies over.
    void close(View* sender = nullptr);
    const ChapterList& arrayWithChapters() const { return arrayWithChapters_; }

    int tableViewNumberOfRowsInSection(TableView&, int section) override;
    std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(TableView& table, IndexPath path) override;

    std::shared_ptr<TableView> achievementsTableView;

private:
    ChapterList arrayWithChapters_;
    std::vector<std::shared_ptr<AchievementsListCell>> arrayOfCells_;
};

}  // namespace qm
