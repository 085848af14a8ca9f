/*
 * Holds the controls bound to an owner by weak reference, so the destructor can detach from those
 * still alive without prolonging any control's life.
 */
#include "ui/LayoutOwner.h"

#include "ui/Control.h"
#include "ui/LayoutBindings.h"

namespace qm {

LayoutOwner::~LayoutOwner() {
    for (auto& weak : boundControls_)
        if (auto control = weak.lock()) control->removeTarget(this);
}

const LayoutBindings& LayoutOwner::layoutBindings() const {
    static const LayoutBindings none;
    return none;
}

void LayoutOwner::rememberBoundControl(const std::shared_ptr<Control>& control) {
    boundControls_.push_back(control);
}

}  // namespace qm
