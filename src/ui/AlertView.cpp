/*
 * Puts a dimmed backdrop over the key window with a panel of title, message and buttons, and
 * reports the answer. show() adds the alert to a static list that also keeps it alive, and
 * isVisible() just looks it up there. Button presses, Return and Escape all meet in
 * clickButtonAtIndex(), which tells the delegate and the click handler and then calls leave() to
 * take the alert off the list and the window. Changes of text or buttons ask for a new layout, and
 * layoutSubviews() works out the panel's size from them.
 */
#include "ui/AlertView.h"

#include <algorithm>

#include "core/Log.h"
#include "ui/AlertViewDelegate.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/ViewAnimation.h"
#include "ui/Window.h"

namespace qm {
namespace {

constexpr float kPanelWidth = 270;
constexpr float kPadding = 16;
constexpr float kButtonHeight = 44;
constexpr float kButtonMargin = 8;        // between a button's title and its edges
constexpr float kMinimumButtonFont = 11;  // a long title shrinks down to this
constexpr Color kBackdrop{0, 0, 0, 0.4f};
constexpr Color kPanel{0.96f, 0.96f, 0.96f, 1};
constexpr Color kSeparator{0.78f, 0.78f, 0.8f, 1};
constexpr Color kButtonTitle{0, 0.48f, 1, 1};
constexpr Color kButtonPressed{0, 0.3f, 0.62f, 1};

// The alerts now up, back to front. Each pointer here owns its alert, so a caller may drop its own
// after show().
std::vector<std::shared_ptr<AlertView>>& shownAlerts() {
    static std::vector<std::shared_ptr<AlertView>> alerts;
    return alerts;
}

}  // namespace

AlertView::AlertView() { build(); }

AlertView::AlertView(std::string title, std::string message, AlertViewDelegate* delegate,
                     const std::string& cancelButtonTitle, const std::vector<std::string>& otherButtonTitles)
    : delegate_(delegate) {
    build();
    setTitle(std::move(title));
    setMessage(std::move(message));
    // An empty cancel title adds no button and leaves cancelIndex_ at -1. Otherwise cancel comes
    // first: "No" with {"Yes", "Later"} gives No 0, Yes 1, Later 2; without "No", Yes is 0.
    if (!cancelButtonTitle.empty()) cancelIndex_ = addButtonWithTitle(cancelButtonTitle);
    for (const std::string& other : otherButtonTitles) addButtonWithTitle(other);
}

std::shared_ptr<AlertView> AlertView::create(std::string title, std::string message, AlertViewDelegate* delegate,
                                             const std::string& cancelButtonTitle,
                                             const std::vector<std::string>& otherButtonTitles) {
    return std::make_shared<AlertView>(std::move(title), std::move(message), delegate, cancelButtonTitle,
                                       otherButtonTitles);
}

AlertView::~AlertView() = default;

void AlertView::build() {
    setBackgroundColor(kBackdrop);
    setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    panel_ = std::make_shared<View>();
    panel_->setBackgroundColor(kPanel);
    // layoutSubviews() may cap the panel's height below that of its content; clipping keeps the
    // rest from showing outside it.
    panel_->setClipsToBounds(true);
    titleLabel_ = std::make_shared<Label>();
    titleLabel_->setFont(Font::named("Helvetica-Bold", 17));
    titleLabel_->setTextAlignment(TextAlignment::Center);
    titleLabel_->setNumberOfLines(0);
    titleLabel_->setLineBreakMode(LineBreakMode::WordWrap);
    messageLabel_ = std::make_shared<Label>();
    messageLabel_->setFont(Font::named("Helvetica", 14));
    messageLabel_->setTextAlignment(TextAlignment::Center);
    messageLabel_->setNumberOfLines(0);
    messageLabel_->setLineBreakMode(LineBreakMode::WordWrap);
    panel_->addSubview(titleLabel_);
    panel_->addSubview(messageLabel_);
    addSubview(panel_);
}

void AlertView::setTitle(const std::string& title) {
    title_ = title;
    titleLabel_->setText(title);
    setNeedsLayout();
}

void AlertView::setMessage(const std::string& message) {
    message_ = message;
    messageLabel_->setText(message);
    setNeedsLayout();
}

int AlertView::addButtonWithTitle(const std::string& title) {
    buttonTitles_.push_back(title);
    rebuildButtons();
    return int(buttonTitles_.size()) - 1;
}

std::string AlertView::buttonTitleAtIndex(int index) const {
    return index >= 0 && index < numberOfButtons() ? buttonTitles_[size_t(index)] : std::string();
}

int AlertView::firstOtherButtonIndex() const {
    for (int i = 0; i < numberOfButtons(); ++i)
        if (i != cancelIndex_) return i;
    return -1;
}

// Keeps buttons_ and separators_ parallel to buttonTitles_: index i means the same button in all
// three, and layoutSubviews() relies on it. The old views must leave the panel before the lists
// are cleared, or they would stay in it.
void AlertView::rebuildButtons() {
    for (auto& b : buttons_) b->removeFromSuperview();
    for (auto& s : separators_) s->removeFromSuperview();
    buttons_.clear();
    separators_.clear();
    for (int i = 0; i < numberOfButtons(); ++i) {
        auto button = std::make_shared<Button>();
        button->setTitleForState(buttonTitles_[size_t(i)], ControlStateNormal);
        button->setTitleColorForState(kButtonTitle, ControlStateNormal);
        button->setTitleColorForState(kButtonPressed, ControlStateHighlighted);
        button->titleLabel()->setFont(Font::named(i == cancelIndex_ ? "Helvetica-Bold" : "Helvetica", 17));
        AlertView* self = this;  // the buttons live inside the alert
        // Each action carries its own index by value, so a press needs no search by title and two
        // buttons may share one.
        button->addTarget(self, [self, i](View*) { self->clickButtonAtIndex(i); }, ControlEventTouchUpInside);
        buttons_.push_back(button);
        panel_->addSubview(button);
        auto line = std::make_shared<View>();
        line->setBackgroundColor(kSeparator);
        line->setUserInteractionEnabled(false);
        separators_.push_back(line);
        panel_->addSubview(line);
    }
    setNeedsLayout();
}

void AlertView::layoutSubviews() {
    const Rect b = bounds();
    // At most 270 wide, with 10 clear on each side in a narrower window, but not under 120: bounds
    // of 320 give 270, 240 give 220, 100 give 120.
    const float width = std::min(kPanelWidth, std::max(120.0f, b.size.width - 20));
    const float textWidth = width - 2 * kPadding;
    float y = kPadding;
    // Places a label at y and moves y past it plus a gap of 4. An empty text gets neither height
    // nor gap, so a missing title leaves no hole.
    auto place = [&](const std::shared_ptr<Label>& label) {
        if (label->text().empty()) {
            label->setFrame({{kPadding, y}, {textWidth, 0}});
            return;
        }
        const Size s = label->sizeThatFits({textWidth, 0});
        label->setFrame({{kPadding, y}, {textWidth, s.height}});
        y += s.height + 4;
    };
    place(titleLabel_);
    place(messageLabel_);
    // Brings the gap of 4 after the last text up to the full padding of 16. A title 20 high and a
    // message 34 high take y from 16 to 40, to 78 and here to 90.
    y += kPadding - 4;

    // Two buttons side by side (cancel on the left) when both titles fit half the width, otherwise one
    // above the other with cancel last; a title still too wide for its button is drawn smaller.
    const int n = numberOfButtons();
    auto titleWidth = [&](int i) { return buttons_[size_t(i)]->titleLabel()->sizeThatFits({1e6f, 1e6f}).width; };
    bool sideBySide = n == 2;
    // On a panel of 270 each title may be at most 135 - 16 = 119 wide; a single wider one stacks
    // both buttons.
    for (int i = 0; i < n && sideBySide; ++i) sideBySide = titleWidth(i) <= width / 2 - 2 * kButtonMargin;
    std::vector<int> order;
    for (int i = 0; i < n; ++i)
        if (i != cancelIndex_) order.push_back(i);
    // Only the places follow this order, the indices keep their meaning. Cancel 0 with others 1
    // and 2 gives rows 1, 2, 0; cancel 0 and button 1 side by side give 0, 1.
    if (cancelIndex_ >= 0) order.insert(sideBySide ? order.begin() : order.end(), cancelIndex_);
    for (size_t k = 0; k < order.size(); ++k) {
        const size_t i = size_t(order[k]);
        const std::shared_ptr<Label>& title = buttons_[i]->titleLabel();
        title->setAdjustsFontSizeToFitWidth(true);
        title->setMinimumFontSize(kMinimumButtonFont);
        if (sideBySide) {
            const float half = width / 2;
            buttons_[i]->setFrame({{half * float(k), y}, {half, kButtonHeight}});
            separators_[i]->setFrame(k == 0 ? Rect{{0, y}, {width, 0.5f}} : Rect{{half, y}, {0.5f, kButtonHeight}});
        } else {
            buttons_[i]->setFrame({{0, y}, {width, kButtonHeight}});
            separators_[i]->setFrame({{0, y}, {width, 0.5f}});
            y += kButtonHeight;
        }
    }
    if (sideBySide) y += kButtonHeight;
    const float height = std::min(y, std::max(0.0f, b.size.height - 20));
    panel_->setFrame({{b.midX() - width / 2, b.midY() - height / 2}, {width, height}});
}

void AlertView::show() {
    if (isVisible()) return;
    // An alert that no shared_ptr holds gives null here, and the list and the window both need
    // shared ownership.
    std::shared_ptr<AlertView> self = std::static_pointer_cast<AlertView>(weak_from_this().lock());
    if (!self) {
        QM_LOG_ERROR("ui: an alert must be made with AlertView::create to be shown");
        return;
    }
    shownAlerts().push_back(self);
    Window* window = Window::keyWindow();
    if (!window) {
        QM_LOG_WARN("ui: alert \"%s\" has no window to show in", title_.c_str());
        return;
    }
    setFrame(window->bounds());
    window->addFrontmostSubview(self, kWindowLevel);
    setAlpha(0);
    AnimationOptions fade;
    fade.duration = 0.15;
    fade.allowUserInteraction = true;
    ViewAnimation::animate(fade, [this] { setAlpha(1); });
}

bool AlertView::isVisible() const {
    const auto& alerts = shownAlerts();
    return std::any_of(alerts.begin(), alerts.end(), [this](const auto& a) { return a.get() == this; });
}

// Takes the alert off the list before telling anyone, so isVisible() is already false in both
// delegate calls and another dismissal from inside them does nothing.
void AlertView::leave(int index) {
    // The list may hold the last reference; this one keeps the alert alive to the end of the
    // method.
    std::shared_ptr<View> keep = weak_from_this().lock();
    std::erase_if(shownAlerts(), [this](const auto& a) { return a.get() == this; });
    if (delegate_) delegate_->alertViewWillDismissWithButtonIndex(*this, index);
    removeAllAnimations();
    removeFromSuperview();
    // delegate_ is tested again because the call before may have cleared it with setDelegate().
    if (delegate_) delegate_->alertViewDidDismissWithButtonIndex(*this, index);
}

void AlertView::dismissWithClickedButtonIndex(int index, bool) {
    if (isVisible()) leave(index);
}

bool AlertView::clickButtonAtIndex(int index) {
    if (!isVisible() || index < 0 || index >= numberOfButtons()) return false;
    std::shared_ptr<View> keep = weak_from_this().lock();
    if (delegate_) delegate_->alertViewClickedButtonAtIndex(*this, index);
    if (clickHandler_) {
        // Runs a copy, since the handler may replace itself through setClickHandler() while it
        // works.
        ClickHandler handler = clickHandler_;
        handler(*this, index);
    }
    // The delegate may have dismissed it already.
    if (isVisible()) leave(index);
    return true;
}

bool AlertView::clickButtonWithTitle(const std::string& title) {
    for (int i = 0; i < numberOfButtons(); ++i)
        if (buttonTitles_[size_t(i)] == title) return clickButtonAtIndex(i);
    return false;
}

AlertView* AlertView::visibleAlert() { return shownAlerts().empty() ? nullptr : shownAlerts().back().get(); }

std::vector<std::shared_ptr<AlertView>> AlertView::visibleAlerts() { return shownAlerts(); }

// The list is emptied before the views go, so isVisible() is false during the removal; the local
// vector keeps the alerts alive until the loop is done.
void AlertView::dismissAll() {
    std::vector<std::shared_ptr<AlertView>> alerts = std::move(shownAlerts());
    shownAlerts().clear();
    for (auto& alert : alerts) alert->removeFromSuperview();
}

bool AlertView::textInput(const TextInputEvent& event) {
    if (!isVisible()) return false;
    // Modal: every key is the alert's, and only Return and Escape answer it.
    if (event.key == EditKey::Return) {
        const int other = firstOtherButtonIndex();
        clickButtonAtIndex(other >= 0 ? other : cancelIndex_);
    } else if (event.key == EditKey::Escape) {
        // With several buttons and no cancel button Escape presses nothing, yet the key is still
        // taken. A lone button is pressed.
        if (cancelIndex_ >= 0) clickButtonAtIndex(cancelIndex_);
        else if (numberOfButtons() == 1) clickButtonAtIndex(0);
    }
    return true;
}

}  // namespace qm
