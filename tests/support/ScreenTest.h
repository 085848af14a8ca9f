#pragma once
#include <memory>
#include <string>

#include "platform/Input.h"
#include "support/UiTest.h"

namespace qm {
class AlertView;
class View;
class ViewController;
}  // namespace qm

namespace qm::test {

// Tests of a screen by what a player sees and does, without pixels: views are
// found by the outlet names their layout gives them, read (text, hidden,
// alpha, frame, image name), tapped through the window's hit testing, typed
// into, and alerts read and answered; time moves on the virtual clock.
class ScreenTest : public UiTest {
protected:
    // Makes the controller the window's root screen (its view loads and appears).
    void show(const std::shared_ptr<ViewController>& controller);

    // The first view below root (the whole window when null) that a layout named so; null when none.
    View* find(const std::string& outlet, View* root = nullptr) const;
    // As find, but a failed expectation (and null) when there is none.
    View* require(const std::string& outlet, View* root = nullptr) const;

    // A label's or text field's text, a button's current title; empty for other views.
    std::string textOf(const std::string& outlet) const;
    // Hidden itself or under a hidden view (what the player cannot see).
    bool isHidden(const std::string& outlet) const;
    float alphaOf(const std::string& outlet) const;
    Rect frameOf(const std::string& outlet) const;  // in window points
    // The picture an image view shows, or a button's current image (else its background).
    std::string imageNameOf(const std::string& outlet) const;

    // A finger down and up at the centre of the view, through the window (so a
    // view in front of it gets the tap instead). False when it has no window.
    bool tapView(const std::string& outlet);
    bool tapView(View& view);
    // Typing and edit keys, as the keyboard delivers them.
    void typeText(const std::string& text);
    void pressKey(EditKey key);

    // The alert on top, its title and message; pressing one of its buttons by title.
    AlertView* visibleAlert() const;
    std::string alertTitle() const;
    std::string alertMessage() const;
    bool answerAlert(const std::string& buttonTitle);
    bool answerAlert(int buttonIndex);

    // Moves the virtual clock (timers, animations, delayed calls), then lays out and draws a frame.
    void advanceTime(double seconds);
};

}  // namespace qm::test
