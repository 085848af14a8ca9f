/*
 * Keeps a title, a title colour, an image and a background for each control state and shows those
 * that suit the state now. Reads go through lookup(), which falls back from the exact state to a
 * simpler one. A change of state or title reaches refreshTitle(), which updates the one label and
 * asks for layout. draw() paints only the pictures, as the title is a subview, and it reads the
 * label's frame, so layout must come first.
 */
#include "ui/Button.h"

#include <algorithm>
#include <optional>

#include "core/Value.h"
#include "ui/DrawContext.h"
#include "ui/ImageView.h"
#include "ui/LayoutValue.h"

namespace qm {
namespace {

// The state names a layout may use. Only one combination has a name; others, such as disabled with
// selected, get their values through the fallback in lookup().
const std::map<std::string, uint32_t>& stateNames() {
    static const std::map<std::string, uint32_t> names = {
        {"normal", ControlStateNormal},
        {"highlighted", ControlStateHighlighted},
        {"disabled", ControlStateDisabled},
        {"selected", ControlStateSelected},
        {"selectedHighlighted", ControlStateSelected | ControlStateHighlighted},
    };
    return names;
}

}  // namespace

Button::Button() : titleLabel_(std::make_shared<Label>()) {
    titleLabel_->setFont(Font{"Helvetica-Bold", 15});
    titleLabel_->setTextAlignment(TextAlignment::Center);
    titleLabel_->setLineBreakMode(LineBreakMode::MiddleTruncation);
    titleColors_[ControlStateNormal] = {1, 1, 1, 1};
    addSubview(titleLabel_);
    refreshTitle();
}

Button::Button(const Rect& frame) : Button() { setFrame(frame); }

// Tries the whole state, then its single bits in the order disabled, highlighted, selected, then
// normal; null when even normal is missing. With entries for normal and selected only, selected
// with highlighted finds the selected one. A stored null image counts as an entry and stops the
// fallback. The result points into the table.
template <class T>
const T* Button::lookup(const std::map<uint32_t, T>& table, uint32_t state) {
    auto find = [&](uint32_t s) -> const T* {
        auto it = table.find(s);
        return it == table.end() ? nullptr : &it->second;
    };
    if (const T* exact = find(state)) return exact;
    for (uint32_t bit : {ControlStateDisabled, ControlStateHighlighted, ControlStateSelected})
        if (state & bit)
            if (const T* value = find(bit)) return value;
    return find(ControlStateNormal);
}

void Button::setTitleForState(const std::string& title, uint32_t state) {
    titles_[state] = title;
    refreshTitle();
}

std::string Button::titleForState(uint32_t state) const {
    const std::string* t = lookup(titles_, state);
    return t ? *t : std::string();
}

void Button::setTitleColorForState(Color color, uint32_t state) {
    titleColors_[state] = color;
    refreshTitle();
}

Color Button::titleColorForState(uint32_t state) const {
    const Color* c = lookup(titleColors_, state);
    return c ? *c : Color{1, 1, 1, 1};
}

void Button::setImageForState(std::shared_ptr<ImageAsset> image, uint32_t state) {
    images_[state] = std::move(image);
    // The title's place depends on the image's width, so it has to be laid out again.
    setNeedsLayout();
}

std::shared_ptr<ImageAsset> Button::imageForState(uint32_t state) const {
    const auto* i = lookup(images_, state);
    return i ? *i : nullptr;
}

void Button::setBackgroundImageForState(std::shared_ptr<ImageAsset> image, uint32_t state) {
    // Asks for no layout: the background fills the bounds and layoutSubviews() does not read it.
    backgroundImages_[state] = std::move(image);
}

std::shared_ptr<ImageAsset> Button::backgroundImageForState(uint32_t state) const {
    const auto* i = lookup(backgroundImages_, state);
    return i ? *i : nullptr;
}

void Button::stateDidChange() { refreshTitle(); }

void Button::refreshTitle() {
    const uint32_t s = state();
    titleLabel_->setText(titleForState(s));
    Color c = titleColorForState(s);
    // Without a colour stored for disabled itself, the one found by fallback is faded to half its
    // alpha: white at 1 becomes 0.5.
    if (!isEnabled() && !titleColors_.count(ControlStateDisabled) && adjustsWhenDisabled_) c.a *= 0.5f;
    titleLabel_->setTextColor(c);
    setNeedsLayout();
}

// Image and title stand side by side, so their widths add and the larger height counts; a
// background can only raise the result. An image of 30 by 30 and a title of 60 by 18 give 90 by
// 30, and a background of 100 by 40 makes that 100 by 40.
Size Button::sizeThatFits(Size size) const {
    Size content{0, 0};
    if (auto image = currentImage()) content = image->size();
    if (!titleLabel_->text().empty()) {
        Size title = titleLabel_->sizeThatFits({std::max(0.0f, size.width - content.width), size.height});
        content.width += title.width;
        content.height = std::max(content.height, title.height);
    }
    if (auto background = currentBackgroundImage()) {
        content.width = std::max(content.width, background->size().width);
        content.height = std::max(content.height, background->size().height);
    }
    return content;
}

void Button::layoutSubviews() {
    const Rect b = bounds();
    Size imageSize{0, 0};
    if (auto image = currentImage()) imageSize = image->size();
    Size title{0, 0};
    if (!titleLabel_->text().empty()) {
        const float available = std::max(0.0f, b.size.width - imageSize.width);
        title = titleLabel_->sizeThatFits({available, b.size.height});
        title.width = std::min(title.width, available);
        title.height = std::min(title.height, b.size.height);
    }
    // Centres image and title as one pair and starts the title after the image. In a width of 200,
    // an image of 40 and a title of 60 start at 50, where draw() puts the image, and the title
    // lands at 90.
    const float x = b.midX() - (imageSize.width + title.width) / 2 + imageSize.width;
    titleLabel_->setFrame({{x, b.midY() - title.height / 2}, title});
}

Color Button::pictureTint(bool hasOwnPicture) const {
    if (hasOwnPicture) return {1, 1, 1, 1};
    // Disabled wins over highlighted when both are set. A state that is only selected gets no
    // tint, even with a borrowed picture.
    if (!isEnabled() && adjustsWhenDisabled_) return {1, 1, 1, 0.5f};
    if (isHighlighted() && adjustsWhenHighlighted_) return {0.55f, 0.55f, 0.55f, 1};
    return {1, 1, 1, 1};
}

void Button::prepareToDraw() {
    const uint32_t s = state();
    // Uses the same lookup as draw(), so the pictures prepared are the ones it will ask for.
    for (const auto* table : {&backgroundImages_, &images_})
        if (const auto* found = lookup(*table, s); found && *found) (*found)->prepare();
}

void Button::draw(DrawContext& context) {
    const uint32_t s = state();
    const Rect b = bounds();
    auto drawPicture = [&](const std::map<uint32_t, std::shared_ptr<ImageAsset>>& table, bool fill) {
        const auto* found = lookup(table, s);
        if (!found || !*found) return;
        const ImageAsset& image = **found;
        TextureId texture = (*found)->texture(context.sharedGraphics());
        if (!texture) return;
        // Own means an entry for exactly this state, not one found by fallback. A selected button
        // with just a selected picture is therefore still darkened while pressed, if that
        // adjustment is on.
        const bool own = s == ControlStateNormal || table.count(s) != 0;
        const Rect r = fill ? b : ImageView::imageRect(ContentMode::Center, b, image.size());
        Rect placed = r;
        if (!fill) {
            // The image sits left of the title, the pair centred.
            const float titleWidth = titleLabel_->text().empty() ? 0 : titleLabel_->frame().size.width;
            placed.origin.x = b.midX() - (image.size().width + titleWidth) / 2;
        }
        context.drawTexture(texture, placed, {{0, 0}, {1, 1}}, pictureTint(own));
    };
    drawPicture(backgroundImages_, true);
    drawPicture(images_, false);
}

bool Button::applyLayoutProperty(const std::string& key, const Value& value, std::string& error) {
    auto bad = [&](const std::string& expected) { return LayoutValue::invalid(error, key, expected); };
    // "title", "image", ... set the normal state; "titles", "images", ... map state names to values.
    auto perState = [&](const std::string& single, auto apply) -> std::optional<bool> {
        if (key == single) return apply(value, ControlStateNormal);
        // An empty optional means the key is not this property and the next one is tried; a value
        // means the key was dealt with, even if its content was bad.
        if (key != single + "s") return std::nullopt;
        if (!value.isDictionary()) return bad("{state: value} with states normal, highlighted, disabled, selected");
        for (const auto& [name, v] : value.asDictionary()) {
            auto it = stateNames().find(name);
            if (it == stateNames().end()) return bad("known state names, not \"" + name + "\"");
            apply(v, it->second);
            // The first bad entry ends the loop; states set before it stay set.
            if (!error.empty()) return true;
        }
        return true;
    };
    auto title = [&](const Value& v, uint32_t st) {
        if (!v.isString()) return bad("a text");
        setTitleForState(v.asString(), st);
        return true;
    };
    auto titleColor = [&](const Value& v, uint32_t st) {
        auto c = LayoutValue::color(v);
        if (!c) return bad("a colour");
        setTitleColorForState(*c, st);
        return true;
    };
    auto image = [&](const Value& v, uint32_t st) {
        if (!v.isString() || v.asString().empty()) return bad("an image name");
        setImageForState(ImageAsset::named(v.asString()), st);
        return true;
    };
    auto background = [&](const Value& v, uint32_t st) {
        if (!v.isString() || v.asString().empty()) return bad("an image name");
        setBackgroundImageForState(ImageAsset::named(v.asString()), st);
        return true;
    };
    if (auto r = perState("title", title)) return *r;
    if (auto r = perState("titleColor", titleColor)) return *r;
    if (auto r = perState("image", image)) return *r;
    if (auto r = perState("backgroundImage", background)) return *r;
    if (key == "font" || key == "titleLines" || key == "titleLineBreak") {
        static const std::map<std::string, std::string> labelKey = {
            {"font", "font"}, {"titleLines", "lines"}, {"titleLineBreak", "lineBreak"}};
        titleLabel_->applyLayoutProperty(labelKey.at(key), value, error);
        // A new font or line count changes the title's size, and it is the button that sets the
        // label's frame.
        setNeedsLayout();
        return true;
    }
    if (key == "adjustsImageWhenHighlighted" || key == "adjustsImageWhenDisabled") {
        auto b = LayoutValue::boolean(value);
        if (!b) return bad("true or false");
        if (key == "adjustsImageWhenHighlighted") setAdjustsImageWhenHighlighted(*b);
        if (key == "adjustsImageWhenDisabled") setAdjustsImageWhenDisabled(*b);
        return true;
    }
    return Control::applyLayoutProperty(key, value, error);
}

}  // namespace qm
