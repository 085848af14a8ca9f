#pragma once
#include <memory>
#include <vector>

#include "ui/ViewController.h"

namespace qm {

// A stack of screens of which only the top one is shown, filling this
// screen's view: push covers the top screen with a new one, pop uncovers the
// one below. The screens hear their appearance as their views come and go; a
// screen being popped is already out of the stack when it hears it disappear.
class NavigationController : public ViewController {
public:
    explicit NavigationController(std::shared_ptr<ViewController> root);
    ~NavigationController() override;

    // The stack a screen is in, or null.
    static NavigationController* navigationControllerOf(const ViewController* controller);

    void pushViewController(std::shared_ptr<ViewController> controller, bool animated);
    // The screen popped; none when only the root is left.
    std::shared_ptr<ViewController> popViewControllerAnimated(bool animated);
    void popToRootViewControllerAnimated(bool animated);

    ViewController* topViewController() const { return stack_.empty() ? nullptr : stack_.back().get(); }
    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return stack_; }
    bool containsViewController(const ViewController* controller) const;

    void loadView() override;
    // The top screen's way back, else a pop.
    bool pressBack() override;

private:
    void showTop(const std::shared_ptr<ViewController>& previous);
    std::vector<std::shared_ptr<ViewController>> stack_;
};

}  // namespace qm
