#pragma once
#include <memory>
#include <string>
#include <vector>

#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"
#include "ui/TextFieldDelegate.h"
#include "ui/ViewController.h"

namespace qm {

class Button;
class Label;
class ScrollView;
class TableView;
class TextField;
class Window;
struct Platform;

// The gallery's second page, a developer screen: a scroll view of swatches, a
// table of two sections with cells from a layout, a text field being edited,
// a button for a banner and an alert shown over all of it. Shown by
// `quietmeridian --ui-gallery-controls`.
class GalleryControlsViewController : public ViewController,
                                      public TableViewDataSource,
                                      public TableViewDelegate,
                                      public TextFieldDelegate {
public:
    GalleryControlsViewController();
    const LayoutBindings& layoutBindings() const override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    static std::shared_ptr<Window> showInWindow(const Platform& platform);
    // The table cell class its layout names.
    static void registerCellClass();

    int tableViewNumberOfRowsInSection(TableView&, int section) override;
    int numberOfSectionsInTableView(TableView&) override { return 2; }
    std::string tableViewTitleForHeaderInSection(TableView&, int section) override;
    std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(TableView& table, IndexPath path) override;
    void tableViewDidSelectRowAtIndexPath(TableView&, IndexPath path) override;
    bool textFieldShouldReturn(TextField& field) override;

    void showAlert();
    void showBanner();

    std::shared_ptr<Label> lb_title, lb_status;
    std::shared_ptr<ScrollView> sv_swatches;
    std::shared_ptr<TableView> tv_players;
    std::shared_ptr<TextField> tf_message;
    std::shared_ptr<Button> bt_alert, bt_banner;

private:
    std::vector<std::string> online_, offline_;
};

}  // namespace qm
