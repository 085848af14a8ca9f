#pragma once
#include <memory>

#include "game/screens/common/OverlayScreen.h"

namespace qm {

class Label;

// The tutor's comment over the game screen: the current mission's hint, never
// over the briefing. Made afresh after each removal.
class DialogViewController : public SharedOverlay<DialogViewController, OverlayLife::Disposable, false> {
public:
    static std::shared_ptr<DialogViewController> sharedDialogViewController() { return sharedOverlay(); }
    // Lets the instance go; the next shared call makes a new one.
    static void removeDialogViewController() { removeSharedOverlay(); }
    static bool hasSharedInstance() { return hasSharedOverlay(); }

    explicit DialogViewController(ViewController* parent = nullptr);
    const LayoutBindings& layoutBindings() const override;

    void goDialogViewAnimated(bool animated);
    void removeDialogViewAnimated(bool animated);
    // Shows the current level's hint; a changed hint plays "loading_5".
    void updateComment();

    std::shared_ptr<Label> lb_comment;
};

}  // namespace qm
