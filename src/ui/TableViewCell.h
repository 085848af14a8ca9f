#pragma once
#include <memory>
#include <string>

#include "ui/LayoutOwner.h"
#include "ui/View.h"

namespace qm {

class ImageView;
class Label;

enum class TableViewCellStyle { Default, Value1, Value2, Subtitle };
enum class TableViewCellSelectionStyle { None, Blue, Gray, Default };

// One row of a table. A cell from a layout file owns the outlets and actions
// its own subviews name (a subclass lists them in its layoutBindings). The
// default styles have a text label, a detail label and an image view, made
// when first asked for. Cells are reused: prepareForReuse runs before a cell
// comes back from the table's queue.
class TableViewCell : public View, public LayoutOwner {
public:
    TableViewCell();
    TableViewCell(TableViewCellStyle style, std::string reuseIdentifier);
    const char* className() const override { return "TableViewCell"; }
    std::string layoutOwnerName() const override { return className(); }

    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    void setReuseIdentifier(std::string identifier) { reuseIdentifier_ = std::move(identifier); }
    TableViewCellStyle style() const { return style_; }

    const std::shared_ptr<View>& contentView() const { return contentView_; }
    const std::shared_ptr<Label>& textLabel();
    const std::shared_ptr<Label>& detailTextLabel();
    const std::shared_ptr<ImageView>& imageView();

    TableViewCellSelectionStyle selectionStyle() const { return selectionStyle_; }
    void setSelectionStyle(TableViewCellSelectionStyle style) { selectionStyle_ = style; }
    bool isSelected() const { return selected_; }
    bool isHighlighted() const { return highlighted_; }
    void setSelected(bool selected) { setSelectedAnimated(selected, false); }
    virtual void setSelectedAnimated(bool selected, bool animated);
    void setHighlighted(bool highlighted) { highlighted_ = highlighted; }

    virtual void prepareForReuse();
    // The line along the bottom edge (the table sets it; transparent: none).
    void setSeparatorColor(Color color) { separatorColor_ = color; }
    void layoutSubviews() override;
    void draw(DrawContext& context) override;
    bool applyLayoutProperty(const std::string& key, const Value& value, std::string& error) override;

private:
    std::string reuseIdentifier_;
    TableViewCellStyle style_ = TableViewCellStyle::Default;
    TableViewCellSelectionStyle selectionStyle_ = TableViewCellSelectionStyle::Default;
    bool selected_ = false;
    bool highlighted_ = false;
    Color separatorColor_{0, 0, 0, 0};
    std::shared_ptr<View> contentView_;
    std::shared_ptr<Label> textLabel_;
    std::shared_ptr<Label> detailTextLabel_;
    std::shared_ptr<ImageView> imageView_;
};

}  // namespace qm
