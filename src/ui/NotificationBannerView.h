#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "ui/View.h"

namespace qm {

class ImageAsset;
class ImageView;
class Label;

// The in-game notification banner: a text, a detail and a picture that slide
// down from the top edge of the key window, stay for the duration and slide
// back up. It takes no touches (the game goes on under it). Banners asked for
// while one is shown wait their turn.
class NotificationBannerView : public View {
public:
    static constexpr int kWindowLevel = 50;  // in front of the screens, behind alerts
    static constexpr double kSlideDuration = 0.3;

    NotificationBannerView(std::string text, std::string detail, std::shared_ptr<ImageAsset> image);
    const char* className() const override { return "NotificationBannerView"; }

    // Shows a banner now or after the ones before it; completion runs once it has gone.
    static void showBanner(const std::string& text, const std::string& detail, std::shared_ptr<ImageAsset> image,
                           double duration, std::function<void()> completion = nullptr);
    // The banner on screen, or null.
    static NotificationBannerView* visibleBanner();
    static size_t waitingBannerCount();
    static void reset();  // tests: every banner gone, nobody told

    const std::string& text() const { return text_; }
    const std::string& detail() const { return detail_; }
    const std::shared_ptr<ImageAsset>& image() const { return image_; }
    // Seconds the banner stays shown between its slides.
    double duration() const { return duration_; }
    void layoutSubviews() override;

private:
    struct Request {
        std::string text, detail;
        std::shared_ptr<ImageAsset> image;
        double duration = 0;
        std::function<void()> completion;
    };
    struct State {
        std::deque<Request> waiting;
        std::shared_ptr<NotificationBannerView> shown;
        uint64_t generation = 0;  // a reset makes the callbacks of older banners do nothing
    };
    static State& state();
    static void showNext();
    void slideIn(double duration, std::function<void()> completion);

    std::string text_;
    std::string detail_;
    std::shared_ptr<ImageAsset> image_;
    double duration_ = 0;
    std::shared_ptr<ImageView> imageView_;
    std::shared_ptr<Label> textLabel_;
    std::shared_ptr<Label> detailLabel_;
};

}  // namespace qm
