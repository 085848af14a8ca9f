#pragma once
#include "ui/View.h"

namespace qm {

// The spinning busy sign: twelve spokes turning once a second while animating,
// hidden while stopped unless told otherwise. Large white, white or grey.
class ActivityIndicatorView : public View {
public:
    enum class Style { WhiteLarge, White, Gray };

    explicit ActivityIndicatorView(Style style = Style::White);
    const char* className() const override { return "ActivityIndicatorView"; }

    Style style() const { return style_; }
    void setStyle(Style style);
    Color color() const { return color_; }
    // A colour of its own stays when the style changes.
    void setColor(Color color) {
        color_ = color;
        ownColor_ = true;
    }
    bool hidesWhenStopped() const { return hidesWhenStopped_; }
    void setHidesWhenStopped(bool hides);
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return animating_; }
    // The spoke drawn brightest now (0 to 11).
    int currentStep() const;

    Size sizeThatFits(Size size) const override;
    void draw(DrawContext& context) override;
    bool applyLayoutProperty(const std::string& key, const Value& value, std::string& error) override;

private:
    Style style_;
    Color color_;
    bool ownColor_ = false;
    bool hidesWhenStopped_ = true;
    bool animating_ = false;
    double start_ = 0;
};

}  // namespace qm
