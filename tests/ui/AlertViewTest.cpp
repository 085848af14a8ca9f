/*
 * Checks alerts from the outside: they are shown in the fixture's window, pressed by touch, key,
 * index or title, and judged by what the delegate or click handler hears and by what is left on
 * screen. The delegate writes its calls into one list of strings, so the order of the calls is
 * tested along with their content.
 */
#include "ui/AlertView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/UiTest.h"
#include "ui/AlertViewDelegate.h"
#include "ui/Button.h"
#include "ui/Label.h"

namespace qm {
namespace {

class RecordingDelegate : public AlertViewDelegate {
public:
    void alertViewClickedButtonAtIndex(AlertView&, int index) override { events.push_back("clicked " + std::to_string(index)); }
    void alertViewWillDismissWithButtonIndex(AlertView&, int index) override {
        events.push_back("will " + std::to_string(index));
    }
    void alertViewDidDismissWithButtonIndex(AlertView& alert, int index) override {
        // The superview is read during the call, so "gone" shows that the alert had left the
        // window before the delegate was told.
        events.push_back("did " + std::to_string(index) + (alert.superview() ? " shown" : " gone"));
    }
    std::vector<std::string> events;
};

class AlertViewTest : public test::UiTest {
protected:
    // Cancel is button 0 and "Leave screen" button 1, whichever way they are laid out.
    std::shared_ptr<AlertView> leaveAlert() {
        auto alert = AlertView::create("Are you sure?", "If you leave this screen, the offer won't be valid anymore!",
                                       &delegate, "Back to offer", {"Leave screen"});
        alert->show();
        return alert;
    }
    Point centreOf(const View& view) {
        // Frames may be out of date until layout has run, and a tap at an old position could miss
        // the button.
        window->layoutIfNeeded();
        const Rect r = view.convertRectToView(view.bounds(), nullptr);
        return {r.midX(), r.midY()};
    }
    RecordingDelegate delegate;
};

TEST_F(AlertViewTest, TappingAButtonTellsTheDelegateItsIndexThenTheAlertGoes) {
    auto alert = leaveAlert();
    EXPECT_EQ(alert->cancelButtonIndex(), 0);
    EXPECT_EQ(alert->firstOtherButtonIndex(), 1);
    ASSERT_EQ(AlertView::visibleAlert(), alert.get());
    EXPECT_EQ(AlertView::visibleAlert()->title(), "Are you sure?");
    tap(centreOf(*alert->buttons()[1]));
    EXPECT_EQ(delegate.events, (std::vector<std::string>{"clicked 1", "will 1", "did 1 gone"}));
    EXPECT_EQ(AlertView::visibleAlert(), nullptr);
    EXPECT_EQ(alert->superview(), nullptr);

    // Clearing the list makes its front the first event of the second alert.
    delegate.events.clear();
    auto again = leaveAlert();
    tap(centreOf(*again->buttons()[0]));
    EXPECT_EQ(delegate.events.front(), "clicked 0") << "cancel is index 0";
}

TEST_F(AlertViewTest, ButtonTitlesTooLongForHalfTheWidthStackTheButtonsAndEveryTitleFits) {
    struct Case {
        std::string cancel, other;
        bool sideBySide;
    };
    // The cases are two short titles, two long ones, and one long beside one short, which shows
    // that a single long title is enough to stack both buttons.
    for (const Case& c : {Case{"No", "Yes", true}, Case{"No, keep playing", "Yes, lose progress", false},
                          Case{"Keep playing until the very last life is gone", "Go", false}}) {
        SCOPED_TRACE(c.cancel);
        auto alert = AlertView::create("Leave", "Sure?", &delegate, c.cancel, {c.other});
        alert->show();
        window->layoutIfNeeded();
        const Rect cancel = alert->buttons()[0]->frame(), other = alert->buttons()[1]->frame();
        // Equal top edges mean the buttons share a row.
        EXPECT_EQ(cancel.minY() == other.minY(), c.sideBySide);
        // Stacking puts cancel at the bottom, though it keeps index 0.
        if (!c.sideBySide) {
            EXPECT_GT(cancel.minY(), other.minY()) << "cancel comes last";
        }
        for (const auto& button : alert->buttons()) {
            const Label& title = *button->titleLabel();
            // The label may shrink its text to fit, so the title is measured at the size it is
            // really drawn, not at the nominal one.
            const Font drawn = title.font().withSize(title.effectiveFontSize());
            Label measure;
            measure.setFont(drawn);
            measure.setText(title.text());
            // The huge limit keeps the measured text from being wrapped or cut, and the half point
            // allows for rounding.
            EXPECT_LE(measure.sizeThatFits({1e6f, 1e6f}).width, button->bounds().size.width + 0.5f) << title.text();
        }
        // Closed without animation, so the next case starts with no alert on screen.
        alert->dismissWithClickedButtonIndex(0, false);
    }
}

TEST_F(AlertViewTest, ReturnPressesTheFirstOtherButtonAndEscapeTheCancelButton) {
    struct Case {
        std::string cancel;
        std::vector<std::string> others;
        EditKey key;
        int expected;  // -1: still shown
    };
    // An empty cancel title means there is no cancel button, and the others then count from 0.
    // Return on "One" and "Two" therefore gives 0, while with "Back" in front "Leave" is 1. Escape
    // without a cancel button presses a lone button, but does nothing when there are two to choose
    // from.
    const Case cases[] = {
        {"Back", {"Leave", "Stay"}, EditKey::Return, 1}, {"Back", {"Leave"}, EditKey::Escape, 0},
        {"OK", {}, EditKey::Return, 0},                  {"", {"Only"}, EditKey::Escape, 0},
        {"", {"One", "Two"}, EditKey::Escape, -1},       {"", {"One", "Two"}, EditKey::Return, 0},
    };
    for (const Case& c : cases) {
        int clicked = -1;
        auto alert = AlertView::create("t", "m", nullptr, c.cancel, c.others);
        alert->setClickHandler([&](AlertView&, int i) { clicked = i; });
        alert->show();
        // A key press without text, sent to the window as the keyboard would.
        window->handleTextInput({{}, c.key});
        EXPECT_EQ(clicked, c.expected) << c.cancel << " " << c.others.size();
        EXPECT_EQ(alert->isVisible(), c.expected < 0);
        // The case that expects no click leaves its alert up, and it would take the next case's
        // key.
        AlertView::dismissAll();
    }
}

TEST_F(AlertViewTest, ButtonsCanBePressedByIndexOrTitleAndAlertsStack) {
    auto first = AlertView::create("First", "", &delegate, "OK");
    first->show();
    auto second = leaveAlert();
    EXPECT_EQ(AlertView::visibleAlerts().size(), 2u);
    EXPECT_EQ(AlertView::visibleAlert(), second.get());
    EXPECT_FALSE(second->clickButtonWithTitle("Nope"));
    EXPECT_TRUE(second->clickButtonWithTitle("Leave screen"));
    // Closing the upper alert makes the one below it the visible one again.
    EXPECT_EQ(AlertView::visibleAlert(), first.get());
    // An index beyond the only button is refused and the alert stays, so the next click still
    // works.
    EXPECT_FALSE(first->clickButtonAtIndex(3));
    EXPECT_TRUE(first->clickButtonAtIndex(0));
    EXPECT_EQ(delegate.events.front(), "clicked 1");
    // Each click leaves three events (clicked, will, did), so entry 3 is the first one from the
    // second click.
    EXPECT_EQ(delegate.events[3], "clicked 0");
}

TEST_F(AlertViewTest, IsModalAndStaysInFrontOfViewsAddedLater) {
    int behind = 0;
    // The button fills the whole window, so a tap anywhere reaches it unless something lies in
    // front.
    auto button = std::make_shared<Button>(makeRect(0, 0, 568, 320));
    button->addTarget(this, [&](View*) { ++behind; }, ControlEventTouchUpInside);
    window->addSubview(button);
    auto alert = leaveAlert();
    // Added after the alert, this view would normally lie on top of it.
    auto later = std::make_shared<View>(makeRect(0, 0, 568, 320));
    window->addSubview(later);
    // The corner tap must neither reach the button nor close the alert.
    tap({5, 5});
    EXPECT_EQ(behind, 0);
    EXPECT_TRUE(alert->isVisible());
    drawWindow();
    EXPECT_EQ(window->subviews().back(), alert) << "drawn last";
    alert->dismissWithClickedButtonIndex(0, false);
    EXPECT_EQ(delegate.events, (std::vector<std::string>{"will 0", "did 0 gone"})) << "no click";
    tap({5, 5});
    EXPECT_EQ(behind, 0) << "the later view covers it now";
    // With the alert and the later view both gone, the same tap now arrives, which shows that the
    // two misses before came from what lay in front and not from the button.
    later->removeFromSuperview();
    tap({5, 5});
    EXPECT_EQ(behind, 1);
}

}  // namespace
}  // namespace qm
