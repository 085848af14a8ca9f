#include "ui/Responder.h"

namespace qm {

bool Responder::deliverTouches(TouchPhase phase, const std::vector<Touch>& touches) {
    // A handler may remove its view, but the caller keeps the first responder
    // alive; each next responder is asked again after the previous one returned.
    for (Responder* r = this; r; r = r->nextResponder()) {
        bool handled = false;
        switch (phase) {
            case TouchPhase::Began: handled = r->touchesBegan(touches); break;
            case TouchPhase::Moved: handled = r->touchesMoved(touches); break;
            case TouchPhase::Ended: handled = r->touchesEnded(touches); break;
            case TouchPhase::Cancelled: handled = r->touchesCancelled(touches); break;
        }
        if (handled) return true;
    }
    return false;
}

}  // namespace qm
