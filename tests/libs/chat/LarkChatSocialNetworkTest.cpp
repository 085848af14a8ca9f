/*
 * Drives the shared LarkChatSocialNetwork against a scripted Graph network, before and after a
 * login. The fixture installs the canned answers, and its two helpers turn callbacks into results:
 * friends() hands back a record that fills in later, while graph() waits for its answer. Both go
 * through shared(), which SetUp first resets with setShared(nullptr). A separate test pins down
 * which strings isDecimalId accepts.
 */
#include "libs/chat/LarkChatSocialNetwork.h"

#include <gtest/gtest.h>

#include "core/Json.h"
#include "libs/social/BRMFacebookSessionWithCache.h"
#include "support/SocialTestSupport.h"

namespace qm {
namespace {

using Call = ScriptedSocialNetwork::GraphCall;
using Answer = ScriptedSocialNetwork::GraphAnswer;

// The chat screens' social network by default: the game's cache-first session.
class LarkChatSocialNetworkTest : public test::SocialTest {
protected:
    void SetUp() override {
        SocialTest::SetUp();
        LarkChatSocialNetwork::setShared(nullptr);
        // The branches are tried in order: the user's own profile, a query containing "FROM
        // friend", then one exact path for 1001. All other requests fall through to the error with
        // code 100, which is where /1001/friends lands.
        network->setGraphResponder([](const Call& call) -> Answer {
            if (call.path == "me") return {parseJson(R"({"id": "100", "name": "Robin"})"), std::nullopt};
            if (call.parameters.count("q") && call.parameters.at("q").find("FROM friend") != std::string::npos)
                return {friendsAnswer({{"200", "Bea"}, {"300", "Zed"}}), std::nullopt};
            if (call.path == "/1001/?fields=id,name,picture")
                return {parseJson(R"({"id": "1001", "name": "Rita"})"), std::nullopt};
            return {std::nullopt, SocialError{"unsupported request", 100}};
        });
    }
    struct Friends {
        bool answered = false;
        std::vector<std::string> names;
        std::optional<std::string> error;
    };
    // The callback holds its own reference to the record, so the record stays alive however late
    // the answer comes. The caller has to wait for answered before reading names or error.
    std::shared_ptr<Friends> friends() {
        auto out = std::make_shared<Friends>();
        LarkChatSocialNetwork::shared().requestOrderedUserFriendsThatHaveTheApp([out](const auto& list, const auto& e) {
            out->answered = true;
            for (const auto& f : list) out->names.push_back(f.id + " " + f.name);
            out->error = e;
        });
        return out;
    }
    std::pair<Value, std::optional<std::string>> graph(const std::string& path) {
        std::optional<std::pair<Value, std::optional<std::string>>> out;
        LarkChatSocialNetwork::shared().graphRequest(path, [&](const Value& v, const auto& e) { out.emplace(v, e); });
        // The callback captures out by reference, so the answer has to arrive before this returns.
        // On a timeout the expectation fails and the caller gets an empty pair.
        EXPECT_TRUE(waitFor([&] { return out.has_value(); }));
        return out.value_or(std::pair<Value, std::optional<std::string>>{});
    }
};

TEST_F(LarkChatSocialNetworkTest, TheGameSessionAnswersFriendsAndGraphLookUpsOnceLoggedIn) {
    auto loggedOut = friends();
    ASSERT_TRUE(waitFor([&] { return loggedOut->answered; }));
    EXPECT_TRUE(loggedOut->error);
    EXPECT_EQ(graph("/me?fields=id,name,picture").second, std::string(BRMFacebookSession::kSessionNotOpened));

    logIn();
    bool known = false;
    BRMFacebookSessionWithCache::instance().requestCurrentUserNameAndIdWithCompletionHandler(
        [&](const auto&, const auto&, const auto&) { known = true; });
    // The friends are requested only after the session has answered with the current user's name
    // and id.
    ASSERT_TRUE(waitFor([&] { return known; }));
    settle();
    auto loggedIn = friends();
    ASSERT_TRUE(waitFor([&] { return loggedIn->answered; }));
    EXPECT_FALSE(loggedIn->error);
    EXPECT_EQ(loggedIn->names, (std::vector<std::string>{"200 Bea", "300 Zed"}));
    auto [rita, error] = graph("/1001/?fields=id,name,picture");
    EXPECT_FALSE(error);
    EXPECT_EQ(rita["name"].asString(), "Rita");
    EXPECT_TRUE(graph("/1001/friends").second.has_value());
    settle();
}

TEST(LarkChatSocialIdsTest, OnlyDecimalIdsAreSocialNetworkIds) {
    // Twenty digits pass and twenty-one fail. 12345678901234567890 is above the signed 64-bit
    // maximum, so an accepted id need not fit an int64_t.
    for (const char* id : {"1", "1001", "12345678901234567890"}) EXPECT_TRUE(LarkChatSocialNetwork::isDecimalId(id)) << id;
    for (const char* id : {"", "123456789012345678901", "12a", "1/../me", "-1", " 1", "G:1"})
        EXPECT_FALSE(LarkChatSocialNetwork::isDecimalId(id)) << id;
}

}  // namespace
}  // namespace qm
