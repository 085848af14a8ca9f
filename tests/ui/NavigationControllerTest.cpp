/*
 * Drives a navigation stack through a push and a pop, and separately a navigation bar and a
 * wrapping text view, all inside a test window. Two small screens append the callbacks they
 * receive to one log owned by the test, so a single comparison checks both which calls came and in
 * what order. The log is emptied before the push and again before the pop, which leaves just the
 * lines of that step to compare.
 */
#include "ui/NavigationController.h"

#include <gtest/gtest.h>

#include "support/UiTest.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationBar.h"
#include "ui/TextView.h"
#include "ui/View.h"
#include "ui/Window.h"

namespace qm {
namespace {

class Screen : public ViewController {
public:
    explicit Screen(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
    void loadView() override { setView(std::make_shared<View>(Rect{{0, 0}, {100, 100}})); }
    void viewWillAppear(bool) override { log_.push_back(name_ + " will appear"); }
    // The suffix tells whether the screen still belongs to a stack at the moment of the call. A
    // covered screen does; a popped one must already be detached, so detaching after this callback
    // would log "in stack" instead.
    void viewWillDisappear(bool) override {
        log_.push_back(name_ + " will disappear" +
                       (NavigationController::navigationControllerOf(this) ? " in stack" : " popped"));
    }

private:
    std::string name_;
    // Held by reference, so the log has to outlive the screens.
    std::vector<std::string>& log_;
};

using NavigationControllerTest = test::UiTest;
using Log = std::vector<std::string>;

TEST_F(NavigationControllerTest, PushCoversTheTopScreenAndPopUncoversIt) {
    Log log;
    auto a = std::make_shared<Screen>("a", log);
    auto b = std::make_shared<Screen>("b", log);
    auto stack = std::make_shared<NavigationController>(a);
    window->setRootViewController(stack);
    EXPECT_EQ(log, Log{"a will appear"});
    EXPECT_EQ(NavigationController::navigationControllerOf(a.get()), stack.get());
    // loadView made this view 100 points wide; the stack has to fit it to the window.
    EXPECT_EQ(a->view()->frame().size.width, window->bounds().size.width);

    log.clear();
    stack->pushViewController(b, true);
    EXPECT_EQ(log, (Log{"a will disappear in stack", "b will appear"}));
    EXPECT_EQ(stack->topViewController(), b.get());
    // Covered means out of the window, although the screen itself stays in the stack.
    EXPECT_EQ(a->view()->window(), nullptr);

    log.clear();
    EXPECT_TRUE(stack->pressBack());
    EXPECT_EQ(log, (Log{"b will disappear popped", "a will appear"}));
    EXPECT_EQ(stack->viewControllers().size(), 1u);
    EXPECT_EQ(stack->popViewControllerAnimated(true), nullptr);  // the root stays
    EXPECT_FALSE(stack->pressBack());
    EXPECT_EQ(NavigationController::navigationControllerOf(b.get()), nullptr);
}

TEST_F(NavigationControllerTest, TheBarShowsItsTitleAndButtonsAndTheTextViewWraps) {
    auto bar = std::make_shared<NavigationBar>(Rect{{0, 0}, {568, NavigationBar::kHeight}});
    window->addSubview(bar);
    int cancels = 0;
    bar->setTitle("Friends");
    bar->setLeftButton("Cancel", [&] { ++cancels; });
    window->layoutIfNeeded();
    EXPECT_EQ(bar->titleLabel()->text(), "Friends");
    EXPECT_FALSE(bar->leftButton()->isHidden());
    EXPECT_TRUE(bar->rightButton()->isHidden());
    Rect button = bar->leftButton()->frame();
    // The button's frame can serve as a window position because the bar sits at the window's
    // origin.
    tap({button.origin.x + 10, button.origin.y + 10});
    EXPECT_EQ(cancels, 1);
    bar->setLeftButton("", nullptr);
    EXPECT_TRUE(bar->leftButton()->isHidden());

    auto text = std::make_shared<TextView>(Rect{{0, 50}, {200, 60}});
    window->addSubview(text);
    // Each replace swaps one letter for a space, which leaves words of 10, 89, 99 and 199 letters
    // for the view to wrap.
    text->setText(std::string(400, 'w').replace(10, 1, " ").replace(100, 1, " ").replace(200, 1, " "));
    text->scrollToEnd();
    EXPECT_GT(text->contentSize().height, 60);
    EXPECT_GT(text->contentOffset().y, 0);
    EXPECT_LE(text->label()->frame().size.width, 200 - 2 * TextView::kInset);
}

}  // namespace
}  // namespace qm
