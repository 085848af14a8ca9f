#pragma once
#include <memory>

#include "game/screens/common/OverlayScreen.h"

namespace qm {

class Label;

// The loading overlay, shown over a screen while a chapter or a mission loads.
// One instance for the whole run: removing it only takes its view away.
class LoadingViewController : public SharedOverlay<LoadingViewController, OverlayLife::Persistent, true> {
public:
    static std::shared_ptr<LoadingViewController> sharedLoadingViewController() { return sharedOverlay(); }
    static void removeLoadingViewController() { removeSharedOverlay(); }  // the overlay lives for the whole run
    static bool hasSharedInstance() { return hasSharedOverlay(); }
    static void resetShared() { resetSharedOverlay(); }  // tests

    explicit LoadingViewController(ViewController* parent = nullptr);
    const LayoutBindings& layoutBindings() const override;

    void goLoadingViewAnimated(bool animated);
    void removeLoadingViewAnimated(bool animated);
    void updateComment() {}  // the comment shows what the layout holds

    std::shared_ptr<Label> lb_comment;
};

}  // namespace qm
