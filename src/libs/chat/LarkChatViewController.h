#pragma once
#include <functional>
#include <memory>
#include <string>

#include "ui/ViewController.h"

namespace qm {

class LarkChatViewController;
class NavigationBar;
class View;

// Hears the cancel button of a chat screen; optional.
class LarkChatViewControllerDelegate {
public:
    virtual ~LarkChatViewControllerDelegate() = default;
    virtual void larkChatViewControllerCancelWasPressed(LarkChatViewController&) {}
};

// The base of the chat library's screens: its own navigation bar (the title,
// a Cancel button), a canvas behind everything, and a modal presentation whose
// cancel dismisses it and tells the handler.
class LarkChatViewController : public ViewController {
public:
    using Handler = std::function<void(LarkChatViewController& screen, bool done)>;

    explicit LarkChatViewController(std::string layoutName = {});

    const LayoutBindings& layoutBindings() const override;
    void viewDidLoad() override;
    // Above another screen of a navigation stack the bar's button reads Back and pops.
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    bool shouldAutorotateToInterfaceOrientation(int) const override { return true; }
    // The way back: a pop above another screen of a stack, else the cancel button.
    bool pressBack() override;

    // The parent presents this screen; cancelling then dismisses it.
    void presentModallyFromViewControllerAnimatedHandler(ViewController& parent, bool animated, Handler handler);
    virtual void cancelButtonPressed();
    ViewController* compatiblePresentingViewController() const { return presentingViewController(); }
    virtual void logInsights(bool) {}

    const std::string& title() const { return title_; }
    void setTitle(const std::string& title);

    LarkChatViewControllerDelegate* delegate() const { return delegate_; }
    void setDelegate(LarkChatViewControllerDelegate* delegate) { delegate_ = delegate; }  // not owned
    const std::shared_ptr<View>& canvasView() const { return canvasView_; }
    const Handler& handler() const { return handler_; }
    void setHandler(Handler handler) { handler_ = std::move(handler); }
    bool autoDismiss() const { return autoDismiss_; }
    void setAutoDismiss(bool autoDismiss) { autoDismiss_ = autoDismiss; }
    bool dismissAnimated() const { return dismissAnimated_; }
    void setDismissAnimated(bool animated) { dismissAnimated_ = animated; }
    const std::shared_ptr<NavigationBar>& navigationBar() const { return navigationBar_; }

    // From the screen's layout (optional: a bar is made when it has none).
    std::shared_ptr<NavigationBar> navigationBar_;

private:
    // Above another screen of a navigation stack.
    bool isPushed() const;
    bool autoDismiss_ = false;
    bool dismissAnimated_ = false;
    LarkChatViewControllerDelegate* delegate_ = nullptr;
    std::shared_ptr<View> canvasView_;
    Handler handler_;
    std::string title_;
};

}  // namespace qm
