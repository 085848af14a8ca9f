/*
 * Sets up the view toolkit with a key window and temporary layout and picture folders, and turns
 * simple calls into touches and frames on that window. The toolkit's state is shared by the whole
 * process, so it is reset both before and after each test.
 */
#include "support/UiTest.h"

#include "core/FileUtil.h"
#include "ui/AlertView.h"
#include "ui/GlyphAtlas.h"
#include "ui/ImageAsset.h"
#include "ui/LayoutLoader.h"
#include "ui/NotificationBannerView.h"
#include "ui/SoftKeyboard.h"
#include "ui/ViewController.h"

namespace qm::test {

void resetToolkit() {
    GlyphAtlas::reset();
    ImageAsset::reset();
    LayoutLoader::reset();
    ViewController::setTransitionAnimator(nullptr);
    AlertView::dismissAll();
    SoftKeyboard::reset();
    NotificationBannerView::reset();
}

void UiTest::SetUp() {
    DrawingTest::SetUp();
    // The reset also clears the layout folder, so it comes before the folders are set.
    resetToolkit();
    ImageAsset::setImageFolders({images->path()});
    layouts = std::make_unique<TempDir>();
    LayoutLoader::setLayoutFolder(layouts->path());
    window = Window::create();
    window->makeKeyAndVisible();
}

void UiTest::TearDown() {
    // The window goes before the caches are reset, and the layout folder only after the loader has
    // let go of it.
    window.reset();
    resetToolkit();
    layouts.reset();
    DrawingTest::TearDown();
}

void UiTest::writeLayout(const std::string& name, const std::string& json) {
    // A failed assertion leaves only this helper; the calling test goes on.
    ASSERT_TRUE(atomicWriteFile(layouts->path() / (name + ".json"), json));
}

void UiTest::touch(TouchPhase phase, Point at, int64_t finger) {
    Touch t;
    t.id = finger;
    t.phase = phase;
    t.location = at;
    // Both locations are equal, so a touch sent from here carries no movement of its own.
    t.previousLocation = at;
    window->handleTouches(phase, {t});
}

void UiTest::tap(Point at, int64_t finger) {
    touch(TouchPhase::Began, at, finger);
    touch(TouchPhase::Ended, at, finger);
}

void UiTest::drawWindow() {
    graphics->clearCalls();
    // The window's 568 x 320 points at scale 2.
    window->drawViews(graphics, 1136, 640);
}

}  // namespace qm::test
