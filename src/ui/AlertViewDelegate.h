#pragma once

namespace qm {

class AlertView;

// What a screen hears from an alert it is the delegate of; every operation is
// optional. Button indices: the cancel button is 0 when there is one, the other
// buttons follow in the order given.
class AlertViewDelegate {
public:
    virtual ~AlertViewDelegate() = default;
    virtual void alertViewClickedButtonAtIndex(AlertView&, int /*buttonIndex*/) {}
    virtual void alertViewWillDismissWithButtonIndex(AlertView&, int /*buttonIndex*/) {}
    virtual void alertViewDidDismissWithButtonIndex(AlertView&, int /*buttonIndex*/) {}
};

}  // namespace qm
