#pragma once
#include <memory>

#include "ui/ViewController.h"

namespace qm {

class Button;
class Label;
class View;

// The credits, laid over the options: the game, its contributors as a group,
// and the libraries and fonts it is built with, each with its licence.
class CreditsViewController : public ViewController {
public:
    CreditsViewController();
    const LayoutBindings& layoutBindings() const override;
    void viewDidLoad() override;
    bool pressBack() override;

    // Starts the (still) scroll: 10 s after a 1 s delay, during which it counts as scrolling.
    void startAnimationScroll();
    bool isScrollAnimating() const { return isScrollAnimating_; }
    bool gestureRecognizerShouldReceiveTouch() const { return true; }
    void goBack(View* sender = nullptr);

    std::shared_ptr<Label> labelTitleCredits, labelTitleArt, labelTitleArtDirector, labelStaffArt, labelStaffArtDirector;
    // The libraries, the fonts and the game's own licence.
    std::shared_ptr<Label> lb_libraries, lb_fonts, lb_licence;

private:
    bool isScrollAnimating_ = false;
    std::shared_ptr<Button> bt_back;
};

}  // namespace qm
