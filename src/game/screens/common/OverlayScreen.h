#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/SharedInstance.h"
#include "game/support/Utils.h"
#include "ui/View.h"
#include "ui/ViewController.h"

namespace qm {

class View;

// The device reports the tablet idiom (the overlays then use their tablet layouts and sizes).
bool overlayIsOnTablet();

// The leaving slide of the loading overlay and the dialog: the view's upper edge
// on the parent's, then 0.2 s up out of sight; then done.
void slideOverlayOutUpwards(const std::shared_ptr<View>& view, float parentWidth, uint32_t options,
                            std::function<void()> done);

// A screen overlays are laid over, told when one is taken off it (to show again
// what the overlay may have changed, such as the money).
class OverlayHost {
public:
    virtual ~OverlayHost() = default;
    virtual void overlayWasTakenOff() = 0;
};

// A secondary screen laid over another screen's view, its parent, instead of
// being presented: the title's options, the game screen's briefing, result,
// pause and loading cover, and the rest. It keeps the parent (not owned) and
// offers the shows and the removal most of them share.
class OverlayScreen : public ViewController {
public:
    ViewController* parent() const { return parent_; }
    void setParent(ViewController* parent) { parent_ = parent; }
    // Loads the layout and keeps the parent.
    void initWithParent(ViewController* parent);

    // YES while this screen's view is one of its parent view's subviews.
    bool isOnTopOfParent();

protected:
    explicit OverlayScreen(std::string layoutName, ViewController* parent = nullptr)
        : ViewController(std::move(layoutName)), parent_(parent) {}

    // The full-screen show: the whole screen, over the parent's view and in front;
    // animated, on white, sliding in from beyond the left edge in 0.2 s.
    void showSlidingInFromTheLeft(bool animated);
    // The whole screen, centred on the parent, without a visible animation.
    void showCentredFullScreen();
    // Stops the view's animations and takes it off the parent's view.
    void takeOffParent();

    ViewController* parent_ = nullptr;

private:
    // The whole screen, on the parent's view (once) and in front.
    void layOverParent();
};

// Whether removing an overlay lets its instance go (the next shared call makes
// a fresh one, layout included) or keeps it for the whole run.
enum class OverlayLife { Disposable, Persistent };

// The one instance of overlay T, on the process-wide form, made on first use
// with no parent. Members that fit the four-inch phone resize and centre their
// view there once, when the instance is made.
template <class T, OverlayLife kLife, bool kFourInchFit>
class SharedOverlay : public OverlayScreen {
public:
    static constexpr OverlayLife kOverlayLife = kLife;
    static constexpr bool kFitsFourInch = kFourInchFit;

    static std::shared_ptr<T> sharedOverlay() {
        SharedInstance<T>::get([] { return std::make_shared<T>(); },
                               [](T& made) {
                                   if (kFourInchFit && Utils::isFourInchDisplay()) Utils::resizeAndCenterView(*made.view());
                               });
        return SharedInstance<T>::existingShared();
    }
    // Disposable members let the instance go; persistent ones keep it.
    static void removeSharedOverlay() {
        if constexpr (kLife == OverlayLife::Disposable) SharedInstance<T>::reset();
    }
    static bool hasSharedOverlay() { return SharedInstance<T>::existing() != nullptr; }
    // Tests: the view leaves its parent and the instance goes, whatever its kind.
    static void resetSharedOverlay() {
        if (T* existing = SharedInstance<T>::existing(); existing && existing->isViewLoaded())
            existing->view()->removeFromSuperview();
        SharedInstance<T>::reset();
    }

    // The plain removal: off the parent's view, then the removal class operation.
    void removePlainly() {
        // The instance may be let go below; it stays alive until this returns.
        std::shared_ptr<T> keep = SharedInstance<T>::existingShared();
        takeOffParent();
        removeSharedOverlay();
    }

protected:
    using OverlayScreen::OverlayScreen;
};

}  // namespace qm
