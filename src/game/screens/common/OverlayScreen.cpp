/*
 * Lays a screen's view over its parent's view, shows it sliding or centred, and takes it off
 * again. Both shows go through layOverParent, which adds the view at most once and brings it to
 * the front. The parent is a plain pointer that is not owned, so it must outlive its use here.
 */
#include "game/screens/common/OverlayScreen.h"

#include "platform/Device.h"
#include "platform/Platform.h"
#include "ui/View.h"
#include "ui/ViewAnimation.h"

namespace qm {

bool overlayIsOnTablet() {
    Device* device = Platform::shared().device.get();
    return device && device->idiom() == Idiom::Tablet;
}

void slideOverlayOutUpwards(const std::shared_ptr<View>& view, float parentWidth, uint32_t options,
                            std::function<void()> done) {
    const float height = view->bounds().size.height;
    // Half the height as centre puts the upper edge at 0; a view 320 high then moves from 160 to
    // -160, where its lower edge is at 0. The callback done is called unchecked, so it must not be
    // empty.
    view->setCenter({parentWidth / 2, height / 2});
    ViewAnimation::animate(0.2, 0, options, [view, parentWidth, height] { view->setCenter({parentWidth / 2, -height / 2}); },
                           [done = std::move(done)](bool) { done(); });
}

void OverlayScreen::initWithParent(ViewController* parent) {
    parent_ = parent;
    view();
}

bool OverlayScreen::isOnTopOfParent() {
    return parent_ && isViewLoaded() && parent_->isViewLoaded() && parent_->view()->containsSubview(view().get());
}

void OverlayScreen::layOverParent() {
    const std::shared_ptr<View>& overlay = view();
    overlay->setFrame({{0, 0}, {Utils::getScreenWidth(), Utils::getScreenHeight()}});
    const std::shared_ptr<View>& host = parent_->view();
    if (!host->containsSubview(overlay.get())) host->addSubview(overlay);
    host->bringSubviewToFront(overlay.get());
}

void OverlayScreen::showSlidingInFromTheLeft(bool animated) {
    if (!parent_) return;
    layOverParent();
    if (!animated) return;
    const std::shared_ptr<View>& overlay = view();
    const std::shared_ptr<View>& host = parent_->view();
    overlay->setBackgroundColor(Color{1, 1, 1, 1});
    const Size size = host->bounds().size;
    overlay->setCenter({-size.width / 2, size.height / 2});
    std::shared_ptr<View> sliding = overlay;
    ViewAnimation::animate(0.2, [sliding, size] { sliding->setCenter({size.width / 2, size.height / 2}); });
}

void OverlayScreen::showCentredFullScreen() {
    if (!parent_) return;
    layOverParent();
    const std::shared_ptr<View>& host = parent_->view();
    view()->setCenter({host->bounds().midX(), host->bounds().midY()});
}

void OverlayScreen::takeOffParent() {
    // Without this test, view() would load the layout just to remove it.
    if (!isViewLoaded()) return;
    view()->removeAllAnimations();
    // Read before the removal clears it: the host hears only of overlays that had a superview.
    const bool wasShown = view()->superview() != nullptr;
    view()->removeFromSuperview();
    if (auto* host = dynamic_cast<OverlayHost*>(parent_); host && wasShown) host->overlayWasTakenOff();
}

}  // namespace qm
