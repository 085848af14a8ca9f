#pragma once
#include <vector>

#include "platform/Input.h"

namespace qm {

// Something touches can be handed to: views and view controllers. A handler
// returns true when it took the touches; otherwise they go on to nextResponder
// (a view's controller, else its superview). Touch locations are window points.
class Responder {
public:
    virtual ~Responder() = default;
    virtual Responder* nextResponder() const { return nullptr; }

    virtual bool touchesBegan(const std::vector<Touch>&) { return false; }
    virtual bool touchesMoved(const std::vector<Touch>&) { return false; }
    virtual bool touchesEnded(const std::vector<Touch>&) { return false; }
    virtual bool touchesCancelled(const std::vector<Touch>&) { return false; }
    // Typing for the first responder (a text field) or a modal alert; true when taken.
    virtual bool textInput(const TextInputEvent&) { return false; }
    // The mouse wheel over this responder (scroll views); true when taken.
    virtual bool scrollWheel(const WheelEvent&) { return false; }

    // Hands touches of one phase to this responder, then up the chain until one takes them.
    bool deliverTouches(TouchPhase phase, const std::vector<Touch>& touches);
};

}  // namespace qm
