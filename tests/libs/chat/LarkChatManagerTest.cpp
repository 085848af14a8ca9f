/*
 * Checks how LarkChatManager builds addresses and passwords from the app token and Settings, and
 * how it guards the start of a login. The fixture sets a host and a token, and several cases then
 * overwrite them on the same manager, so the tests rely on new values taking effect without a new
 * manager. No chat server takes part: a login here is either refused at once or left unanswered.
 */
#include "libs/chat/LarkChatManager.h"

#include <gtest/gtest.h>

#include "core/Settings.h"
#include "support/LogCapture.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

class LarkChatManagerTest : public test::VirtualTimeTest {
protected:
    void SetUp() override {
        VirtualTimeTest::SetUp();
        Settings::shared().set("chat.host", "chat.example");
        chat.setAppToken("larkrow_vessel");
    }
    LarkChatManager chat;
};

// Expected digests computed outside the game (SHA-1 of salt + prefix + prefix + id@host@host).
TEST_F(LarkChatManagerTest, PasswordsAreFortyHexDigitsOfTokenSaltHostAndId) {
    // Each row after the first changes one input of the first row (salt, letter case of the token,
    // host, id) and expects a different digest, so an input dropped from the hash makes a row
    // fail.
    struct Case {
        const char* token;
        const char* salt;
        const char* host;
        const char* id;
        const char* password;
    } cases[] = {
        {"larkrow_vessel", "Qm3ridian/Lark/7", "chat.example", "123", "fa2f2fbef317954852da257370505df8dc712f5d"},
        {"larkrow_vessel", "Qm3ridian/Lark/8", "chat.example", "123", "83658902928758c85ec4c7f9f0d6e4f136cc913e"},
        {"larkrow_vesseL", "Qm3ridian/Lark/7", "chat.example", "123", "0c1af4ab91e231e172fa84c736914784a00c0713"},
        {"larkrow_vessel", "Qm3ridian/Lark/7", "localhost", "123", "3b1540ca4257f9a3104369c508a6f99d86fe55de"},
        {"larkrow_vessel", "Qm3ridian/Lark/7", "chat.example", "1234567890", "13ee40265a6bd6871d9444e47ec3edaf50bd3980"},
    };
    for (const Case& c : cases) {
        chat.setAppToken(c.token);
        Settings::shared().set("chat.passwordSalt", c.salt);
        Settings::shared().set("chat.host", c.host);
        // formatLogin already yields prefix + id@host, so by the formula above generatePassword
        // has to add the prefix and the host once more itself.
        EXPECT_EQ(chat.generatePassword(chat.formatLogin(c.id)), c.password) << c.token << " " << c.salt;
    }
}

TEST_F(LarkChatManagerTest, AddressesCarryThePrefixAndTheHost) {
    EXPECT_EQ(chat.loginPrefix(), "larkrow_vessel_");
    EXPECT_EQ(chat.jabberURL(), "chat.example");
    EXPECT_EQ(chat.formatLogin("123"), "larkrow_vessel_123@chat.example");
    EXPECT_EQ(chat.rawIdFromLogin("larkrow_vessel_123@chat.example"), "123");
    // The resource after the slash is cut along with prefix and host, so one player gives the same
    // raw id from any device.
    EXPECT_EQ(chat.rawIdFromLogin("larkrow_vessel_123@chat.example/phone"), "123");
    EXPECT_TRUE(chat.isValidUser("larkrow_vessel_123@chat.example"));
    EXPECT_FALSE(chat.isValidUser("otherapp_tok_123@chat.example"));
}

TEST_F(LarkChatManagerTest, ALoginIsRefusedWithoutTokenNicknameOrHost) {
    // Each row blanks a single value, so the logged text shows which check refused the login.
    struct Case {
        const char* token;
        const char* id;
        const char* nick;
        const char* host;
        const char* logged;
    } cases[] = {
        {"", "123", "Nick", "chat.example", "LarkChat: appToken must be set before connecting!"},
        {"larkrow_vessel", "123", "", "chat.example", "LarkChat: ID, nick and password must be set before connecting!"},
        {"larkrow_vessel", "", "Nick", "chat.example", "LarkChat: ID, nick and password must be set before connecting!"},
        {"larkrow_vessel", "123", "Nick", "", "no chat host is set"},
    };
    for (const Case& c : cases) {
        test::LogCapture log(LogLevel::Warning);
        chat.setAppToken(c.token);
        Settings::shared().set("chat.host", c.host);
        EXPECT_FALSE(chat.connectWithIDAndNickname(c.id, c.nick));
        EXPECT_TRUE(log.contains(c.logged)) << c.logged;
        EXPECT_TRUE(chat.isDisconnected());
        // The outer optional tells whether the handler ran, the inner one holds what it was given.
        // Nothing turns the run loop before the check, so a refusal has to be reported within the
        // call itself.
        std::optional<std::optional<LarkChatError>> answer;
        chat.connectWithIDAndNicknameWithCompletionHandler(c.id, c.nick, [&](auto e) { answer = e; });
        ASSERT_TRUE(answer && answer->has_value());
        EXPECT_EQ(answer->value().code, 0);
    }
}

TEST_F(LarkChatManagerTest, ConnectingTwiceKeepsTheFirstIdUntilDisconnect) {
    Settings::shared().set("chat.port", 1);  // nobody answers: the login stays under way
    EXPECT_TRUE(chat.connectWithIDAndNickname("123", "Nick"));
    EXPECT_FALSE(chat.isConnected());
    // A login under way counts as neither connected nor disconnected, so callers can't treat the
    // two as opposites.
    EXPECT_FALSE(chat.isDisconnected());
    EXPECT_TRUE(chat.connectWithIDAndNickname("123", "Other"));
    EXPECT_EQ(chat.user(), "123");
    chat.disconnect();
    EXPECT_TRUE(chat.isDisconnected());
    EXPECT_EQ(chat.user(), "");
    // Disconnecting clears the user id but keeps the nickname, and it is still the first one: the
    // second call returned true without taking over "Other".
    EXPECT_EQ(chat.nickname(), "Nick");
}

}  // namespace
}  // namespace qm
