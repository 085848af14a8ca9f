#pragma once
#include <functional>
#include <memory>
#include <string>

#include "core/RunLoop.h"
#include "ui/ViewController.h"

namespace qm {

class Button;
class ImageView;
class Label;

// The house rewarded video on screen: the game's own poster over the whole
// window with a countdown; the reward is earned when it reaches 0. "Learn more"
// goes to the advertised page; the close button ends the video at any time
// (before the end, without the reward). It names no ad network.
class HouseVideoViewController : public ViewController {
public:
    static constexpr int kWindowLevel = 40;  // as the house interstitial

    // Countdown of `seconds` started at `startedAt` on the main run loop's clock.
    HouseVideoViewController(double seconds, double startedAt, std::function<void()> learnMore,
                             std::function<void()> close);
    ~HouseVideoViewController() override;

    // Puts one in front on the key window; false when there is none or one is already up.
    static bool present(double seconds, double startedAt, std::function<void()> learnMore, std::function<void()> close);
    static HouseVideoViewController* current();

    void loadView() override;
    void layoutIn(Size size);

    // Whole seconds left, rounded up; 0 once the video was watched.
    int secondsLeft() const;
    const std::shared_ptr<Label>& countdownLabel() const { return countdown_; }
    const std::shared_ptr<Button>& closeButton() const { return closeButton_; }
    const std::shared_ptr<Button>& learnMoreButton() const { return learnMoreButton_; }

    void close();
    void learnMore();
    void tick();

private:
    double seconds_, startedAt_;
    std::function<void()> learnMore_;
    std::function<void()> close_;
    TimerId ticker_ = 0;
    std::shared_ptr<ImageView> poster_;
    std::shared_ptr<View> shade_;
    std::shared_ptr<Label> countdown_;
    std::shared_ptr<Button> learnMoreButton_;
    std::shared_ptr<Button> closeButton_;
};

}  // namespace qm
