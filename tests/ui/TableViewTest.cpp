/*
 * Checks how a table view asks for rows, recycles cells, animates updates, scrolls to rows and
 * lays out sections. Most tests share one table 320 by 220 with rows 44 high, so five rows fill it
 * exactly. One object serves as both data source and delegate, and records which rows were asked
 * for and which were selected. The fixture's factory counts the cells it makes; together with the
 * asked rows this tells a reused cell from a new one. Cells are created during layout, so the
 * tests lay the table out before they look at them.
 */
#include "ui/TableView.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "support/UiTest.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/LayoutBindings.h"
#include "ui/LayoutLoader.h"
#include "ui/TableViewCell.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

namespace qm {
namespace {

// A cell of a layout file that owns the outlets and actions of its subviews.
class TitleCell : public TableViewCell {
public:
    const char* className() const override { return "TitleCell"; }
    // Built once and shared by the instances: it holds pointers to members, not to a particular
    // cell, so the loader can apply it to whichever cell it is filling.
    const LayoutBindings& layoutBindings() const override {
        static const LayoutBindings bindings = LayoutBindings()
                                                   .outlet("titleLabel", &TitleCell::titleLabel)
                                                   .action("pressedReward", &TitleCell::pressedReward);
        return bindings;
    }
    void awakeFromNib() override { awoke = titleLabel != nullptr; }
    void pressedReward() { ++presses; }
    std::shared_ptr<Label> titleLabel;
    bool awoke = false;
    int presses = 0;
};

// The tests change items directly and then tell the table, so the two can be made to agree or to
// disagree on purpose. The table gets plain pointers to this object, which therefore has to stay
// alive while the table uses it.
class Rows : public TableViewDataSource, public TableViewDelegate {
public:
    explicit Rows(std::vector<std::string> items) : items(std::move(items)) {}
    int tableViewNumberOfRowsInSection(TableView&, int) override { return int(items.size()); }
    std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(TableView& table, IndexPath path) override {
        asked.push_back(path.row);
        // A cell may come back with the text of the row it showed before, so the text is set each
        // time.
        auto cell = table.dequeueReusableCellWithIdentifier("row");
        cell->textLabel()->setText(items[size_t(path.row)]);
        cell->setSelectionStyle(TableViewCellSelectionStyle::None);
        return cell;
    }
    float tableViewHeightForRowAtIndexPath(TableView&, IndexPath path) override {
        // A negative height leaves the row at the table's default of 44. The section is not looked
        // at, so a tall row is tall in every section.
        return tallRow == path.row ? 100 : -1;
    }
    void tableViewDidSelectRowAtIndexPath(TableView&, IndexPath path) override { selected.push_back(path.row); }
    std::vector<std::string> items;
    std::vector<int> asked;
    std::vector<int> selected;
    int tallRow = -1;
};

class TableViewTest : public test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        table = std::make_shared<TableView>(makeRect(0, 0, 320, 220));
        // Runs when the queue has no cell to hand out, which makes the counter the number of cells
        // that could not be reused.
        table->registerClassForCellReuseIdentifier(
            [this] {
                ++made;
                return std::make_shared<TableViewCell>(TableViewCellStyle::Default, "row");
            },
            "row");
        window->addSubview(table);
    }
    void show(Rows& rows) {
        table->setDataSource(&rows);
        table->setDelegate(&rows);
        table->reloadData();
        table->layoutIfNeeded();
    }
    std::string textAt(int row) {
        // Finds a cell just for rows that have one at the moment; "(none)" keeps a failed
        // comparison readable instead of crashing on null.
        TableViewCell* cell = table->cellForRowAtIndexPath({0, row});
        return cell ? cell->textLabel()->text() : "(none)";
    }
    static std::vector<std::string> numbered(int n) {
        std::vector<std::string> items;
        for (int i = 0; i < n; ++i) items.push_back("row " + std::to_string(i));
        return items;
    }
    std::shared_ptr<TableView> table;
    int made = 0;
};

TEST_F(TableViewTest, AsksOnlyForVisibleRowsAndReusesCellsThatScrollAway) {
    Rows rows(numbered(100));
    show(rows);
    EXPECT_EQ(rows.asked, (std::vector<int>{0, 1, 2, 3, 4})) << "220 points show five rows of 44";
    EXPECT_EQ(made, 5);
    EXPECT_EQ(table->contentSize().height, 4400);
    rows.asked.clear();
    // 440 is ten rows down, so the view covers 440 to 660: rows 10 to 14, and none of the first
    // five.
    table->setContentOffset({0, 440});
    table->layoutIfNeeded();
    EXPECT_EQ(rows.asked, (std::vector<int>{10, 11, 12, 13, 14}));
    EXPECT_EQ(made, 5) << "the cells that left were reused";
    // Five cells left and five rows came in, so the queue was drained completely.
    EXPECT_EQ(table->queuedCellCount("row"), 0u);
    EXPECT_EQ(textAt(12), "row 12");
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 12})->frame(), makeRect(0, 528, 320, 44));
    rows.asked.clear();
    // The view now covers 462 to 682, cutting through rows 10 and 15. Six rows are in sight, none
    // has left, and so a sixth cell has to be made.
    table->setContentOffset({0, 462});  // half a row on: row 15 comes in
    table->layoutIfNeeded();
    EXPECT_EQ(rows.asked, (std::vector<int>{15}));
    EXPECT_EQ(made, 6);
}

TEST_F(TableViewTest, CellsFromALayoutOwnTheirOutletsAndActions) {
    LayoutLoader::registerViewClass("TitleCell", [] { return std::make_shared<TitleCell>(); });
    writeLayout("ChallengeCell", R"({"objects": [{"class": "TitleCell", "frame": [0, 0, 320, 60],
        "subviews": [{"class": "Label", "outlet": "titleLabel", "frame": [10, 5, 200, 20]},
                     {"class": "Button", "frame": [220, 5, 90, 50], "action": "pressedReward"}]}]})");
    table->registerLayoutForCellReuseIdentifier("ChallengeCell", "challengeCell");
    auto cell = std::dynamic_pointer_cast<TitleCell>(table->dequeueReusableCellWithIdentifier("challengeCell"));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->reuseIdentifier(), "challengeCell");
    EXPECT_TRUE(cell->awoke) << "awakeFromNib runs once the outlets are set";
    window->addSubview(cell);
    // The middle of the button: 220 + 90 / 2 across and 5 + 50 / 2 down.
    tap({265, 30});
    EXPECT_EQ(cell->presses, 1);

    // The same class without its label: a declared outlet that the layout does not fill makes the
    // load fail, and the message names it.
    writeLayout("BadCell", R"({"objects": [{"class": "TitleCell", "frame": [0, 0, 320, 60]}]})");
    LayoutLoader::Result bad = LayoutLoader::load("BadCell", nullptr);
    EXPECT_FALSE(bad.ok());
    EXPECT_NE(bad.error.find("outlet \"titleLabel\" of TitleCell is not in the layout"), std::string::npos)
        << bad.error;
}

TEST_F(TableViewTest, DeletedRowsSlideOutAndTheRestMoveUpInOneUpdate) {
    Rows rows({"a", "b", "c"});
    show(rows);
    // Kept as plain pointers to follow these very cells: c must survive the move as the same
    // object, and a must stay in the table until its slide ends.
    TableViewCell* a = table->cellForRowAtIndexPath({0, 0});
    TableViewCell* c = table->cellForRowAtIndexPath({0, 2});
    rows.items = {"c", "d", "b"};  // a deleted, c moved to the top, d inserted
    // Within the batch, deletions and the start of a move count in the old order, insertions and
    // the end of a move in the new one. So old row 0 (a) goes, old row 2 (c) lands on 0, d takes
    // 1, and b fills the place left over, 2.
    table->beginUpdates();
    table->deleteRowsAtIndexPaths({{0, 0}}, TableViewRowAnimation::Top);
    table->moveRowAtIndexPathToIndexPath({0, 2}, {0, 0});
    table->insertRowsAtIndexPaths({{0, 1}}, TableViewRowAnimation::Fade);
    table->endUpdates();
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 0}), c);
    EXPECT_EQ(textAt(2), "b");
    EXPECT_EQ(textAt(1), "d") << "the inserted row asked for its cell";
    EXPECT_EQ(c->frame().minY(), 0) << "the model is at its place";
    // The frame already holds the final place, while the presentation state holds what is drawn
    // now. Row 0 is centred at 22 and row 2 at 110, so halfway through c has to be between them,
    // and a above 22.
    advance(0.15);
    EXPECT_GT(c->presentationState().center.y, 22) << "shown on its way up from row 2";
    EXPECT_LT(c->presentationState().center.y, 110);
    EXPECT_LT(a->presentationState().center.y, 22) << "the deleted row slides upwards";
    EXPECT_LT(table->cellForRowAtIndexPath({0, 1})->presentationState().alpha, 1) << "the new one fades in";
    EXPECT_EQ(a->superview(), table.get());
    advance(0.2);
    EXPECT_EQ(a->superview(), nullptr) << "gone once its slide ended";
    // The deleted cell goes back to the queue for reuse after it has left the table.
    EXPECT_EQ(table->queuedCellCount("row"), 1u);
}

TEST_F(TableViewTest, AnUpdateTheDataSourceDisagreesWithReloadsAndSaysSo) {
    Rows rows({"a", "b"});
    show(rows);
    rows.items = {"a", "b", "c"};
    // Two rows less one would leave 1, but the data source now reports 3. The table logs the
    // mismatch and reads everything afresh.
    table->deleteRowsAtIndexPaths({{0, 0}}, TableViewRowAnimation::Fade);
    EXPECT_TRUE(loggedErrorContaining("without the data source agreeing"));
    table->layoutIfNeeded();
    EXPECT_EQ(textAt(2), "c");
}

TEST_F(TableViewTest, ScrollsARowToTheBottomTopOrMiddle) {
    Rows rows(numbered(20));
    show(rows);
    table->scrollToRowAtIndexPath({0, 9}, TableViewScrollPosition::Bottom, true);
    // Still under way after 0.1 s, so the offset lies strictly between the start and the target.
    advance(0.1);
    EXPECT_GT(table->contentOffset().y, 0);
    EXPECT_LT(table->contentOffset().y, 440 - 220);
    advance(0.3);
    EXPECT_EQ(table->contentOffset().y, 440 - 220) << "row 9 ends at 440";
    // The inset leaves 120 of the 220 points clear. The last row ends at 20 * 44 = 880, so its
    // bottom meets the clear area's lower edge at offset 760.
    table->setContentInset({0, 0, 100, 0});  // a keyboard's height below
    table->scrollToRowAtIndexPath({0, 19}, TableViewScrollPosition::Bottom, false);
    EXPECT_EQ(table->contentOffset().y, 880 - 120);
    table->scrollToRowAtIndexPath({0, 1}, TableViewScrollPosition::Top, false);
    EXPECT_EQ(table->contentOffset().y, 44);
    // Centring row 0 would need an offset above the content's top.
    table->scrollToRowAtIndexPath({0, 0}, TableViewScrollPosition::Middle, false);
    EXPECT_EQ(table->contentOffset().y, 0) << "held at the top";
    // The rows run from 0 to 19, so this is the first index past the end; it is logged as an
    // error.
    table->scrollToRowAtIndexPath({0, 20}, TableViewScrollPosition::Top, false);
    EXPECT_TRUE(loggedErrorContaining("does not have"));
}

TEST_F(TableViewTest, SectionsHeadersRowHeightsAndTaps) {
    // Both sections show the same items, as the inherited row count ignores the section.
    struct TwoSections : Rows {
        using Rows::Rows;
        int numberOfSectionsInTableView(TableView&) override { return 2; }
        std::string tableViewTitleForHeaderInSection(TableView&, int section) override {
            return section == 0 ? "Online" : "Offline";
        }
    } rows({"x", "y"});
    rows.tallRow = 1;
    show(rows);
    // A header takes 22 points: row 0 runs from 22 to 66 and the tall row 1 from 66 to 166. The
    // second header fills 166 to 188, where the next section's rows begin.
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 1}), makeRect(0, 66, 320, 100));
    EXPECT_EQ(table->rectForRowAtIndexPath({1, 0}), makeRect(0, 188, 320, 44));
    EXPECT_EQ(table->indexPathForRowAtPoint({5, 200}), (IndexPath{1, 0}));
    EXPECT_FALSE(table->indexPathForRowAtPoint({5, 170}).has_value()) << "a header";
    // A height of 100 falls inside the tall row, and the tap both tells the delegate and marks the
    // row as selected.
    tap({100, 100});
    EXPECT_EQ(rows.selected, (std::vector<int>{1}));
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 1}));
    EXPECT_TRUE(table->cellForRowAtIndexPath({0, 1})->isSelected());
}

}  // namespace
}  // namespace qm
