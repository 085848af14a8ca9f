// Remote notifications on the desktop and headless: what the game asked is kept,
// a registration is answered with the device's token, and a notification arrives
// from a file in the data folder (or from a test).
#include "platform/desktop/LocalPushNotifications.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/FileUtil.h"
#include "platform/headless/ScriptedPushNotifications.h"
#include "support/LogCapture.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

// Collects tokens, errors and notifications in separate lists. The lists belong to the fixture and
// not to the push object, so they outlive it, and results from two objects in one test add up.
class PushNotificationsTest : public test::VirtualTimeTest {
protected:
    void listen(PushNotifications& push) {
        // The handlers are given by position: token, error, notification.
        push.setHandlers({[this](const std::string& t) { tokens.push_back(t); },
                          [this](const std::string& e) { errors.push_back(e); },
                          [this](const Value& p) { received.push_back(p); }});
    }
    std::vector<std::string> tokens, errors;
    std::vector<Value> received;
};

TEST_F(PushNotificationsTest, TheHeadlessStandInKeepsWhatWasAskedAndAnswersLater) {
    ScriptedPushNotifications push;
    listen(push);
    EXPECT_EQ(push.enabledRemoteNotificationTypes(), 0);
    push.registerUserNotificationSettings(7);
    push.registerForRemoteNotifications();
    EXPECT_EQ(push.asked(), (std::vector<std::string>{"settings 7", "register"}));
    // The types given to the settings call come back as the enabled ones.
    EXPECT_EQ(push.enabledRemoteNotificationTypes(), 7);
    EXPECT_TRUE(tokens.empty()) << "the answer comes on the run loop";
    advance(0.1);
    ASSERT_EQ(tokens.size(), 1u);
    EXPECT_EQ(tokens[0].size(), 64u);
    // The registration that follows is answered with this error in place of a token.
    push.answerWithError("no service");
    push.registerForRemoteNotificationTypes(3);
    advance(0.1);
    EXPECT_EQ(errors, std::vector<std::string>{"no service"});
    EXPECT_EQ(push.asked().back(), "register types 3");
    push.deliverNotification(Value::Dictionary{{"aps", Value::Dictionary{{"alert", "hi"}}}});
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0]["aps"]["alert"].asString(), "hi");
    // An answer due after the stand-in has gone is dropped.
    auto gone = std::make_unique<ScriptedPushNotifications>();
    listen(*gone);
    gone->registerForRemoteNotifications();
    gone.reset();
    advance(0.1);
    // The count is still the one from the first registration, so the destroyed object's pending
    // answer called no handler.
    EXPECT_EQ(tokens.size(), 1u);
}

TEST_F(PushNotificationsTest, TheDesktopKeepsItsTokenAndDeliversTheNotificationsFileOnce) {
    test::TempDir folder;
    std::string first;
    {
        // The inner block destroys this object before the second one is made, so the token can
        // carry over only through the folder.
        LocalPushNotifications push(folder.path());
        listen(push);
        push.registerForRemoteNotifications();
        advance(0.1);
        ASSERT_EQ(tokens.size(), 1u);
        first = tokens[0];
        EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos);

        const auto inbox = folder / LocalPushNotifications::kInboxFile;
        struct Case {
            const char* text;
            bool delivered;
        } cases[] = {
            {R"({"_PromotionsLib": {"promotionName": "p"}, "aps": {"alert": "Play again"}})", true},
            {"not json", false},
            {"[1, 2]", false},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.text);
            // The list keeps growing across cases, so each is judged by its own increase: one for
            // the object, none for the others.
            const size_t before = received.size();
            ASSERT_TRUE(atomicWriteFile(inbox, c.text));
            test::LogCapture log(LogLevel::Warning);
            // A little over a second is enough for the waiting file to be noticed, with no call
            // from the test.
            advance(1.1);
            EXPECT_EQ(received.size(), before + (c.delivered ? 1 : 0));
            // A rejected file is removed as well, or it would be read and warned about again.
            EXPECT_FALSE(std::filesystem::exists(inbox)) << "each file is read once";
            EXPECT_EQ(log.lines().empty(), c.delivered);
        }
        EXPECT_EQ(received[0]["aps"]["alert"].asString(), "Play again");
    }
    LocalPushNotifications again(folder.path());
    listen(again);
    again.registerForRemoteNotifications();
    advance(0.1);
    ASSERT_EQ(tokens.size(), 2u);
    // A token made anew for each object would differ here; the same folder must give the same
    // token.
    EXPECT_EQ(tokens[1], first);
}

}  // namespace
}  // namespace qm
