/*
 * Lets tests read and operate a screen through its outlet names. Lookups go through search() and
 * mostly through require(), which reports a missing view and returns null, so each reader falls
 * back to an empty or zero value. Taps, text and keys enter through the window, as a player's
 * would.
 */
#include "support/ScreenTest.h"

#include <gtest/gtest.h>

#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/ImageAsset.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TextField.h"
#include "ui/ViewController.h"

namespace qm::test {
namespace {

// Depth first, the view itself before its subviews, so with duplicate names the first in that
// order wins.
View* search(View& view, const std::string& outlet) {
    if (view.outletName() == outlet) return &view;
    for (const auto& child : view.subviews())
        if (View* found = search(*child, outlet)) return found;
    return nullptr;
}

}  // namespace

void ScreenTest::show(const std::shared_ptr<ViewController>& controller) {
    window->setRootViewController(controller);
    window->layoutIfNeeded();
}

View* ScreenTest::find(const std::string& outlet, View* root) const {
    return search(root ? *root : *window, outlet);
}

View* ScreenTest::require(const std::string& outlet, View* root) const {
    View* view = find(outlet, root);
    // An EXPECT does not end the test, so callers must still cope with null.
    EXPECT_NE(view, nullptr) << "no view with the outlet \"" << outlet << "\" on screen";
    return view;
}

std::string ScreenTest::textOf(const std::string& outlet) const {
    View* view = require(outlet);
    // A dynamic_cast of null is null, so a missing view falls through to the empty text.
    if (auto* label = dynamic_cast<Label*>(view)) return label->text();
    if (auto* field = dynamic_cast<TextField*>(view)) return field->text();
    if (auto* button = dynamic_cast<Button*>(view)) return button->currentTitle();
    return {};
}

bool ScreenTest::isHidden(const std::string& outlet) const {
    // Walks from the view up through its superviews. A missing view skips the loop and gives
    // false, along with the failed expectation.
    for (View* v = require(outlet); v; v = v->superview())
        if (v->isHidden()) return true;
    return false;
}

float ScreenTest::alphaOf(const std::string& outlet) const {
    View* view = require(outlet);
    return view ? view->alpha() : 0;
}

Rect ScreenTest::frameOf(const std::string& outlet) const {
    View* view = require(outlet);
    return view ? view->convertRectToView(view->bounds(), nullptr) : Rect{};
}

std::string ScreenTest::imageNameOf(const std::string& outlet) const {
    View* view = require(outlet);
    std::shared_ptr<ImageAsset> image;
    if (auto* iv = dynamic_cast<ImageView*>(view)) image = iv->currentImage();
    if (auto* button = dynamic_cast<Button*>(view))
        image = button->currentImage() ? button->currentImage() : button->currentBackgroundImage();
    return image ? image->name() : std::string();
}

bool ScreenTest::tapView(const std::string& outlet) {
    View* view = require(outlet);
    return view && tapView(*view);
}

bool ScreenTest::tapView(View& view) {
    if (view.window() != window.get()) return false;
    // Pending layout could still move the view, so it is settled before the centre is taken. A
    // view at (10, 20) in the window, 100 wide and 40 high, is tapped at (60, 40).
    window->layoutIfNeeded();
    const Rect r = view.convertRectToView(view.bounds(), nullptr);
    tap({r.midX(), r.midY()});
    // True means the tap was sent, not that this view received it.
    return true;
}

void ScreenTest::typeText(const std::string& text) { window->handleTextInput({text, std::nullopt}); }

void ScreenTest::pressKey(EditKey key) { window->handleTextInput({{}, key}); }

AlertView* ScreenTest::visibleAlert() const { return AlertView::visibleAlert(); }

std::string ScreenTest::alertTitle() const { return visibleAlert() ? visibleAlert()->title() : std::string(); }

std::string ScreenTest::alertMessage() const { return visibleAlert() ? visibleAlert()->message() : std::string(); }

bool ScreenTest::answerAlert(const std::string& buttonTitle) {
    // Without an alert the right side is not evaluated and the answer is false.
    return visibleAlert() && visibleAlert()->clickButtonWithTitle(buttonTitle);
}

bool ScreenTest::answerAlert(int buttonIndex) { return visibleAlert() && visibleAlert()->clickButtonAtIndex(buttonIndex); }

void ScreenTest::advanceTime(double seconds) {
    // The clock moves first, so the frame drawn shows what timers and animations changed.
    advance(seconds);
    drawWindow();
}

}  // namespace qm::test
