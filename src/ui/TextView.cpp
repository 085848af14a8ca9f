/*
 * Shows wrapped text through a single label, which also stores the text, inside a scroll view.
 * Changes to text, font or inset mark the layout as stale; layoutSubviews() then fits the label to
 * the width and derives the scrollable height from it.
 */
#include "ui/TextView.h"

#include <algorithm>

#include "core/Value.h"
#include "ui/Label.h"

namespace qm {

TextView::TextView() { build(); }

TextView::TextView(const Rect& frame) : ScrollView(frame) { build(); }

void TextView::build() {
    label_ = std::make_shared<Label>();
    label_->setNumberOfLines(0);
    label_->setLineBreakMode(LineBreakMode::WordWrap);
    label_->setFont(Font::named("Arvo", 14));
    label_->setUserInteractionEnabled(false);
    addSubview(label_);
}

const std::string& TextView::text() const { return label_->text(); }

void TextView::setText(const std::string& text) {
    label_->setText(text);
    setNeedsLayout();
}

void TextView::setFont(const Font& font) {
    label_->setFont(font);
    setNeedsLayout();
}

// Colour changes no measurement, so no new layout is requested.
void TextView::setTextColor(Color color) { label_->setTextColor(color); }

void TextView::setTextContainerInset(EdgeInsets inset) {
    textInset_ = inset;
    setNeedsLayout();
}

void TextView::layoutSubviews() {
    ScrollView::layoutSubviews();
    const float width = std::max(0.0f, bounds().size.width - textInset_.left - textInset_.right);
    // The huge height leaves the text's height unlimited. In a view 200 wide with insets of 6 the
    // label gets 188, and text 300 high gives content 312 high.
    const Size fits = label_->sizeThatFits({width, 1e6f});
    label_->setFrame({{textInset_.left, textInset_.top}, {width, fits.height}});
    // The content is as wide as the view, so there is nothing to scroll sideways.
    setContentSize({bounds().size.width, fits.height + textInset_.top + textInset_.bottom});
}

void TextView::scrollToEnd() {
    // Setters merely request a layout, so without this call the content height could be that of
    // the previous text.
    layoutSubviews();
    // Text shorter than the view gives 0, so it stays at the top.
    const float bottom = std::max(0.0f, contentSize().height - bounds().size.height);
    setContentOffset({0, bottom});
}

bool TextView::applyLayoutProperty(const std::string& key, const Value& value, std::string& error) {
    if (key == "text") {
        if (!value.isString()) {
            error = "text must be a text";
            // True here means the key was recognised; the refusal is told through error, and the
            // text stays as it was.
            return true;
        }
        setText(value.asString());
        return true;
    }
    return ScrollView::applyLayoutProperty(key, value, error);
}

}  // namespace qm
