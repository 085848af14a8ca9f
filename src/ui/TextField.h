#pragma once
#include <memory>
#include <string>

#include "ui/Control.h"
#include "ui/Font.h"
#include "ui/TextLayout.h"

namespace qm {

class Label;
class TextFieldDelegate;

enum class TextBorderStyle { None, Line, Bezel, RoundedRect };

// One line of editable text: a tap makes it the first responder (the keyboard
// shows, typed text arrives through the platform's keyboard input), a caret
// blinks where text goes in, backspace and delete remove, the arrows, Home and
// End move the caret, Return asks the delegate and sends editing-did-end-on-exit,
// Escape ends editing. A placeholder shows while the text is empty. Text wider
// than the field scrolls so the caret stays in view.
class TextField : public Control {
public:
    static constexpr double kCaretBlinkPeriod = 1.0;

    TextField();
    explicit TextField(const Rect& frame);
    ~TextField() override;
    const char* className() const override { return "TextField"; }

    const std::string& text() const { return text_; }
    void setText(const std::string& text);
    const std::string& placeholder() const { return placeholder_; }
    void setPlaceholder(const std::string& placeholder);
    const Font& font() const { return font_; }
    void setFont(const Font& font);
    Color textColor() const { return textColor_; }
    void setTextColor(Color color);
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment alignment);
    TextBorderStyle borderStyle() const { return borderStyle_; }
    void setBorderStyle(TextBorderStyle style) { borderStyle_ = style; }
    bool isSecureTextEntry() const { return secure_; }
    void setSecureTextEntry(bool secure);
    bool clearsOnBeginEditing() const { return clearsOnBeginEditing_; }
    void setClearsOnBeginEditing(bool clears) { clearsOnBeginEditing_ = clears; }
    // Kept for the screens that set them; a desktop keyboard neither corrects nor capitalises.
    void setAutocorrectionEnabled(bool enabled) { autocorrection_ = enabled; }
    bool isAutocorrectionEnabled() const { return autocorrection_; }

    TextFieldDelegate* delegate() const { return delegate_; }
    void setDelegate(TextFieldDelegate* delegate) { delegate_ = delegate; }  // not owned

    // Editing. Becoming first responder needs a window and the delegate's consent.
    bool becomeFirstResponder();
    bool resignFirstResponder();
    bool isFirstResponder() const;
    bool isEditing() const { return isFirstResponder(); }
    // The caret as an index in code points.
    size_t caretIndex() const { return caret_; }
    void setCaretIndex(size_t index);

    bool textInput(const TextInputEvent& event) override;
    void willMoveToWindow(Window* window) override;
    void layoutSubviews() override;
    void draw(DrawContext& context) override;
    bool applyLayoutProperty(const std::string& key, const Value& value, std::string& error) override;

    // The labels that draw the text and the placeholder (tests read them).
    const std::shared_ptr<Label>& textLabel() const { return textLabel_; }
    const std::shared_ptr<Label>& placeholderLabel() const { return placeholderLabel_; }
    const std::shared_ptr<View>& caretView() const { return caretView_; }

private:
    void build();
    // Replaces [from, from + count) with replacement (code points), asking the delegate.
    void replace(size_t from, size_t count, const std::u32string& replacement);
    void refresh();
    void endEditing();
    std::string shownText() const;

    std::u32string chars_;
    std::string text_;
    std::string placeholder_;
    Font font_;
    Color textColor_{0, 0, 0, 1};
    TextAlignment alignment_ = TextAlignment::Left;
    TextBorderStyle borderStyle_ = TextBorderStyle::None;
    bool secure_ = false;
    bool clearsOnBeginEditing_ = false;
    bool autocorrection_ = true;
    TextFieldDelegate* delegate_ = nullptr;
    size_t caret_ = 0;
    bool editing_ = false;
    float scroll_ = 0;
    double caretShownAt_ = 0;
    std::shared_ptr<View> content_;  // clips the text
    std::shared_ptr<Label> textLabel_;
    std::shared_ptr<Label> placeholderLabel_;
    std::shared_ptr<View> caretView_;
};

}  // namespace qm
