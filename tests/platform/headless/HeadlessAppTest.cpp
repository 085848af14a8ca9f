/*
 * Checks that HeadlessApp passes events to its listeners, respects a removal made in the middle of
 * a delivery, and ends its pump after a quit request.
 */
#include "platform/headless/HeadlessApp.h"

#include <gtest/gtest.h>

#include <vector>

namespace qm {
namespace {

TEST(HeadlessApp, ListenerRemovedDuringDeliveryIsNotCalled) {
    HeadlessApp app;
    std::vector<std::string> calls;
    // Captured by reference, because the id it will hold is known only after the first listener
    // has been added.
    int second = 0;
    app.addListener([&](AppEvent e, const std::string&) {
        calls.push_back(std::string("first ") + appEventName(e));
        app.removeListener(second);
    });
    second = app.addListener([&](AppEvent, const std::string&) { calls.push_back("second"); });
    app.send(AppEvent::OpenUrl, "qm://x");
    EXPECT_EQ(calls, (std::vector<std::string>{"first OpenUrl"}));
}

TEST(HeadlessApp, PassesTheUrlAndStopsPumpingAfterQuit) {
    HeadlessApp app;
    std::string url;
    app.addListener([&](AppEvent, const std::string& u) { url = u; });
    app.send(AppEvent::OpenUrl, "qm://mission/3");
    EXPECT_EQ(url, "qm://mission/3");
    EXPECT_TRUE(app.pumpEvents());
    app.requestQuit();
    EXPECT_FALSE(app.pumpEvents());
}

}  // namespace
}  // namespace qm
