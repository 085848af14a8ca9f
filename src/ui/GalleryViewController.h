#pragma once
#include <memory>

#include "ui/ViewController.h"

namespace qm {

class ActivityIndicatorView;
class Button;
class ImageView;
class Label;
class View;
class Window;
struct Platform;

// A developer screen, not part of the game's flow: labels in every face and in
// the sizes the screens use, wrapping, truncated and shrunk labels, buttons in
// each state, pictures in the content modes and the placeholder of a missing
// one, and the busy sign. Shown by `quietmeridian --ui-gallery`.
class GalleryViewController : public ViewController {
public:
    GalleryViewController();
    const LayoutBindings& layoutBindings() const override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // A window of the device's size with the gallery as its screen, drawing on
    // the platform's display and taking its touches.
    static std::shared_ptr<Window> showInWindow(const Platform& platform);

    // The sizes in points the gallery shows for the current idiom.
    static std::vector<float> fontSizes();

    void countTap(View* sender);
    int taps() const { return taps_; }

    std::shared_ptr<Label> lb_title, lb_wrapped, lb_truncated, lb_shrunk, lb_taps;
    std::shared_ptr<View> vi_faces;
    std::shared_ptr<Button> bt_normal, bt_highlighted, bt_disabled, bt_selected, bt_tap;
    std::shared_ptr<ImageView> im_fill, im_fit, im_center, im_placeholder;
    std::shared_ptr<ActivityIndicatorView> ai_busy;

private:
    void buildFaceRows();
    int taps_ = 0;
};

}  // namespace qm
