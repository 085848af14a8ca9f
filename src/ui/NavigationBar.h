#pragma once
#include <functional>
#include <memory>
#include <string>

#include "ui/View.h"

namespace qm {

class Button;
class Label;

// The bar across the top of a screen: the current item's title in the middle
// and, on the left, a cancel or back button when one is set.
class NavigationBar : public View {
public:
    static constexpr float kHeight = 44;

    NavigationBar();
    explicit NavigationBar(const Rect& frame);
    const char* className() const override { return "NavigationBar"; }

    // The current item's title.
    const std::string& title() const { return title_; }
    void setTitle(const std::string& title);
    // An empty title removes the button.
    void setLeftButton(const std::string& title, std::function<void()> action);
    void setRightButton(const std::string& title, std::function<void()> action);
    const std::shared_ptr<Button>& leftButton() const { return leftButton_; }
    const std::shared_ptr<Button>& rightButton() const { return rightButton_; }
    const std::shared_ptr<Label>& titleLabel() const { return titleLabel_; }

    void layoutSubviews() override;
    bool applyLayoutProperty(const std::string& key, const Value& value, std::string& error) override;

private:
    void build();
    std::string title_;
    std::shared_ptr<Label> titleLabel_;
    std::shared_ptr<Button> leftButton_, rightButton_;
    std::function<void()> leftAction_, rightAction_;
};

}  // namespace qm
