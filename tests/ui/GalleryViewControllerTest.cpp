/*
 * Loads the shipped gallery layout for phone and tablet, draws it, and then checks that taps reach
 * the enabled button and not the disabled one. The setup points the loader at the resource folder,
 * which has to happen before a controller loads its view.
 */
#include "ui/GalleryViewController.h"

#include <gtest/gtest.h>

#include "core/Paths.h"
#include "support/UiTest.h"
#include "ui/ActivityIndicatorView.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/LayoutLoader.h"

namespace qm {
namespace {

class GalleryViewControllerTest : public test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        LayoutLoader::setLayoutFolder(Paths::shared().resources() / "layouts");
    }
};

TEST_F(GalleryViewControllerTest, ShippedLayoutsLoadOnPhoneAndTablet) {
    for (Idiom idiom : {Idiom::Phone, Idiom::Tablet}) {
        SCOPED_TRACE(idiom == Idiom::Phone ? "phone" : "tablet");
        device->setIdiom(idiom);
        auto gallery = std::make_shared<GalleryViewController>();
        window->setRootViewController(gallery);
        EXPECT_EQ(gallery->loadError(), "");
        // Four faces, each in every size.
        EXPECT_EQ(gallery->vi_faces->subviews().size(), 4 * GalleryViewController::fontSizes().size());
        EXPECT_TRUE(gallery->ai_busy->isAnimating());
        drawWindow();
        EXPECT_FALSE(graphics->strips().empty());
        // The root is cleared so that the next idiom starts with an empty window and a controller
        // of its own.
        window->setRootViewController(nullptr);
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(GalleryViewControllerTest, TapMeCountsTaps) {
    auto gallery = std::make_shared<GalleryViewController>();
    window->setRootViewController(gallery);
    // A frame is in its parent's coordinates, so its centre serves as a tap point as long as the
    // parent starts at the window's origin.
    const Rect f = gallery->bt_tap->frame();
    tap({f.midX(), f.midY()});
    tap({f.midX(), f.midY()});
    EXPECT_EQ(gallery->taps(), 2);
    EXPECT_EQ(gallery->lb_taps->text(), "Taps: 2");
    const Rect d = gallery->bt_disabled->frame();
    tap({d.midX(), d.midY()});
    EXPECT_EQ(gallery->taps(), 2);
}

}  // namespace
}  // namespace qm
