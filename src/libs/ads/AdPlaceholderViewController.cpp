/*
 * Shows one full-window house ad at a time. present() builds the controller, sizes its views to
 * the window and stores it in shown(), which keeps it alive; close() undoes this and then reports.
 * A touch on the poster goes through openAd() and leaves the ad up.
 */
#include "libs/ads/AdPlaceholderViewController.h"

#include <algorithm>

#include "core/Log.h"
#include "platform/Device.h"
#include "platform/Platform.h"
#include "ui/Button.h"
#include "ui/Control.h"
#include "ui/ImageAsset.h"
#include "ui/ImageView.h"
#include "ui/View.h"
#include "ui/Window.h"

namespace qm {
namespace {

// Kept at exit: an ad still up then holds views whose toolkit may be gone.
std::shared_ptr<AdPlaceholderViewController>& shown() {
    static auto* controller = new std::shared_ptr<AdPlaceholderViewController>();
    return *controller;
}

}  // namespace

AdPlaceholderViewController::AdPlaceholderViewController(std::string placement, std::function<void()> clicked,
                                                         std::function<void()> closed)
    : placement_(std::move(placement)), clicked_(std::move(clicked)), closed_(std::move(closed)) {}

bool AdPlaceholderViewController::present(const std::string& placement, ViewController* over,
                                          std::function<void()> clicked, std::function<void()> closed) {
    // One ad at a time. On any false return neither callback is ever called, so the caller must
    // not wait for closed.
    if (shown()) return false;
    Window* window = over && over->isViewLoaded() ? over->view()->window() : nullptr;
    if (!window) window = Window::keyWindow();
    if (!window) {
        QM_LOG_ERROR("ads: no window to show the house ad in");
        return false;
    }
    auto controller = std::make_shared<AdPlaceholderViewController>(placement, std::move(clicked), std::move(closed));
    const std::shared_ptr<View>& root = controller->view();
    // The views must exist by now, since layoutIn reads the poster and button pointers that
    // loadView fills.
    controller->layoutIn(window->bounds().size);
    shown() = controller;
    window->addFrontmostSubview(root, kWindowLevel);
    QM_LOG_INFO("ads: the house interstitial is up at \"%s\"", placement.c_str());
    return true;
}

AdPlaceholderViewController* AdPlaceholderViewController::current() { return shown().get(); }

void AdPlaceholderViewController::dismissCurrent() {
    // The local copy holds the controller while close() empties shown().
    if (auto controller = shown()) controller->close();
}

void AdPlaceholderViewController::loadView() {
    // A starting size only; layoutIn replaces these frames with the window's.
    auto root = std::make_shared<View>(Rect{0, 0, 480, 320});
    root->setBackgroundColor(Color{0.04f, 0.04f, 0.07f, 1});
    root->setUserInteractionEnabled(true);

    const auto& device = Platform::shared().device;
    // Without a device the phone poster is used.
    const bool tablet = device && device->idiom() == Idiom::Tablet;
    poster_ = std::make_shared<ImageView>(ImageAsset::named(tablet ? kPosterTabletImage : kPosterImage));
    poster_->setContentMode(ContentMode::ScaleAspectFill);
    poster_->setClipsToBounds(true);
    root->addSubview(poster_);
    // The whole poster takes the touch that opens the ad.
    posterButton_ = std::make_shared<Button>(Rect{0, 0, 480, 320});
    posterButton_->addTarget(this, [this](View*) { openAd(); }, ControlEventTouchUpInside);
    root->addSubview(posterButton_);

    closeButton_ = std::make_shared<Button>(Rect{480 - 132, 12, 120, 44});
    closeButton_->setBackgroundImageForState(ImageAsset::named(kCloseImage), ControlStateNormal);
    closeButton_->addTarget(this, [this](View*) { close(); }, ControlEventTouchUpInside);
    // Added last so that it lies above the poster's button, which covers the whole area and would
    // otherwise take its touches.
    root->addSubview(closeButton_);
    setView(root);
}

void AdPlaceholderViewController::layoutIn(Size size) {
    view()->setFrame({0, 0, size.width, size.height});
    poster_->setFrame({0, 0, size.width, size.height});
    posterButton_->setFrame({0, 0, size.width, size.height});
    // The button keeps its picture's proportions, a little larger on the bigger screens.
    const float scale = std::max(1.0f, size.height / 320.0f * 0.75f);
    // Height 320 gives 0.75, raised to 1: a 120 by 44 button with margin 12. A 1024 by 768 window
    // gives 2.4 * 0.75 = 1.8: 216 by 79.2, margin 21.6, so x is 786.4.
    const float width = 120 * scale, height = 44 * scale, margin = 12 * scale;
    closeButton_->setFrame({size.width - width - margin, margin, width, height});
}

void AdPlaceholderViewController::openAd() {
    QM_LOG_INFO("ads: the house interstitial at \"%s\" was touched", placement_.c_str());
    if (clicked_) clicked_();
}

void AdPlaceholderViewController::close() {
    // Keep this alive until the close is told: the list below holds the last reference.
    std::shared_ptr<AdPlaceholderViewController> self = shown().get() == this ? shown() : nullptr;
    if (isViewLoaded()) view()->removeFromSuperview();
    // Emptied before the callback runs, so a callback that calls present() is not refused because
    // of this ad.
    if (self) shown().reset();
    // Moved out and cleared first, so a second close(), even one made from inside the callback,
    // reports nothing again.
    auto closed = std::move(closed_);
    closed_ = nullptr;
    if (closed) closed();
}

}  // namespace qm
