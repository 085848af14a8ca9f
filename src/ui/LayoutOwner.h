#pragma once
#include <memory>
#include <string>
#include <vector>

namespace qm {

class Control;
class LayoutBindings;

// An object a layout file is loaded for: it names its outlets and actions in a
// LayoutBindings table. The actions a load connected are disconnected when the
// owner goes, so a view that outlives its owner never calls into it.
class LayoutOwner {
public:
    LayoutOwner() = default;
    virtual ~LayoutOwner();
    LayoutOwner(const LayoutOwner&) = delete;
    LayoutOwner& operator=(const LayoutOwner&) = delete;

    // The outlets and actions layouts may name; the default has none.
    virtual const LayoutBindings& layoutBindings() const;
    // The class name used in load errors.
    virtual std::string layoutOwnerName() const { return "owner"; }

    // Called by the loader for each control it connected to this owner.
    void rememberBoundControl(const std::shared_ptr<Control>& control);

private:
    std::vector<std::weak_ptr<Control>> boundControls_;
};

}  // namespace qm
