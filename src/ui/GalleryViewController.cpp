/*
 * Builds a screen of sample labels, buttons, pictures and a busy sign from outlets bound by name.
 * showInWindow creates the controller and hands it to a window. viewDidLoad then dresses the
 * buttons and image views with small generated pictures and calls buildFaceRows to add the font
 * samples, whose sizes fontSizes picks by device idiom. Later, viewWillAppear starts the busy
 * sign, and the countTap action updates a counter label.
 */
#include "ui/GalleryViewController.h"

#include <algorithm>
#include <cmath>

#include "platform/Device.h"
#include "platform/ImageCodec.h"
#include "platform/Platform.h"
#include "ui/ActivityIndicatorView.h"
#include "ui/Button.h"
#include "ui/FontFace.h"
#include "ui/FontRegistry.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/LayoutBindings.h"
#include "ui/Window.h"

namespace qm {
namespace {

// Each name is both the key looked up in the font registry and the text of its row's first label.
constexpr const char* kFaces[] = {"Arvo", "Arvo-Bold", "Arvo-Italic", "Arvo-BoldItalic"};

// Without a device this answers false, so the smaller sizes and spacing apply.
bool isTablet() {
    Device* d = Platform::shared().device.get();
    return d && d->idiom() == Idiom::Tablet;
}

// A picture drawn here, so the gallery needs no art: a framed gradient with a disc.
Image swatch(int w, int h, Color from, Color to, bool disc) {
    Image image;
    image.width = w;
    image.height = h;
    image.rgba.resize(size_t(w) * size_t(h) * 4);
    const float cx = float(w) / 2, cy = float(h) / 2, r = float(std::min(w, h)) * 0.3f;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Runs from 0 on the top row to 1 on the bottom one: with h = 24, row 23 gives 23 / 23
            // = 1. The max keeps a picture one row high from dividing by zero.
            const float t = float(y) / float(std::max(1, h - 1));
            float c[4] = {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t, 1};
            const bool frame = x < 2 || y < 2 || x >= w - 2 || y >= h - 2;
            if (frame) c[0] = c[1] = c[2] = 0.15f;
            // Measured from the pixel's centre, hence the half. For the 40 by 24 picture the disc
            // is centred on (20, 12) with a radius of 24 * 0.3 = 7.2. It is painted after the
            // frame, so it would win where the two met.
            if (disc && std::hypot(float(x) + 0.5f - cx, float(y) + 0.5f - cy) < r) {
                c[0] = 0.95f, c[1] = 0.85f, c[2] = 0.2f;
            }
            uint8_t* p = &image.rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
            for (int k = 0; k < 4; ++k) p[k] = uint8_t(std::lround(std::clamp(c[k], 0.0f, 1.0f) * 255));
        }
    }
    return image;
}

}  // namespace

GalleryViewController::GalleryViewController() : ViewController("GalleryViewController") {}

const LayoutBindings& GalleryViewController::layoutBindings() const {
    using G = GalleryViewController;
    // Built on the first call and shared by all instances, which works because the entries point
    // to members of the class, not to one controller's objects.
    static const LayoutBindings bindings = LayoutBindings()
                                               .outlet("lb_title", &G::lb_title)
                                               .outlet("vi_faces", &G::vi_faces)
                                               .outlet("lb_wrapped", &G::lb_wrapped)
                                               .outlet("lb_truncated", &G::lb_truncated)
                                               .outlet("lb_shrunk", &G::lb_shrunk)
                                               .outlet("lb_taps", &G::lb_taps)
                                               .outlet("bt_normal", &G::bt_normal)
                                               .outlet("bt_highlighted", &G::bt_highlighted)
                                               .outlet("bt_disabled", &G::bt_disabled)
                                               .outlet("bt_selected", &G::bt_selected)
                                               .outlet("bt_tap", &G::bt_tap)
                                               .outlet("im_fill", &G::im_fill)
                                               .outlet("im_fit", &G::im_fit)
                                               .outlet("im_center", &G::im_center)
                                               .outlet("im_placeholder", &G::im_placeholder)
                                               .outlet("ai_busy", &G::ai_busy)
                                               .action("countTap", &G::countTap);
    return bindings;
}

std::vector<float> GalleryViewController::fontSizes() {
    // Keep each list in ascending order and not empty: buildFaceRows takes the last entry as the
    // largest when it sets the baseline. Labels print the sizes cast to int, so a fraction would
    // not show.
    if (isTablet()) return {20, 34, 50, 86};
    return {11, 14, 18, 21, 27};
}

// The outlets used here are dereferenced without a check, so they must be filled before this runs.
void GalleryViewController::viewDidLoad() {
    auto button = ImageAsset::fromImage(swatch(60, 24, {0.35f, 0.55f, 0.85f, 1}, {0.1f, 0.25f, 0.55f, 1}, false),
                                        "gallery button");
    auto pressed = ImageAsset::fromImage(swatch(60, 24, {0.85f, 0.45f, 0.2f, 1}, {0.55f, 0.2f, 0.05f, 1}, false),
                                         "gallery button pressed");
    for (const auto& b : {bt_normal, bt_highlighted, bt_disabled, bt_selected, bt_tap})
        b->setBackgroundImageForState(button, ControlStateNormal);
    bt_selected->setBackgroundImageForState(pressed, ControlStateSelected);
    bt_tap->setBackgroundImageForState(pressed, ControlStateHighlighted);
    bt_highlighted->setHighlighted(true);  // shows the darkened normal picture
    bt_disabled->setEnabled(false);
    bt_selected->setSelected(true);

    auto picture = ImageAsset::fromImage(swatch(40, 24, {0.3f, 0.8f, 0.5f, 1}, {0.05f, 0.3f, 0.2f, 1}, true),
                                         "gallery picture");
    for (const auto& v : {im_fill, im_fit, im_center}) v->setImage(picture);
    im_placeholder->setImage(ImageAsset::fromImage(ImageCodec::placeholder(), "placeholder"));
    buildFaceRows();
}

void GalleryViewController::viewWillAppear(bool) { ai_busy->startAnimating(); }

void GalleryViewController::buildFaceRows() {
    const std::vector<float> sizes = fontSizes();
    const float gap = isTablet() ? 18 : 8;
    float y = 0;
    for (const char* faceName : kFaces) {
        auto face = FontRegistry::sharedFontRegistry().faceNamed(faceName);
        if (!face) continue;
        // One baseline per row: each label sits lower by how much less it rises than the largest.
        const float rise = face->ascender(sizes.back());
        // Grows to the lowest label bottom in the row, drop included, so that the next row starts
        // below it.
        float rowHeight = 0;
        float x = 0;
        for (size_t i = 0; i < sizes.size(); ++i) {
            auto label = std::make_shared<Label>();
            label->setFont({faceName, sizes[i]});
            label->setText(i == 0 ? std::string(faceName) + " " + std::to_string(int(sizes[i]))
                                  : "Ag " + std::to_string(int(sizes[i])));
            label->setTextColor({0.1f, 0.1f, 0.12f, 1});
            // Needs the font and text set above; the resulting size is read back for the frame and
            // for the next x.
            label->sizeToFit();
            // With ascenders of 25 for the largest size and 10 for this one, the label moves down
            // 15, and both baselines lie 25 below y.
            const float drop = rise - face->ascender(sizes[i]);
            label->setFrame({{x, y + drop}, label->frame().size});
            x += label->frame().size.width + gap;
            rowHeight = std::max(rowHeight, drop + label->frame().size.height);
            vi_faces->addSubview(label);
        }
        y += rowHeight;
    }
}

void GalleryViewController::countTap(View*) {
    ++taps_;
    lb_taps->setText("Taps: " + std::to_string(taps_));
}

std::shared_ptr<Window> GalleryViewController::showInWindow(const Platform& platform) {
    std::shared_ptr<Window> window = Window::create();
    window->setGraphics(platform.graphics);
    window->setRootViewController(std::make_shared<GalleryViewController>());
    window->makeKeyAndVisible();
    // Display, touch and keyboard are each optional; a platform lacking one still gets a window.
    if (platform.display) window->attachDisplay(platform.display);
    if (platform.touch) window->attachTouchInput(platform.touch);
    if (platform.keyboard) window->attachKeyboardInput(platform.keyboard);
    return window;
}

}  // namespace qm
