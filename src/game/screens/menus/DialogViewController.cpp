/*
 * Slides the tutor's hint in over a parent screen and out again. Showing it adds the view to the
 * parent, then updateComment takes the text from the current level; calling it again while it is
 * up only refreshes the words. Removing it ends by releasing the shared instance, at once or after
 * the slide.
 */
#include "game/screens/menus/DialogViewController.h"

#include "game/engine/Level.h"
#include "game/engine/LevelManager.h"
#include "game/screens/menus/MissionViewController.h"
#include "game/screens/common/OverlayScreen.h"
#include "game/support/SoundManager.h"
#include "game/support/Utils.h"
#include "platform/ControlHints.h"
#include "ui/Label.h"
#include "ui/LayoutBindings.h"
#include "ui/ViewAnimation.h"

namespace qm {

DialogViewController::DialogViewController(ViewController* parent) : SharedOverlay("DialogViewController", parent) {}

const LayoutBindings& DialogViewController::layoutBindings() const {
    static const LayoutBindings bindings = LayoutBindings().outlet("lb_comment", &DialogViewController::lb_comment);
    return bindings;
}

void DialogViewController::goDialogViewAnimated(bool animated) {
    if (!parent_) return;
    if (MissionViewController::sharedMissionViewController()->isOnTopOfParent()) return;
    const std::shared_ptr<View>& parentView = parent_->view();
    std::shared_ptr<View> dialog = view();
    if (parentView->containsSubview(dialog.get())) {
        updateComment();
        return;
    }
    parentView->addSubview(dialog);
    parentView->bringSubviewToFront(dialog.get());
    updateComment();
    if (!animated) return;
    const float w = Utils::getScreenWidth(), h = Utils::getScreenHeight();
    // Starts just above the screen: a view 100 high is centred at -50, so its lower edge touches
    // the top. From there it drops to a tenth of the height on tablets, a fifth elsewhere.
    dialog->setCenter({w / 2, -dialog->bounds().size.height / 2});
    const Point to{w / 2, (overlayIsOnTablet() ? 0.1f : 0.2f) * h};
    ViewAnimation::animate(0.2, 0, ViewAnimationOptionAllowUserInteraction, [dialog, to] { dialog->setCenter(to); });
}

void DialogViewController::updateComment() {
    auto level = LevelManager::sharedLevelManager().curLevel();
    if (!level) return;
    const auto comment = level->tutorComment();
    if (!comment) return;
    const std::string words = ControlHints::forPlatform(*comment);
    // Compares the words after conversion for the platform, as that is the form the label holds.
    // Without this, each refresh would replay the sound.
    if (words == lb_comment->text()) return;
    lb_comment->setText(words);
    SoundManager::playSoundFileFormatInLoop("loading_5", "wav", false);
}

void DialogViewController::removeDialogViewAnimated(bool animated) {
    // Must come before the shared call below, which would otherwise make a new instance just to
    // remove it.
    if (!hasSharedInstance()) return;
    // Keeps this instance alive through its own release.
    std::shared_ptr<DialogViewController> self = sharedDialogViewController();
    if (!animated) {
        if (isViewLoaded()) view()->removeFromSuperview();
        removeDialogViewController();
        return;
    }
    if (!parent_) return;
    std::shared_ptr<View> dialog = view();
    slideOverlayOutUpwards(dialog, parent_->view()->bounds().size.width, ViewAnimationOptionAllowUserInteraction,
                           [dialog, self] {
                               dialog->removeFromSuperview();
                               // Another dialog may have become the shared one during the slide.
                               // Only this instance may be released, or the newer one would
                               // vanish.
                               if (SharedInstance<DialogViewController>::existing() == self.get()) removeDialogViewController();
                           });
}

}  // namespace qm
