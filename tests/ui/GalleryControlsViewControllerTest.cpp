/*
 * Drives the controls gallery as a user would, by taps, keys and alert answers, and reads the
 * outcome back from outlets by name. The setup gives the loader its folder and registers the cell
 * class before the controller is made and shown. The steps of the test depend on their order: the
 * alert that opens with the page takes taps until it is answered.
 */
#include "ui/GalleryControlsViewController.h"

#include <gtest/gtest.h>

#include "core/Paths.h"
#include "support/ScreenTest.h"
#include "ui/LayoutLoader.h"
#include "ui/NotificationBannerView.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/TextField.h"

namespace qm {
namespace {

class GalleryControlsViewControllerTest : public test::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        LayoutLoader::setLayoutFolder(Paths::shared().resources() / "layouts");
        GalleryControlsViewController::registerCellClass();
        gallery = std::make_shared<GalleryControlsViewController>();
        show(gallery);
    }
    std::shared_ptr<GalleryControlsViewController> gallery;
};

TEST_F(GalleryControlsViewControllerTest, TheScreenIsDrivenThroughItsOutletsAndAlerts) {
    ASSERT_EQ(gallery->loadError(), "");
    EXPECT_EQ(alertTitle(), "Are you sure?") << "the page opens with an alert over it";
    EXPECT_TRUE(tapView("bt_banner"));
    EXPECT_EQ(NotificationBannerView::visibleBanner(), nullptr) << "the alert takes the tap";
    EXPECT_TRUE(answerAlert("Leave screen"));
    EXPECT_EQ(textOf("lb_status"), "Alert: Leave screen (1)");

    EXPECT_EQ(textOf("tf_message"), "Hello from the gallery");
    pressKey(EditKey::Return);
    EXPECT_EQ(textOf("lb_status"), "Sent: Hello from the gallery");
    EXPECT_EQ(textOf("tf_message"), "");

    advanceTime(0.5);
    // The rect is taken before the scroll and held against the table's height below, which shows
    // that the row could not be reached without scrolling.
    Rect row = gallery->tv_players->rectForRowAtIndexPath({1, 2});
    gallery->tv_players->scrollToRowAtIndexPath({1, 2}, TableViewScrollPosition::Bottom, false);
    advanceTime(0);
    tapView(*gallery->tv_players->cellForRowAtIndexPath({1, 2}));
    EXPECT_EQ(textOf("lb_status"), "Row 2 of section 1");
    EXPECT_GT(row.minY(), gallery->tv_players->bounds().size.height) << "the row was below the fold";

    // The same tap returned true while the alert was up, so its result does not show that the
    // button heard it; the banner does.
    EXPECT_TRUE(tapView("bt_banner"));
    ASSERT_NE(NotificationBannerView::visibleBanner(), nullptr);
    EXPECT_FALSE(isHidden("sv_swatches"));
    EXPECT_EQ(alphaOf("bt_alert"), 1);
    EXPECT_EQ(frameOf("tf_message"), makeRect(374, 28, 186, 32));
    EXPECT_EQ(imageNameOf("sv_swatches"), "");
    EXPECT_EQ(find("no_such_outlet"), nullptr);
}

}  // namespace
}  // namespace qm
