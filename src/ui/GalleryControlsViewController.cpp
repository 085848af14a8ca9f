/*
 * Runs a demo screen that fills a scroll view, a table, a text field, an alert and a banner with
 * sample content. showInWindow builds the window and installs the controller; viewDidLoad fills
 * the controls, and viewDidAppear then types a message, selects a row and opens the alert. The
 * controller is data source and delegate of the table and delegate of the text field. Row
 * selection, return in the field and alert clicks all report as text in lb_status.
 */
#include "ui/GalleryControlsViewController.h"

#include "platform/Platform.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/ImageAsset.h"
#include "ui/Label.h"
#include "ui/LayoutBindings.h"
#include "ui/LayoutLoader.h"
#include "ui/NotificationBannerView.h"
#include "ui/ScrollView.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/TextField.h"
#include "ui/Window.h"

namespace qm {
namespace {

// A row of the gallery's table, from the layout "GalleryPlayerCell".
class GalleryPlayerCell : public TableViewCell {
public:
    const char* className() const override { return "GalleryPlayerCell"; }
    const LayoutBindings& layoutBindings() const override {
        // Built once and shared by all cells. It holds member pointers, not objects, so each cell
        // gets its own labels.
        static const LayoutBindings bindings = LayoutBindings()
                                                   .outlet("lb_name", &GalleryPlayerCell::lb_name)
                                                   .outlet("lb_trophies", &GalleryPlayerCell::lb_trophies);
        return bindings;
    }
    // Set through the bindings above; tableViewCellForRowAtIndexPath uses both without a null
    // check.
    std::shared_ptr<Label> lb_name, lb_trophies;
};

}  // namespace

// Six online and four offline names make up the two table sections. The trophy formula relies on
// there being six in the first.
GalleryControlsViewController::GalleryControlsViewController()
    : ViewController("GalleryControlsViewController"),
      online_{"Ana", "Bruno", "Carla", "Duda", "Edu", "Fabi"},
      offline_{"Gil", "Helena", "Igor", "Joana"} {}

const LayoutBindings& GalleryControlsViewController::layoutBindings() const {
    using G = GalleryControlsViewController;
    // The strings are the names a layout uses for these members and methods, so renaming one means
    // changing the layout too.
    static const LayoutBindings bindings = LayoutBindings()
                                               .outlet("lb_title", &G::lb_title)
                                               .outlet("lb_status", &G::lb_status)
                                               .outlet("sv_swatches", &G::sv_swatches)
                                               .outlet("tv_players", &G::tv_players)
                                               .outlet("tf_message", &G::tf_message)
                                               .outlet("bt_alert", &G::bt_alert)
                                               .outlet("bt_banner", &G::bt_banner)
                                               .action("showAlert", &G::showAlert)
                                               .action("showBanner", &G::showBanner);
    return bindings;
}

// Links the class name to a factory so that a layout naming "GalleryPlayerCell" yields this type;
// the cast in tableViewCellForRowAtIndexPath depends on it.
void GalleryControlsViewController::registerCellClass() {
    LayoutLoader::registerViewClass("GalleryPlayerCell", [] { return std::make_shared<GalleryPlayerCell>(); });
}

void GalleryControlsViewController::viewDidLoad() {
    // Swatches down the scroll view, taller than it.
    const Color colours[] = {{0.85f, 0.33f, 0.31f, 1}, {0.95f, 0.68f, 0.25f, 1}, {0.4f, 0.7f, 0.35f, 1},
                             {0.25f, 0.55f, 0.8f, 1},  {0.55f, 0.4f, 0.75f, 1}};
    const float width = sv_swatches->bounds().size.width;
    for (int i = 0; i < 15; ++i) {
        // Rows are 40 points apart, 34 of swatch and 6 of gap: the first covers y 6 to 40, the
        // last 566 to 600.
        auto swatch = std::make_shared<Label>(Rect{{6, 6 + 40.0f * float(i)}, {width - 12, 34}});
        // Five colours repeat over fifteen swatches, so "Swatch 6" has the colour of "Swatch 1".
        swatch->setBackgroundColor(colours[i % 5]);
        swatch->setTextAlignment(TextAlignment::Center);
        swatch->setFont(Font::named("Arvo-Bold", 13));
        swatch->setTextColor({1, 1, 1, 1});
        swatch->setText("Swatch " + std::to_string(i + 1));
        sv_swatches->addSubview(swatch);
    }
    // The height is 606, which leaves the same 6 points below the last swatch as above the first.
    sv_swatches->setContentSize({width, 6 + 40.0f * 15});
    // 46 is the top of the second swatch (6 + 40), so the list starts scrolled with the first one
    // out of view.
    sv_swatches->setContentOffset({0, 46});

    // "playerCell" must match the identifier that tableViewCellForRowAtIndexPath dequeues.
    tv_players->registerLayoutForCellReuseIdentifier("GalleryPlayerCell", "playerCell");
    // The table and the field are given a plain pointer to this controller, so it has to be alive
    // whenever they call back.
    tv_players->setDataSource(this);
    tv_players->setDelegate(this);
    tf_message->setDelegate(this);
    tf_message->setPlaceholder("Write a message");
}

void GalleryControlsViewController::viewDidAppear(bool) {
    // The field takes the focus before the text is sent to it as typed input.
    tf_message->becomeFirstResponder();
    tf_message->textInput({"Hello from the gallery", std::nullopt});
    tv_players->selectRowAtIndexPath({0, 1}, false);
    // Comes last, so the field and the table already have their content when the alert opens.
    showAlert();
}

std::shared_ptr<Window> GalleryControlsViewController::showInWindow(const Platform& platform) {
    // Done before the controller exists, so the cell class is known by the time any of its layouts
    // is loaded.
    registerCellClass();
    std::shared_ptr<Window> window = Window::create();
    window->setGraphics(platform.graphics);
    window->setClearColor({0.93f, 0.92f, 0.9f, 1});
    window->makeKeyAndVisible();
    window->setRootViewController(std::make_shared<GalleryControlsViewController>());
    // Display, touch and keyboard are each optional; the window is built and returned without
    // those the platform lacks.
    if (platform.display) window->attachDisplay(platform.display);
    if (platform.touch) window->attachTouchInput(platform.touch);
    if (platform.keyboard) window->attachKeyboardInput(platform.keyboard);
    return window;
}

int GalleryControlsViewController::tableViewNumberOfRowsInSection(TableView&, int section) {
    // Section 0 has 6 rows; any other section number counts as offline, with 4.
    return int(section == 0 ? online_.size() : offline_.size());
}

std::string GalleryControlsViewController::tableViewTitleForHeaderInSection(TableView&, int section) {
    return section == 0 ? "Online" : "Offline";
}

std::shared_ptr<TableViewCell> GalleryControlsViewController::tableViewCellForRowAtIndexPath(TableView& table,
                                                                                            IndexPath path) {
    // Gives null when nothing is dequeued or the cell is of another class.
    auto cell = std::dynamic_pointer_cast<GalleryPlayerCell>(table.dequeueReusableCellWithIdentifier("playerCell"));
    if (!cell) return nullptr;
    const auto& names = path.section == 0 ? online_ : offline_;
    // A reused cell still shows its previous row, so both labels are set every time. The row isn't
    // range checked here: it must stay below the count reported for its section.
    cell->lb_name->setText(names[size_t(path.row)]);
    // Drops 85 per row and goes on across sections, with 6 standing for the online rows: Ana has
    // 1200, Fabi 775, Gil 690 and Joana 435.
    cell->lb_trophies->setText(std::to_string(1200 - 85 * (path.row + 6 * path.section)));
    return cell;
}

void GalleryControlsViewController::tableViewDidSelectRowAtIndexPath(TableView&, IndexPath path) {
    // Numbers are shown counting from zero, so Helena appears as "Row 1 of section 1".
    lb_status->setText("Row " + std::to_string(path.row) + " of section " + std::to_string(path.section));
}

bool GalleryControlsViewController::textFieldShouldReturn(TextField& field) {
    // The text has to be read before the next line clears the field.
    lb_status->setText("Sent: " + field.text());
    field.setText("");
    return true;
}

void GalleryControlsViewController::showAlert() {
    auto alert = AlertView::create("Are you sure?", "If you leave this screen, the offer won't be valid anymore!",
                                   nullptr, "Back to offer", {"Leave screen"});
    // The handler holds the label weakly: it doesn't keep the label alive, and a click after the
    // label is gone changes nothing.
    std::weak_ptr<Label> status = lb_status;
    alert->setClickHandler([status](AlertView& a, int index) {
        if (auto label = status.lock()) label->setText("Alert: " + a.buttonTitleAtIndex(index) + " (" +
                                                       std::to_string(index) + ")");
    });
    alert->show();
}

// Bound to the "showBanner" action. Nothing is kept from the call, so the banner leaves lb_status
// as it is.
void GalleryControlsViewController::showBanner() {
    NotificationBannerView::showBanner("You have just been challenged", "Check it out!", nullptr, 4.0);
}

}  // namespace qm
