/*
 * Plays the house rewarded video as a poster with a countdown, one at a time for the whole
 * process. present() builds the controller, stores it in shown(), which keeps it alive, and starts
 * a repeating timer that calls tick(). The time left is worked out from the clock at each tick,
 * not counted down, so late ticks do not stretch the video. close() takes the view down, frees the
 * slot and then runs the caller's close callback.
 */
#include "libs/ads/HouseVideoViewController.h"

#include <algorithm>
#include <cmath>

#include "core/Clock.h"
#include "core/Log.h"
#include "platform/Device.h"
#include "platform/Platform.h"
#include "ui/Button.h"
#include "ui/Control.h"
#include "ui/ImageAsset.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Window.h"

namespace qm {
namespace {

// Kept at exit: a video still up then holds views whose toolkit may be gone.
std::shared_ptr<HouseVideoViewController>& shown() {
    static auto* controller = new std::shared_ptr<HouseVideoViewController>();
    return *controller;
}

bool onTablet() {
    const auto& device = Platform::shared().device;
    return device && device->idiom() == Idiom::Tablet;
}

}  // namespace

HouseVideoViewController::HouseVideoViewController(double seconds, double startedAt, std::function<void()> learnMore,
                                                   std::function<void()> close)
    : seconds_(seconds), startedAt_(startedAt), learnMore_(std::move(learnMore)), close_(std::move(close)) {}

HouseVideoViewController::~HouseVideoViewController() {
    // Covers a controller that goes away without close(), so its timer does not keep firing.
    if (ticker_) RunLoop::main().cancel(ticker_);
}

bool HouseVideoViewController::present(double seconds, double startedAt, std::function<void()> learnMore,
                                       std::function<void()> close) {
    // One slot means one video: a second call returns false and runs neither of its callbacks.
    if (shown()) return false;
    Window* window = Window::keyWindow();
    if (!window) {
        QM_LOG_ERROR("ads: no window to play the house video in");
        return false;
    }
    auto controller = std::make_shared<HouseVideoViewController>(seconds, startedAt, std::move(learnMore), std::move(close));
    const std::shared_ptr<View>& root = controller->view();
    // The view has to exist first, since the layout places the parts that loadView() creates.
    controller->layoutIn(window->bounds().size);
    shown() = controller;
    window->addFrontmostSubview(root, kWindowLevel);
    // The timer holds the controller weakly; a strong hold would keep it alive after shown() lets
    // go.
    std::weak_ptr<HouseVideoViewController> weak = controller;
    controller->ticker_ = RunLoop::main().every(0.25, [weak] {
        if (auto self = weak.lock()) self->tick();
    });
    // Fills the label at once instead of after the first quarter second. It comes after ticker_ is
    // set, because a video whose time has already run out cancels the timer right here.
    controller->tick();
    QM_LOG_INFO("ads: the house video plays for %.0f s", seconds);
    return true;
}

HouseVideoViewController* HouseVideoViewController::current() { return shown().get(); }

void HouseVideoViewController::loadView() {
    // The frames given here are only starting values for a 480 by 320 screen; layoutIn() replaces
    // them. The order of adding matters: poster at the back, then the shade, then the text and
    // buttons over both.
    auto root = std::make_shared<View>(Rect{0, 0, 480, 320});
    root->setBackgroundColor(Color{0.04f, 0.04f, 0.07f, 1});
    root->setUserInteractionEnabled(true);
    const bool tablet = onTablet();
    poster_ = std::make_shared<ImageView>(ImageAsset::named(tablet ? "house_poster_tablet.png" : "house_poster.png"));
    poster_->setContentMode(ContentMode::ScaleAspectFill);
    // Aspect fill can make the picture larger than its frame, and this cuts off what sticks out.
    poster_->setClipsToBounds(true);
    root->addSubview(poster_);
    shade_ = std::make_shared<View>(Rect{0, 0, 480, 60});
    shade_->setBackgroundColor(Color{0, 0, 0, 0.55f});
    root->addSubview(shade_);

    countdown_ = std::make_shared<Label>();
    countdown_->setFont(Font::named("Arvo-Bold", tablet ? 34 : 18));
    countdown_->setTextColor(Color{1, 1, 1, 1});
    countdown_->setTextAlignment(TextAlignment::Left);
    countdown_->setAdjustsFontSizeToFitWidth(true);
    root->addSubview(countdown_);

    learnMoreButton_ = std::make_shared<Button>(Rect{0, 0, 160, 44});
    learnMoreButton_->setBackgroundColor(Color{0.93f, 0.55f, 0.13f, 1});
    learnMoreButton_->setTitleForState("LEARN MORE", ControlStateNormal);
    learnMoreButton_->setTitleColorForState(Color{1, 1, 1, 1}, ControlStateNormal);
    learnMoreButton_->titleLabel()->setFont(Font::named("Arvo-Bold", tablet ? 28 : 16));
    learnMoreButton_->addTarget(this, [this](View*) { learnMore(); }, ControlEventTouchUpInside);
    root->addSubview(learnMoreButton_);

    closeButton_ = std::make_shared<Button>(Rect{480 - 132, 8, 120, 44});
    closeButton_->setBackgroundImageForState(ImageAsset::named("bt_closead.png"), ControlStateNormal);
    closeButton_->addTarget(this, [this](View*) { close(); }, ControlEventTouchUpInside);
    root->addSubview(closeButton_);
    setView(root);
}

void HouseVideoViewController::layoutIn(Size size) {
    view()->setFrame({0, 0, size.width, size.height});
    poster_->setFrame({0, 0, size.width, size.height});
    // Sizes grow with the height but never fall below the base ones. Height 320 gives 0.75, raised
    // to 1; height 768 gives 1.8, so a bar of 108 and a close button 79.2 high, placed 14.4 from
    // the top.
    const float scale = std::max(1.0f, size.height / 320.0f * 0.75f);
    const float margin = 12 * scale, barHeight = 60 * scale;
    shade_->setFrame({0, 0, size.width, barHeight});
    const float closeWidth = 120 * scale, closeHeight = 44 * scale;
    closeButton_->setFrame({size.width - closeWidth - margin, (barHeight - closeHeight) / 2, closeWidth, closeHeight});
    // The three margins are the one left of the text, the gap before the close button and the one
    // right of it.
    countdown_->setFrame({margin, 0, size.width - closeWidth - 3 * margin, barHeight});
    const float learnWidth = 160 * scale, learnHeight = 44 * scale;
    learnMoreButton_->setFrame({size.width - learnWidth - margin, size.height - learnHeight - margin, learnWidth, learnHeight});
}

int HouseVideoViewController::secondsLeft() const {
    const double left = startedAt_ + seconds_ - RunLoop::main().clock().now();
    // Started at 10 for 30 s, at 12.3 there are 27.7 s left, shown as 28. The tiny subtraction
    // keeps rounding noise such as 5.0000000001 from showing as 6.
    return left <= 0 ? 0 : int(std::ceil(left - 1e-9));
}

void HouseVideoViewController::tick() {
    const int left = secondsLeft();
    if (left > 0) {
        countdown_->setText("Reward in " + std::to_string(left) + " s");
        return;
    }
    countdown_->setText("Reward earned!");
    if (ticker_) RunLoop::main().cancel(ticker_);
    ticker_ = 0;
}

void HouseVideoViewController::learnMore() {
    QM_LOG_INFO("ads: the house video's \"learn more\" was touched");
    if (learnMore_) learnMore_();
}

void HouseVideoViewController::close() {
    // shown() may hold the last reference. This copy keeps the object alive through the reset
    // below and the rest of the method.
    std::shared_ptr<HouseVideoViewController> self = shown().get() == this ? shown() : nullptr;
    if (ticker_) RunLoop::main().cancel(ticker_);
    ticker_ = 0;
    if (isViewLoaded()) view()->removeFromSuperview();
    if (self) shown().reset();
    // Taking the callback out first makes a second close() silent. As the slot is already free,
    // the callback may present another video.
    auto closed = std::move(close_);
    close_ = nullptr;
    QM_LOG_INFO("ads: the house video was closed with %d s left", secondsLeft());
    if (closed) closed();
}

}  // namespace qm
