/*
 * Drives a text field with text and key events handed straight to a KeyboardInput, and checks its
 * text, labels, caret, delegate calls and control events. The fixture stores one KeyboardInput in
 * the shared Platform and attaches the same object to the window, so what a test delivers goes
 * through the window to the view that is editing. Keyboard notifications collect in the fixture,
 * delegate calls in RecordingDelegate. Each test has to make the field first responder, by a tap
 * or a direct call, before it can expect typed text to land.
 */
#include "ui/TextField.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/NotificationCenter.h"
#include "platform/KeyboardInput.h"
#include "platform/Platform.h"
#include "support/UiTest.h"
#include "ui/AlertView.h"
#include "ui/Label.h"
#include "ui/SoftKeyboard.h"
#include "ui/TextFieldDelegate.h"

namespace qm {
namespace {

class RecordingDelegate : public TextFieldDelegate {
public:
    bool textFieldShouldChangeCharactersInRangeReplacementString(TextField&, size_t, size_t,
                                                                  const std::string& replacement) override {
        // One digit rejects the whole replacement, so "a1" would lose its "a" too. An empty
        // replacement contains no digit and is accepted.
        return replacement.find_first_of("0123456789") == std::string::npos;
    }
    bool textFieldShouldReturn(TextField& field) override {
        // Stores a copy of the text as it is at the moment of return, so later edits do not change
        // the record.
        returned.push_back(field.text());
        return true;
    }
    void textFieldDidEndEditing(TextField&) override { ++ended; }
    std::vector<std::string> returned;
    int ended = 0;
};

class TextFieldTest : public test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        keyboard = std::make_shared<KeyboardInput>();
        Platform::shared().keyboard = keyboard;
        window->attachKeyboardInput(keyboard);
        field = std::make_shared<TextField>(makeRect(20, 20, 200, 30));
        field->setDelegate(&delegate);
        window->addSubview(field);
        // All four observers are registered under `this`, which lets TearDown drop them with a
        // single removeObserver call.
        for (const char* name : {SoftKeyboard::kWillShowNotification, SoftKeyboard::kDidShowNotification,
                                 SoftKeyboard::kWillHideNotification, SoftKeyboard::kDidHideNotification})
            NotificationCenter::defaultCenter().addObserver(this, name, [this](const Notification& n) {
                heard.push_back(n.name);
                keyboardHeight = n.userInfo["frameEnd"].asArray().at(3).asDouble();
            });
    }
    // The observers write into this fixture, so they are removed before the field and the base go;
    // a hide notification sent during tear-down would otherwise still reach them.
    void TearDown() override {
        NotificationCenter::defaultCenter().removeObserver(this);
        field.reset();
        UiTest::TearDown();
    }
    // An event carries either text or an edit key; this one leaves the key empty, and press()
    // leaves the text empty.
    void type(const std::string& text) { keyboard->deliver({text, std::nullopt}); }
    void press(EditKey key) { keyboard->deliver({{}, key}); }

    std::shared_ptr<KeyboardInput> keyboard;
    std::shared_ptr<TextField> field;
    RecordingDelegate delegate;
    std::vector<std::string> heard;
    // Starts at -1, a value no test expects, so reading 0 later proves that a notification
    // arrived.
    double keyboardHeight = -1;
};

TEST_F(TextFieldTest, ATapStartsEditingAndTheKeyboardNotificationsFireWithZeroHeight) {
    type("ignored");
    EXPECT_EQ(field->text(), "") << "nothing is typed into a field that is not being edited";
    tap({100, 35});
    EXPECT_TRUE(field->isFirstResponder());
    EXPECT_TRUE(keyboard->isTextInputActive()) << "the platform is asked for text";
    EXPECT_EQ(heard, (std::vector<std::string>{SoftKeyboard::kWillShowNotification,
                                               SoftKeyboard::kDidShowNotification}));
    EXPECT_EQ(keyboardHeight, 0);
    EXPECT_TRUE(field->resignFirstResponder());
    EXPECT_FALSE(keyboard->isTextInputActive());
    EXPECT_EQ(heard.back(), SoftKeyboard::kDidHideNotification);
    EXPECT_EQ(delegate.ended, 1);
}

TEST_F(TextFieldTest, TypedTextEditsAtTheCaretAndReturnReachesTheDelegate) {
    int changes = 0;
    field->addTarget(this, [&](View*) { ++changes; }, ControlEventEditingChanged);
    ASSERT_TRUE(field->becomeFirstResponder());
    type("he");
    type("llo w\xC3\xB6rld");  // an o with diaeresis: two bytes, one character
    EXPECT_EQ(field->text(), "hello w\xC3\xB6rld");
    press(EditKey::Backspace);
    press(EditKey::Backspace);
    EXPECT_EQ(field->text(), "hello w\xC3\xB6r");
    press(EditKey::Home);
    press(EditKey::Right);
    // Home puts the caret at 0 and Right moves it to 1, so X lands after the "h" and leaves the
    // caret at 2. Delete then removes the "e" that follows the caret, which does not move.
    type("X");
    press(EditKey::Delete);
    EXPECT_EQ(field->text(), "hXllo w\xC3\xB6r");
    EXPECT_EQ(field->caretIndex(), 2u);
    type("42");
    EXPECT_EQ(field->text(), "hXllo w\xC3\xB6r") << "the delegate refused digits";
    // Two typed strings, two backspaces, the X and the Delete make six; the refused "42" and the
    // caret moves send no change event.
    EXPECT_EQ(changes, 6);
    press(EditKey::Return);
    EXPECT_EQ(delegate.returned, (std::vector<std::string>{"hXllo w\xC3\xB6r"}));
    EXPECT_TRUE(field->isFirstResponder()) << "nothing ends editing on return";
    EXPECT_EQ(field->textLabel()->text(), field->text());
}

TEST_F(TextFieldTest, ReturnWithAnEndOnExitActionEndsEditing) {
    int exits = 0;
    field->addTarget(this, [&](View*) { ++exits; }, ControlEventEditingDidEndOnExit);
    field->becomeFirstResponder();
    type("hi");
    press(EditKey::Return);
    EXPECT_EQ(exits, 1);
    // Compare the previous test, where return without such an action leaves the field editing.
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_FALSE(SoftKeyboard::isShown());
}

TEST_F(TextFieldTest, PlaceholderShowsOnlyWhileEmptyAndTheCaretBlinks) {
    field->setPlaceholder("Say something");
    field->becomeFirstResponder();
    drawWindow();
    EXPECT_FALSE(field->placeholderLabel()->isHidden());
    EXPECT_FALSE(field->caretView()->isHidden());
    advance(0.6);
    drawWindow();
    EXPECT_TRUE(field->caretView()->isHidden()) << "second half of the blink";
    // Typed while the caret is in its hidden phase, so the last check can only pass if typing
    // restarts the blink.
    type("a");
    drawWindow();
    EXPECT_TRUE(field->placeholderLabel()->isHidden());
    EXPECT_FALSE(field->caretView()->isHidden()) << "typing shows the caret at once";
}

TEST_F(TextFieldTest, LongTextScrollsToKeepTheCaretInView) {
    field->becomeFirstResponder();
    type(std::string(80, 'm'));
    drawWindow();
    // The caret is converted into the field's coordinates because the field's right edge is what
    // limits it; half a point is allowed for rounding.
    const Rect caret = field->caretView()->convertRectToView(field->caretView()->bounds(), field.get());
    EXPECT_LE(caret.maxX(), field->bounds().size.width + 0.5f);
    EXPECT_LT(field->textLabel()->frame().minX(), 0) << "the text moved left";
}

TEST_F(TextFieldTest, LeavingTheWindowEndsEditing) {
    field->becomeFirstResponder();
    // The fixture still holds the field, so this tests leaving the window and not destruction.
    field->removeFromSuperview();
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_FALSE(SoftKeyboard::isShown());
    EXPECT_EQ(delegate.ended, 1);
    EXPECT_EQ(window->firstResponder(), nullptr);
}

TEST_F(TextFieldTest, AnAlertTakesTheKeysWhileItIsUp) {
    field->becomeFirstResponder();
    auto alert = AlertView::create("Wait", "", nullptr, "OK");
    alert->show();
    type("x");
    EXPECT_EQ(field->text(), "") << "the alert is modal";
    // Return goes to the alert and closes it. The field stays first responder underneath, which is
    // why "y" arrives without another tap.
    press(EditKey::Return);
    EXPECT_EQ(AlertView::visibleAlert(), nullptr);
    type("y");
    EXPECT_EQ(field->text(), "y");
}

}  // namespace
}  // namespace qm
