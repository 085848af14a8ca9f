#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/View.h"

namespace qm {

class AlertViewDelegate;
class Button;
class Label;

// A modal dialog: a title, a message, a cancel button and other buttons, shown
// over everything in the key window (a dimmed backdrop takes every touch and
// key meanwhile). Pressing a button tells the delegate (and the click handler)
// its index, then the alert goes. The cancel button is index 0; the others
// follow. Return presses the first other button (the cancel button when there
// is no other), Escape the cancel button. Alerts shown while one is up stack
// over it. Tests read visibleAlert() and press its buttons by index or title.
class AlertView : public View {
public:
    static constexpr int kWindowLevel = 100;  // in front of banners and everything else

    using ClickHandler = std::function<void(AlertView& alert, int buttonIndex)>;

    AlertView();
    AlertView(std::string title, std::string message, AlertViewDelegate* delegate, const std::string& cancelButtonTitle,
              const std::vector<std::string>& otherButtonTitles);
    static std::shared_ptr<AlertView> create(std::string title, std::string message, AlertViewDelegate* delegate,
                                             const std::string& cancelButtonTitle,
                                             const std::vector<std::string>& otherButtonTitles = {});
    ~AlertView() override;
    const char* className() const override { return "AlertView"; }

    const std::string& title() const { return title_; }
    void setTitle(const std::string& title);
    const std::string& message() const { return message_; }
    void setMessage(const std::string& message);
    AlertViewDelegate* delegate() const { return delegate_; }
    void setDelegate(AlertViewDelegate* delegate) { delegate_ = delegate; }  // not owned
    void setClickHandler(ClickHandler handler) { clickHandler_ = std::move(handler); }

    // Adds a button after the others; its index.
    int addButtonWithTitle(const std::string& title);
    int numberOfButtons() const { return int(buttonTitles_.size()); }
    std::string buttonTitleAtIndex(int index) const;
    // -1 when there is none.
    int cancelButtonIndex() const { return cancelIndex_; }
    int firstOtherButtonIndex() const;

    void show();
    bool isVisible() const;
    // Takes the alert away as if that button had been pressed, without telling
    // the delegate of a click (only of the dismissal).
    void dismissWithClickedButtonIndex(int index, bool animated);
    // What pressing a button does; false for an index that is not a button.
    bool clickButtonAtIndex(int index);
    bool clickButtonWithTitle(const std::string& title);

    // The front-most alert shown, or null; every alert shown, back to front.
    static AlertView* visibleAlert();
    static std::vector<std::shared_ptr<AlertView>> visibleAlerts();
    static void dismissAll();  // tests: every alert goes, nobody is told

    bool textInput(const TextInputEvent& event) override;
    void layoutSubviews() override;

    // The parts (tests and screenshots read them).
    const std::shared_ptr<Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<Label>& messageLabel() const { return messageLabel_; }
    const std::vector<std::shared_ptr<Button>>& buttons() const { return buttons_; }

private:
    void build();
    void rebuildButtons();
    void leave(int index);

    std::string title_;
    std::string message_;
    AlertViewDelegate* delegate_ = nullptr;
    ClickHandler clickHandler_;
    std::vector<std::string> buttonTitles_;
    int cancelIndex_ = -1;
    std::shared_ptr<View> panel_;
    std::shared_ptr<Label> titleLabel_;
    std::shared_ptr<Label> messageLabel_;
    std::vector<std::shared_ptr<Button>> buttons_;
    std::vector<std::shared_ptr<View>> separators_;
};

}  // namespace qm
