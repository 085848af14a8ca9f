/*
 * Covers a parent screen with a loading view and later takes it off. Showing it starts decoding
 * the common sheets, sizes the view to the screen and centres it on the parent. Touches on it are
 * enabled at once or when the short animation ends. Showing it twice does not add it twice.
 */
#include "game/screens/menus/LoadingViewController.h"

#include "game/engine/GameLogic.h"
#include "game/screens/common/OverlayScreen.h"
#include "game/support/Utils.h"
#include "ui/Label.h"
#include "ui/LayoutBindings.h"
#include "ui/ViewAnimation.h"

namespace qm {

LoadingViewController::LoadingViewController(ViewController* parent)
    : SharedOverlay("LoadingViewController", parent) {}

const LayoutBindings& LoadingViewController::layoutBindings() const {
    static const LayoutBindings bindings =
        LayoutBindings().optionalOutlet("lb_comment", &LoadingViewController::lb_comment);
    return bindings;
}

void LoadingViewController::goLoadingViewAnimated(bool animated) {
    if (!parent_) return;
    const std::shared_ptr<View>& parentView = parent_->view();
    std::shared_ptr<View> overlay = view();
    if (parentView->containsSubview(overlay.get())) {
        updateComment();
        return;
    }
    // A mission loads under the cover: its usual sheets decode meanwhile.
    GameLogic::decodeCommonSheetsAhead();
    // The frame gives the size of the screen, while the centre set below comes from the parent's
    // bounds, so the cover stays centred if the two differ.
    overlay->setFrame({{0, 0}, {Utils::getScreenWidth(), Utils::getScreenHeight()}});
    parentView->addSubview(overlay);
    parentView->bringSubviewToFront(overlay.get());
    updateComment();
    const Point centre{parentView->bounds().size.width / 2, parentView->bounds().size.height / 2};
    overlay->setCenter(centre);
    if (!animated) {
        overlay->setUserInteractionEnabled(true);
        return;
    }
    std::weak_ptr<View> weak = overlay;
    // The view is already at this centre, so nothing is seen to move; what matters is the
    // completion, which enables touches 0.2 s later. It holds the view weakly and does nothing if
    // it has gone.
    ViewAnimation::animate(0.2, 0, 0, [overlay, centre] { overlay->setCenter(centre); },
                           [weak](bool) {
                               if (auto v = weak.lock()) v->setUserInteractionEnabled(true);
                           });
}

void LoadingViewController::removeLoadingViewAnimated(bool animated) {
    if (!hasSharedInstance()) return;
    std::shared_ptr<View> overlay = view();
    // The slide needs the parent's width, so without a parent the view is removed on the spot even
    // when animation was asked for.
    if (!animated || !parent_) {
        overlay->removeFromSuperview();
        removeLoadingViewController();
        return;
    }
    slideOverlayOutUpwards(overlay, parent_->view()->bounds().size.width, 0, [overlay] {
        overlay->removeFromSuperview();
        removeLoadingViewController();
    });
}

}  // namespace qm
