/*
 * Edits one line of text held as code points, from which refresh() derives the UTF-8 copy, the
 * label's text and the placeholder's visibility. Keyboard input runs through textInput() to
 * replace(), where the delegate can refuse it; setText() changes the characters without asking and
 * sends no event. Layout measures the shown text to place the caret and the scroll, and draw()
 * makes the caret blink. Whether the field is being edited depends on both its own flag and the
 * window's first responder.
 */
#include "ui/TextField.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "core/Clock.h"
#include "core/RunLoop.h"
#include "core/Value.h"
#include "ui/DrawContext.h"
#include "ui/FontFace.h"
#include "ui/FontRegistry.h"
#include "ui/Label.h"
#include "ui/LayoutValue.h"
#include "ui/SoftKeyboard.h"
#include "ui/TextFieldDelegate.h"
#include "ui/Window.h"

namespace qm {
namespace {

constexpr float kInset = 6;
constexpr Color kPlaceholderColor{0.7f, 0.7f, 0.72f, 1};
constexpr Color kBorderColor{0.6f, 0.6f, 0.62f, 1};

// Expects code points of the kind decodeUtf8() yields. The leading byte carries the length and the
// top bits, and each later byte carries six more: U+20AC becomes E2 82 AC.
std::string encodeUtf8(const std::u32string& text) {
    std::string out;
    for (char32_t c : text) {
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Changes stamp caretShownAt_ from this clock and draw() reads the same one, so their difference
// is a true elapsed time.
double now() { return RunLoop::main().clock().monotonic(); }

}  // namespace

TextField::TextField() { build(); }

TextField::TextField(const Rect& frame) {
    build();
    setFrame(frame);
}

// A field destroyed in mid-edit still hides the keyboard, but no delegate call or event goes out
// on this path.
TextField::~TextField() {
    if (editing_) SoftKeyboard::hide();
}

void TextField::build() {
    content_ = std::make_shared<View>();
    content_->setClipsToBounds(true);
    // The content takes no touches, so a tap counts for the field itself and reaches the target
    // added below.
    content_->setUserInteractionEnabled(false);
    placeholderLabel_ = std::make_shared<Label>();
    placeholderLabel_->setTextColor(kPlaceholderColor);
    placeholderLabel_->setLineBreakMode(LineBreakMode::TailTruncation);
    textLabel_ = std::make_shared<Label>();
    textLabel_->setLineBreakMode(LineBreakMode::Clip);
    caretView_ = std::make_shared<View>();
    caretView_->setHidden(true);
    content_->addSubview(placeholderLabel_);
    content_->addSubview(textLabel_);
    content_->addSubview(caretView_);
    addSubview(content_);
    // Pushes the default font and colour into the subviews, so it has to come after they are
    // created.
    setFont(font_);
    setTextColor(textColor_);
    // A tap starts editing.
    addTarget(this, [](View* sender) { static_cast<TextField*>(sender)->becomeFirstResponder(); },
              ControlEventTouchUpInside);
}

// The caret goes to the end. Because text_ is encoded again from the decoded characters, invalid
// bytes in the argument come back from text() as U+FFFD.
void TextField::setText(const std::string& text) {
    chars_ = TextLayout::decodeUtf8(text);
    caret_ = chars_.size();
    refresh();
}

void TextField::setPlaceholder(const std::string& placeholder) {
    placeholder_ = placeholder;
    placeholderLabel_->setText(placeholder);
}

void TextField::setFont(const Font& font) {
    font_ = font;
    textLabel_->setFont(font);
    placeholderLabel_->setFont(font);
    setNeedsLayout();
}

void TextField::setTextColor(Color color) {
    textColor_ = color;
    textLabel_->setTextColor(color);
    caretView_->setBackgroundColor(color);
}

// The text label is not given the alignment: layoutSubviews() shifts its frame instead, so that
// text and caret move by the same offset.
void TextField::setTextAlignment(TextAlignment alignment) {
    alignment_ = alignment;
    placeholderLabel_->setTextAlignment(alignment);
    setNeedsLayout();
}

void TextField::setSecureTextEntry(bool secure) {
    secure_ = secure;
    refresh();
}

// One bullet stands for one code point, so caret_ indexes the shown text just as it does chars_.
std::string TextField::shownText() const {
    if (!secure_) return text_;
    std::string dots;
    for (size_t i = 0; i < chars_.size(); ++i) dots += "\u2022";
    return dots;
}

// Has to follow every change of chars_ or secure_, or the labels and text_ go stale. It pulls the
// caret back inside shorter text and restarts the blink, so the caret is visible right after a
// change.
void TextField::refresh() {
    caret_ = std::min(caret_, chars_.size());
    text_ = encodeUtf8(chars_);
    textLabel_->setText(shownText());
    placeholderLabel_->setHidden(!chars_.empty());
    caretShownAt_ = now();
    setNeedsLayout();
}

// An index past the end is clamped, which lets the Right key pass caret_ + 1 without a check of
// its own.
void TextField::setCaretIndex(size_t index) {
    caret_ = std::min(index, chars_.size());
    caretShownAt_ = now();
    setNeedsLayout();
}

// If another view takes over the window's first responder directly, this turns false even though
// editing_ is still set.
bool TextField::isFirstResponder() const {
    Window* w = window();
    return editing_ && w && w->firstResponder() == this;
}

// All the checks that can refuse come before the field's own state changes, so a false result
// leaves this field as it was. A field already being edited returns true without repeating the
// callbacks.
bool TextField::becomeFirstResponder() {
    if (isFirstResponder()) return true;
    Window* w = window();
    if (!w || !isEnabled()) return false;
    if (delegate_ && !delegate_->textFieldShouldBeginEditing(*this)) return false;
    // The field being edited gives way first.
    if (auto* current = dynamic_cast<TextField*>(w->firstResponder()); current && !current->resignFirstResponder())
        return false;
    // Keeps the field alive while the delegate and the actions run, since they may drop its last
    // owner. It is null when no shared_ptr owns the field.
    std::shared_ptr<View> self = weak_from_this().lock();
    w->setFirstResponder(this);
    editing_ = true;
    // This clearing bypasses replace(), so the delegate is not asked and no editing-changed event
    // is sent.
    if (clearsOnBeginEditing_) chars_.clear();
    caret_ = chars_.size();
    refresh();
    SoftKeyboard::show();
    // Sent last, so that handlers find the text, the caret and the first responder already
    // settled.
    if (delegate_) delegate_->textFieldDidBeginEditing(*this);
    sendActionsForControlEvents(ControlEventEditingDidBegin);
    return true;
}

// Returns true when there is nothing to give up; false means the delegate kept the editing going.
bool TextField::resignFirstResponder() {
    if (!isFirstResponder()) return true;
    if (delegate_ && !delegate_->textFieldShouldEndEditing(*this)) return false;
    endEditing();
    return true;
}

// Does not ask for consent; callers do that where it is needed. The state is cleared before the
// callbacks, so a handler that calls resignFirstResponder() finds nothing left to end and does not
// recurse.
void TextField::endEditing() {
    std::shared_ptr<View> self = weak_from_this().lock();
    if (Window* w = window(); w && w->firstResponder() == this) w->setFirstResponder(nullptr);
    editing_ = false;
    setNeedsLayout();
    SoftKeyboard::hide();
    if (delegate_) delegate_->textFieldDidEndEditing(*this);
    sendActionsForControlEvents(ControlEventEditingDidEnd);
}

void TextField::willMoveToWindow(Window* newWindow) {
    // Leaving the window ends editing, whatever the delegate says.
    if (editing_ && newWindow != window()) endEditing();
}

// Clamping from first keeps the subtraction below from wrapping round: with 5 characters, from 4
// and count 3 remove just one. A request that would change nothing returns before the delegate is
// asked.
void TextField::replace(size_t from, size_t count, const std::u32string& replacement) {
    from = std::min(from, chars_.size());
    count = std::min(count, chars_.size() - from);
    if (count == 0 && replacement.empty()) return;
    if (delegate_ &&
        !delegate_->textFieldShouldChangeCharactersInRangeReplacementString(*this, from, count, encodeUtf8(replacement)))
        return;
    chars_.replace(from, count, replacement);
    // The caret lands behind the new characters: 3 typed at index 2 leave it at 5, and a deletion
    // leaves it at from.
    caret_ = from + replacement.size();
    refresh();
    sendActionsForControlEvents(ControlEventEditingChanged);
}

// While editing, input counts as handled even when it changes nothing, such as Tab or text made up
// of control characters. False means the field is not being edited.
bool TextField::textInput(const TextInputEvent& event) {
    if (!isFirstResponder()) return false;
    std::shared_ptr<View> self = weak_from_this().lock();
    if (!event.key) {
        // One line: line breaks and other control characters are not typed.
        std::u32string typed;
        for (char32_t c : TextLayout::decodeUtf8(event.text))
            if (c >= 0x20 && c != 0x7F) typed += c;
        if (!typed.empty()) replace(caret_, 0, typed);
        return true;
    }
    switch (*event.key) {
    case EditKey::Backspace:
        // Removes one code point, so a letter followed by a combining accent takes two presses.
        if (caret_ > 0) replace(caret_ - 1, 1, {});
        break;
    case EditKey::Delete:
        if (caret_ < chars_.size()) replace(caret_, 1, {});
        break;
    case EditKey::Left: setCaretIndex(caret_ > 0 ? caret_ - 1 : 0); break;
    case EditKey::Right: setCaretIndex(caret_ + 1); break;
    case EditKey::Home: setCaretIndex(0); break;
    case EditKey::End: setCaretIndex(chars_.size()); break;
    case EditKey::Return: {
        const bool accepted = !delegate_ || delegate_->textFieldShouldReturn(*this);
        // Without an action for this event Return leaves the field in editing. With one, the event
        // goes out first, and the delegate may still refuse to end editing.
        if (accepted && hasActionsFor(ControlEventEditingDidEndOnExit)) {
            sendActionsForControlEvents(ControlEventEditingDidEndOnExit);
            resignFirstResponder();
        }
        break;
    }
    case EditKey::Escape: resignFirstResponder(); break;
    case EditKey::Tab: break;
    }
    return true;
}

void TextField::layoutSubviews() {
    const float inset = borderStyle_ == TextBorderStyle::None ? 0 : kInset;
    const Rect b = bounds();
    const float width = std::max(0.0f, b.size.width - 2 * inset);
    content_->setFrame({{inset, 0}, {width, b.size.height}});
    placeholderLabel_->setFrame({{0, 0}, {width, b.size.height}});

    // Where the caret is in the text, and how far the text scrolls to keep it in view.
    float textWidth = 0, caretX = 0;
    // Without a face both widths stay 0, and the caret is placed as if the text were empty.
    std::shared_ptr<FontFace> face = FontRegistry::sharedFontRegistry().faceNamed(font_.name);
    // Measures what is shown rather than chars_, so in secure mode the caret follows the bullets.
    const std::u32string shown = TextLayout::decodeUtf8(shownText());
    if (face) {
        textWidth = TextLayout::measure(shown, *face, font_.size);
        caretX = TextLayout::measure(std::u32string_view(shown).substr(0, caret_), *face, font_.size);
    }
    float offset = 0;  // of the text's left edge in the content
    // The 2 is the caret's width, reserved so that it fits behind the last character. With width
    // 100 and text 60 wide, the offset is 20 when centred and 38 at the right.
    if (textWidth + 2 <= width) {
        if (alignment_ == TextAlignment::Center) offset = (width - textWidth) / 2;
        if (alignment_ == TextAlignment::Right) offset = width - textWidth - 2;
        scroll_ = 0;
    } else {
        // Scrolls just far enough to show the caret. With width 100, text 150 and the caret at its
        // end, scroll_ becomes 52 and the caret covers 98 to 100; moving it to 30 makes scroll_
        // 30.
        if (caretX - scroll_ > width - 2) scroll_ = caretX - width + 2;
        if (caretX - scroll_ < 0) scroll_ = caretX;
        // After a deletion this takes back scroll that would leave a gap at the right: text cut to
        // 120 allows at most 22.
        scroll_ = std::clamp(scroll_, 0.0f, textWidth + 2 - width);
        offset = -scroll_;
    }
    // The label spans the whole text, so the clipping is done by content_ and not by the label.
    textLabel_->setFrame({{offset, 0}, {std::max(width, textWidth + 2), b.size.height}});
    const float caretHeight = std::min(b.size.height, std::ceil(font_.size * 1.2f));
    caretView_->setFrame({{std::floor(offset + caretX), (b.size.height - caretHeight) / 2}, {2, caretHeight}});
}

void TextField::draw(DrawContext& context) {
    const Rect b = bounds();
    // Every style but None gets the same white box, with one-point edges drawn inside the bounds.
    if (borderStyle_ != TextBorderStyle::None) {
        context.fillRect(b, {1, 1, 1, 1});
        const float w = 1;
        context.fillRect({b.origin, {b.size.width, w}}, kBorderColor);
        context.fillRect({{b.minX(), b.maxY() - w}, {b.size.width, w}}, kBorderColor);
        context.fillRect({b.origin, {w, b.size.height}}, kBorderColor);
        context.fillRect({{b.maxX() - w, b.minY()}, {w, b.size.height}}, kBorderColor);
    }
    // The caret blinks, shown for the first half of each period after the last change.
    const bool on = isFirstResponder() &&
                    std::fmod(std::max(0.0, now() - caretShownAt_), kCaretBlinkPeriod) < kCaretBlinkPeriod / 2;
    // The caret is a subview, so blinking means switching its hidden flag at each draw. With a
    // period of 1 it shows 1.25 seconds after a change and is hidden after 0.7.
    caretView_->setHidden(!on);
}

// Keys are tried from the shared text style, then the field's own, then Control's. A value of the
// wrong kind is reported through error and leaves the property unchanged.
bool TextField::applyLayoutProperty(const std::string& key, const Value& value, std::string& error) {
    if (LayoutValue::textStyle(*this, key, value, error)) return true;
    auto bad = [&](const std::string& expected) { return LayoutValue::invalid(error, key, expected); };
    if (key == "text" || key == "placeholder") {
        auto s = LayoutValue::string(value);
        if (!s) return bad("a text");
        key == "text" ? setText(*s) : setPlaceholder(*s);
    } else if (key == "borderStyle") {
        static const std::map<std::string, TextBorderStyle> names = {{"none", TextBorderStyle::None},
                                                                     {"line", TextBorderStyle::Line},
                                                                     {"bezel", TextBorderStyle::Bezel},
                                                                     {"roundedRect", TextBorderStyle::RoundedRect}};
        auto chosen = LayoutValue::oneOf(value, names);
        if (!chosen) return bad("\"none\", \"line\", \"bezel\" or \"roundedRect\"");
        setBorderStyle(*chosen);
    } else if (key == "secureTextEntry" || key == "clearsOnBeginEditing" || key == "autocorrection") {
        auto v = LayoutValue::boolean(value);
        if (!v) return bad("true or false");
        if (key == "secureTextEntry") setSecureTextEntry(*v);
        if (key == "clearsOnBeginEditing") setClearsOnBeginEditing(*v);
        if (key == "autocorrection") setAutocorrectionEnabled(*v);
    } else {
        return Control::applyLayoutProperty(key, value, error);
    }
    return true;
}

}  // namespace qm
