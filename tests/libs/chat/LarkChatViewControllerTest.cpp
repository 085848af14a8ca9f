/*
 * Checks how the chat screen is presented and cancelled, with a bare parent controller and a
 * delegate that counts cancels. One screen is shown through its own modal helper, which takes a
 * completion handler; the other is presented directly by the parent. The same listener serves
 * both, so its count runs on from the first screen to the second.
 */
#include "libs/chat/LarkChatViewController.h"

#include <gtest/gtest.h>

#include "support/ScreenTest.h"
#include "ui/NavigationBar.h"
#include "ui/View.h"
#include "ui/Window.h"

namespace qm {
namespace {

class Parent : public ViewController {
public:
    void loadView() override { setView(std::make_shared<View>(Rect{{0, 0}, {568, 320}})); }
};

struct CancelListener : LarkChatViewControllerDelegate {
    int cancels = 0;
    void larkChatViewControllerCancelWasPressed(LarkChatViewController&) override { ++cancels; }
};

using LarkChatViewControllerTest = test::ScreenTest;

TEST_F(LarkChatViewControllerTest, APresentedScreenCancelsDismissesAndTellsItsHandlerOnce) {
    auto parent = std::make_shared<Parent>();
    show(parent);
    auto screen = std::make_shared<LarkChatViewController>();
    screen->setTitle("Chat");
    CancelListener listener;
    screen->setDelegate(&listener);
    // A list, not a flag, so that a second call of the handler would show up as an extra element.
    std::vector<bool> answers;
    screen->presentModallyFromViewControllerAnimatedHandler(*parent, false, [&](LarkChatViewController& s, bool done) {
        EXPECT_EQ(&s, screen.get());
        answers.push_back(done);
    });
    advanceTime(0.5);
    EXPECT_TRUE(screen->autoDismiss());
    EXPECT_EQ(textOf("navigationTitle"), "Chat");
    ASSERT_NE(screen->canvasView(), nullptr);
    EXPECT_EQ(screen->view()->subviews().front(), screen->canvasView());  // behind everything
    screen->setTitle("Renamed");
    EXPECT_EQ(screen->navigationBar()->title(), "Renamed");

    // One tap has three effects: the delegate hears of it, the handler gets false, and the parent
    // loses its presented screen.
    ASSERT_TRUE(tapView("navigationLeftButton"));
    advanceTime(0.5);
    EXPECT_EQ(listener.cancels, 1);
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_EQ(parent->presentedViewController(), nullptr);
    EXPECT_FALSE(screen->handler());  // forgotten once the screen has gone

    // Not presented by the helper: cancel tells the delegate and stays.
    auto plain = std::make_shared<LarkChatViewController>();
    plain->setDelegate(&listener);
    parent->presentViewController(plain, false);
    advanceTime(0.5);
    EXPECT_FALSE(plain->autoDismiss());
    plain->cancelButtonPressed();
    // The total is 2 because the first screen's cancel is still counted; this press adds one.
    EXPECT_EQ(listener.cancels, 2);
    EXPECT_EQ(parent->presentedViewController(), plain.get());
}

}  // namespace
}  // namespace qm
