/*
 * Builds a bar from a centred title label and two buttons that start hidden, then places them by
 * hand from the bar's current bounds. Both constructors share one build step. A button's title
 * decides whether it shows, while its action lives in a member of the bar that the touch handler
 * reads at the time of the tap.
 */
#include "ui/NavigationBar.h"

#include "core/Value.h"
#include "ui/Button.h"
#include "ui/Label.h"

namespace qm {

NavigationBar::NavigationBar() { build(); }

NavigationBar::NavigationBar(const Rect& frame) : View(frame) { build(); }

void NavigationBar::build() {
    setBackgroundColor({0.16f, 0.18f, 0.22f, 1});
    titleLabel_ = std::make_shared<Label>();
    titleLabel_->setOutletName("navigationTitle");
    titleLabel_->setFont(Font::named("Arvo-Bold", 17));
    titleLabel_->setTextColor({1, 1, 1, 1});
    titleLabel_->setTextAlignment(TextAlignment::Center);
    titleLabel_->setUserInteractionEnabled(false);
    addSubview(titleLabel_);
    auto makeButton = [this](const char* outlet, std::function<void()>& action) {
        auto button = std::make_shared<Button>();
        button->setOutletName(outlet);
        button->setTitleColorForState({1, 1, 1, 1}, ControlStateNormal);
        button->setTitleColorForState({1, 0.88f, 0.5f, 1}, ControlStateHighlighted);
        button->titleLabel()->setFont(Font::named("Arvo-Bold", 14));
        button->setHidden(true);
        // The handler refers to the bar's member, not to a copy, so setting a new action later
        // needs no new target.
        button->addTarget(this, [&action](View*) {
            // Runs a copy, so an action that replaces itself through setLeftButton or
            // setRightButton doesn't destroy the function being executed. An empty action does
            // nothing.
            if (auto run = action) run();
        }, ControlEventTouchUpInside);
        addSubview(button);
        return button;
    };
    leftButton_ = makeButton("navigationLeftButton", leftAction_);
    rightButton_ = makeButton("navigationRightButton", rightAction_);
    setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleBottomMargin);
}

void NavigationBar::setTitle(const std::string& title) {
    title_ = title;
    titleLabel_->setText(title);
}

void NavigationBar::setLeftButton(const std::string& title, std::function<void()> action) {
    leftAction_ = std::move(action);
    leftButton_->setTitleForState(title, ControlStateNormal);
    leftButton_->setHidden(title.empty());
}

void NavigationBar::setRightButton(const std::string& title, std::function<void()> action) {
    rightAction_ = std::move(action);
    rightButton_->setTitleForState(title, ControlStateNormal);
    rightButton_->setHidden(title.empty());
}

void NavigationBar::layoutSubviews() {
    const Size s = bounds().size;
    leftButton_->setFrame({{6, 4}, {90, s.height - 8}});
    // At width 568 the right button spans 472 to 562 and the title 100 to 468; the clamps keep
    // narrow bars from producing negative values.
    rightButton_->setFrame({{std::max(0.0f, s.width - 96), 4}, {90, s.height - 8}});
    titleLabel_->setFrame({{100, 0}, {std::max(0.0f, s.width - 200), s.height}});
}

bool NavigationBar::applyLayoutProperty(const std::string& key, const Value& value, std::string& error) {
    if (key == "title") {
        if (!value.isString()) {
            error = "title must be a text";
            // True means the key was recognised; the failure itself travels in error.
            return true;
        }
        setTitle(value.asString());
        return true;
    }
    return View::applyLayoutProperty(key, value, error);
}

}  // namespace qm
