#include "libs/ads/AdMobBannerView.h"

#include "core/Log.h"
#include "ui/Label.h"

namespace qm {

AdMobBannerView::AdMobBannerView() : AdMobBannerView(Rect{{0, 0}, kAdSizeBanner}) {}

AdMobBannerView::AdMobBannerView(const Rect& frame) : View(frame) {
    setBackgroundColor(Color{0.13f, 0.15f, 0.2f, 1});
    text_ = std::make_shared<Label>();
    text_->setText("QUIET MERIDIAN - the full game, no ads");
    text_->setFont(Font::named("Arvo-Bold", 14));
    text_->setTextColor(Color{0.95f, 0.85f, 0.45f, 1});
    text_->setTextAlignment(TextAlignment::Center);
    text_->setAdjustsFontSizeToFitWidth(true);
    addSubview(text_);
    setNeedsLayout();
}

void AdMobBannerView::loadRequest(const Request& request) {
    requests_.push_back(request);
    Log::once("ads-house-banner", LogLevel::Info, "ads: banners show the house advertisement");
}

void AdMobBannerView::layoutSubviews() { text_->setFrame(bounds()); }

}  // namespace qm
