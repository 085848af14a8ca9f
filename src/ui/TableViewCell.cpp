/*
 * Draws and lays out one table row: a content view fills the cell and holds a text label, a detail
 * label and an image view, each made when its accessor is first called. An accessor that makes a
 * view requests a layout, and layoutSubviews then shares the width among the views that exist. The
 * selected and highlighted flags only matter in draw, which paints the background fill and the
 * separator.
 */
#include "ui/TableViewCell.h"

#include <map>

#include "core/Value.h"
#include "ui/DrawContext.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/LayoutValue.h"

namespace qm {
namespace {

constexpr Color kSelectedBlue{0.16f, 0.45f, 0.9f, 1};
constexpr Color kSelectedGray{0.85f, 0.85f, 0.85f, 1};

}  // namespace

TableViewCell::TableViewCell() : TableViewCell(TableViewCellStyle::Default, {}) {}

TableViewCell::TableViewCell(TableViewCellStyle style, std::string reuseIdentifier)
    : reuseIdentifier_(std::move(reuseIdentifier)), style_(style) {
    setFrame({{0, 0}, {320, 44}});
    setBackgroundColor({1, 1, 1, 1});
    // The content view starts at the cell's bounds, and its flexible mask lets it follow when the
    // table gives the cell the row's real size.
    contentView_ = std::make_shared<View>();
    contentView_->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    contentView_->setFrame(bounds());
    addSubview(contentView_);
}

// Calling this is enough to create the label, even if only to look at it. The layout is requested
// because the new label has no frame until layoutSubviews places it.
const std::shared_ptr<Label>& TableViewCell::textLabel() {
    if (!textLabel_) {
        textLabel_ = std::make_shared<Label>();
        textLabel_->setFont(Font::named("Helvetica-Bold", 17));
        contentView_->addSubview(textLabel_);
        setNeedsLayout();
    }
    return textLabel_;
}

const std::shared_ptr<Label>& TableViewCell::detailTextLabel() {
    if (!detailTextLabel_) {
        detailTextLabel_ = std::make_shared<Label>();
        detailTextLabel_->setFont(Font::named("Helvetica", 14));
        detailTextLabel_->setTextColor({0.5f, 0.5f, 0.5f, 1});
        contentView_->addSubview(detailTextLabel_);
        setNeedsLayout();
    }
    return detailTextLabel_;
}

// The view takes up no width until it has an image, as layoutSubviews checks for one.
const std::shared_ptr<ImageView>& TableViewCell::imageView() {
    if (!imageView_) {
        imageView_ = std::make_shared<ImageView>();
        imageView_->setContentMode(ContentMode::ScaleAspectFit);
        contentView_->addSubview(imageView_);
        setNeedsLayout();
    }
    return imageView_;
}

// The flag for animation is ignored here. setSelected also comes through this method, so a
// subclass that overrides it sees both kinds of change.
void TableViewCell::setSelectedAnimated(bool selected, bool) { selected_ = selected; }

// Clears only the two flags. Texts, image and selection style remain from the former row, so
// whoever dequeues the cell sets them again.
void TableViewCell::prepareForReuse() {
    selected_ = false;
    highlighted_ = false;
}

void TableViewCell::layoutSubviews() {
    const Rect b = contentView_->bounds();
    float x = 10;
    if (imageView_ && imageView_->image()) {
        // A square with 4 points free above and below. In a 320 by 44 cell it is 36 wide, so the
        // text starts at x 56 and has 254 points.
        const float side = b.size.height - 8;
        imageView_->setFrame({{x, 4}, {side, side}});
        x += side + 10;
    }
    const float width = std::max(0.0f, b.size.width - x - 10);
    // An empty detail text counts as none, which leaves the text label the full width.
    const bool detail = detailTextLabel_ && !detailTextLabel_->text().empty();
    if (textLabel_) {
        // Subtitle stacks the labels; the other styles put them side by side, 60 to 40. In a 320
        // point cell without an image the width is 300: 180 for the text, then 120 for the detail
        // from x 190.
        if (detail && style_ == TableViewCellStyle::Subtitle) textLabel_->setFrame({{x, 2}, {width, b.size.height * 0.55f}});
        else if (detail) textLabel_->setFrame({{x, 0}, {width * 0.6f, b.size.height}});
        else textLabel_->setFrame({{x, 0}, {width, b.size.height}});
    }
    if (detailTextLabel_) {
        if (style_ == TableViewCellStyle::Subtitle) {
            detailTextLabel_->setFrame({{x, b.size.height * 0.55f}, {width, b.size.height * 0.4f}});
        } else {
            detailTextLabel_->setFrame({{x + width * 0.6f, 0}, {width * 0.4f, b.size.height}});
            detailTextLabel_->setTextAlignment(TextAlignment::Right);
        }
    }
}

void TableViewCell::draw(DrawContext& context) {
    const Rect b = bounds();
    // Default is painted blue, as only Gray has a colour of its own.
    if ((selected_ || highlighted_) && selectionStyle_ != TableViewCellSelectionStyle::None)
        context.fillRect(b, selectionStyle_ == TableViewCellSelectionStyle::Gray ? kSelectedGray : kSelectedBlue);
    // Painted after the fill, so the line also shows on a selected row. An alpha of 0, which the
    // table passes for the None style, skips it.
    if (separatorColor_.a > 0) context.fillRect({{b.minX(), b.maxY() - 0.5f}, {b.size.width, 0.5f}}, separatorColor_);
}

bool TableViewCell::applyLayoutProperty(const std::string& key, const Value& value, std::string& error) {
    auto bad = [&](const std::string& expected) { return LayoutValue::invalid(error, key, expected); };
    if (key == "reuseIdentifier") {
        auto s = LayoutValue::string(value);
        if (!s) return bad("a text");
        // An identifier from the layout is kept by the table when it loads the cell, since it
        // fills in only an empty one.
        setReuseIdentifier(*s);
    } else if (key == "selectionStyle") {
        static const std::map<std::string, TableViewCellSelectionStyle> names = {
            {"none", TableViewCellSelectionStyle::None},
            {"blue", TableViewCellSelectionStyle::Blue},
            {"gray", TableViewCellSelectionStyle::Gray},
            {"default", TableViewCellSelectionStyle::Default}};
        auto chosen = LayoutValue::oneOf(value, names);
        if (!chosen) return bad("\"none\", \"blue\", \"gray\" or \"default\"");
        setSelectionStyle(*chosen);
    } else {
        return View::applyLayoutProperty(key, value, error);
    }
    return true;
}

}  // namespace qm
