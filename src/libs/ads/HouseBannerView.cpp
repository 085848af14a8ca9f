/*
 * Draws the game's own advertisement as a line of text under a full-size button, and ties it to
 * the platform banner of one provider. The constructor looks that banner up, requestAd() hooks up
 * the callbacks once and starts a load, and results reach subclasses through the virtual network
 * methods. Without a platform banner, requests and touches do nothing.
 */
#include "libs/ads/HouseBannerView.h"

#include "platform/AdNetwork.h"
#include "platform/BannerAdNetwork.h"
#include "platform/Platform.h"
#include "ui/Button.h"
#include "ui/Control.h"
#include "ui/Label.h"

namespace qm {

HouseBannerView::HouseBannerView(std::string provider, const Rect& frame) : View(frame), provider_(std::move(provider)) {
    if (const auto& ads = Platform::shared().ads) network_ = ads->banners(provider_);
    setBackgroundColor(Color{0.13f, 0.15f, 0.2f, 1});
    text_ = std::make_shared<Label>();
    text_->setText("QUIET MERIDIAN - the full game, no ads");
    text_->setFont(Font::named("Arvo-Bold", 14));
    text_->setTextColor(Color{0.95f, 0.85f, 0.45f, 1});
    text_->setTextAlignment(TextAlignment::Center);
    text_->setAdjustsFontSizeToFitWidth(true);
    addSubview(text_);
    touchArea_ = std::make_shared<Button>(bounds());
    touchArea_->addTarget(this, [this](View*) { touched(); }, ControlEventTouchUpInside);
    // Added after the text so that it lies on top and takes the touches.
    addSubview(touchArea_);
    setNeedsLayout();
}

void HouseBannerView::layoutSubviews() {
    text_->setFrame(bounds());
    touchArea_->setFrame(bounds());
}

void HouseBannerView::requestAd(const std::string& unitId) {
    if (!network_) return;
    // The hookup waits for the first request because weak_from_this() gives nothing inside a
    // constructor; a shared_ptr must own the view by now. It precedes load(), so an early answer
    // finds its listener.
    if (!listening_) {
        listening_ = true;
        // The view may go while a request is out: the callbacks hold it weakly.
        std::weak_ptr<View> weak = weak_from_this();
        auto self = [weak] { return std::dynamic_pointer_cast<HouseBannerView>(weak.lock()); };
        BannerAdNetwork::Listener listener;
        listener.loaded = [self] {
            if (auto view = self()) view->networkLoaded();
        };
        listener.failed = [self](const std::string& reason) {
            if (auto view = self()) view->networkFailed(reason);
        };
        listener.clicked = [self] {
            if (auto view = self()) view->networkClicked();
        };
        network_->setListener(std::move(listener));
    }
    network_->load(unitId);
}

void HouseBannerView::touched() {
    if (network_) network_->touched();
}

}  // namespace qm
