#pragma once
#include <memory>
#include <string>

#include "ui/Font.h"
#include "ui/ScrollView.h"

namespace qm {

class Label;

// Text of any length, wrapped at the view's width over as many lines as it
// needs, scrolling when it is taller than the view.
class TextView : public ScrollView {
public:
    static constexpr float kInset = 6;

    TextView();
    explicit TextView(const Rect& frame);
    const char* className() const override { return "TextView"; }

    const std::string& text() const;
    void setText(const std::string& text);
    void setFont(const Font& font);
    void setTextColor(Color color);
    // Room between the content's edges and the text: kInset on every side unless set.
    EdgeInsets textContainerInset() const { return textInset_; }
    void setTextContainerInset(EdgeInsets inset);
    // Shows the last line.
    void scrollToEnd();
    const std::shared_ptr<Label>& label() const { return label_; }

    void layoutSubviews() override;
    bool applyLayoutProperty(const std::string& key, const Value& value, std::string& error) override;

private:
    void build();
    std::shared_ptr<Label> label_;
    EdgeInsets textInset_{kInset, kInset, kInset, kInset};
};

}  // namespace qm
