#pragma once

namespace qm {

// Hears how a dialog shown through the listener operations of the dialog helper
// ended. Both operations may be left as they are: a listener is not told what it
// does not handle.
class BRMFacebookDialogDelegate {
public:
    virtual ~BRMFacebookDialogDelegate() = default;
    // The dialog was shown; completed is true when the player sent it.
    virtual void handleDialogExhibitionFinishedWithSuccessAndCompletedAction(bool /*completed*/) {}
    virtual void handleDialogExhibitionFailed() {}
};

}  // namespace qm
