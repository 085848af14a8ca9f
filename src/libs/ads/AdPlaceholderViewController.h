#pragma once
#include <functional>
#include <memory>
#include <string>

#include "ui/ViewController.h"

namespace qm {

class Button;
class ImageView;

// The house interstitial on screen: the game's own poster over the whole
// window and a close button. A touch on the poster is the ad's click; closing
// takes it away. It names no ad network.
class AdPlaceholderViewController : public ViewController {
public:
    static constexpr const char* kPosterImage = "house_poster.png";
    static constexpr const char* kPosterTabletImage = "house_poster_tablet.png";
    static constexpr const char* kCloseImage = "bt_closead.png";
    static constexpr int kWindowLevel = 40;  // over the screens, behind banners and alerts

    AdPlaceholderViewController(std::string placement, std::function<void()> clicked, std::function<void()> closed);

    // Puts one in front on the window of the given screen, else on the key
    // window; false when there is no window or one is already up.
    static bool present(const std::string& placement, ViewController* over, std::function<void()> clicked,
                        std::function<void()> closed);
    // The one on screen, or null.
    static AdPlaceholderViewController* current();
    static void dismissCurrent();  // tests: closes it as the button would

    void loadView() override;
    // The poster fills the window; the close button sits at its upper right.
    void layoutIn(Size size);
    const std::string& placement() const { return placement_; }
    const std::shared_ptr<Button>& closeButton() const { return closeButton_; }
    const std::shared_ptr<Button>& posterButton() const { return posterButton_; }

    void close();
    void openAd();

private:
    std::string placement_;
    std::function<void()> clicked_;
    std::function<void()> closed_;
    std::shared_ptr<ImageView> poster_;
    std::shared_ptr<Button> posterButton_;
    std::shared_ptr<Button> closeButton_;
};

}  // namespace qm
