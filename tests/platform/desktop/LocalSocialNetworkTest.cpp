/*
 * Runs the local social network against a profile file that each test writes or damages first.
 * Opening a session reads the profile and, depending on the policy, approves, declines or asks;
 * after that, graph requests and friend queries are answered from the profile, and dialogs go to a
 * presenter. Answers arrive through the run loop, so the helpers start a request, advance the
 * clock by zero and then look at the result. The secure store belongs to the fixture, which lets a
 * login token pass from one network object to the next.
 */
#include "platform/desktop/LocalSocialNetwork.h"

#include <gtest/gtest.h>

#include "core/FileUtil.h"
#include "core/Json.h"
#include "core/Paths.h"
#include "core/RunLoop.h"
#include "core/Settings.h"
#include "platform/headless/MemorySecureStore.h"
#include "support/LogCapture.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

// Three friends are usable: 30, 20 and 10, where a numeric id is as good as a string. The other
// three are dropped, for an id that isn't decimal, a missing id and a missing name. The file order
// differs from the name order, so the tests can tell whether a query sorted its rows.
constexpr const char* kProfile = R"({
    "id": "100004815162342", "name": "Robin Vale",
    "friends": [
        {"id": "30", "name": "Zoe", "installed": true, "frictionless": true},
        {"id": 20, "name": "Ada", "installed": true},
        {"id": "10", "name": "Bo", "installed": false},
        {"id": "fb-7", "name": "Not decimal"},
        {"name": "No id"},
        {"id": "40"}
    ],
    "requests": [{"id": "500_100004815162342", "from": "20", "message": "Duel me", "data": "x"}]
})";

class LocalSocialNetworkTest : public test::VirtualTimeTest {
protected:
    void SetUp() override {
        VirtualTimeTest::SetUp();
        file = Paths::shared().applicationSupport() / "profile.json";
        std::filesystem::create_directories(file.parent_path());
        ASSERT_TRUE(atomicWriteFile(file, kProfile));
    }
    // Each call builds a new network over the same file and store, which is how a test imitates
    // the next run of the game.
    std::shared_ptr<LocalSocialNetwork> make(LocalSocialNetwork::Policy policy = LocalSocialNetwork::Policy::Approve) {
        return std::make_shared<LocalSocialNetwork>(file, policy, store, "000000000000000", "http://127.0.0.1:9");
    }
    // Opens with the login interface; the states it went through.
    std::vector<int> open(LocalSocialNetwork& network, std::optional<SocialError>* error = nullptr) {
        std::vector<int> states;
        network.openActiveSession({}, true, [&](int state, const std::optional<SocialError>& e) {
            states.push_back(state);
            if (error) *error = e;
        });
        // Advancing by zero runs what is already due without letting time pass, so a prompt or a
        // longer wait would leave the list empty.
        advance(0);
        return states;
    }
    Value graph(LocalSocialNetwork& network, const std::string& method, const std::string& path,
                SocialNetwork::GraphParameters parameters, std::optional<SocialError>* error = nullptr) {
        Value answer;
        bool done = false;
        network.startGraphRequest(method, path, parameters, [&](const std::optional<Value>& r, const auto& e) {
            // A failed request gives no result, and the caller then gets a null value.
            answer = r.value_or(Value());
            // This is written on success too, so an error left by an earlier request is cleared
            // when the same variable is passed again.
            if (error) *error = e;
            done = true;
        });
        // The answer must never come from inside the call itself, so callers can finish their own
        // setup first.
        EXPECT_FALSE(done);
        advance(0);
        EXPECT_TRUE(done);
        return answer;
    }
    static std::vector<std::string> uids(const Value& answer) {
        std::vector<std::string> ids;
        // The row order is kept, because the queries are also tested for their sorting.
        for (const Value& u : answer["data"].asArray()) ids.push_back(std::to_string(u["uid"].asInt()));
        return ids;
    }
    std::filesystem::path file;
    std::shared_ptr<MemorySecureStore> store = std::make_shared<MemorySecureStore>();
};

TEST_F(LocalSocialNetworkTest, LoggedOutUntilALoginAndTheProfileAnswersTheGamesQueries) {
    test::LogCapture warnings(LogLevel::Warning);
    auto network = make();
    EXPECT_FALSE(network->isOpen());
    EXPECT_EQ(open(*network), std::vector<int>{SocialSessionOpen});
    EXPECT_TRUE(warnings.contains("3 friends"));
    ASSERT_TRUE(network->profile());
    EXPECT_EQ(network->profile()->friends.size(), 3u);

    const Value me = graph(*network, "GET", "me", {});
    EXPECT_EQ(me["id"].asString(), "100004815162342");
    EXPECT_EQ(me["name"].asString(), "Robin Vale");

    // The trailing space lets the cases append their own clauses directly.
    const std::string friends = "SELECT uid, name FROM user WHERE uid in(SELECT uid2 FROM friend WHERE uid1 = me()) ";
    struct Case {
        std::string query;
        std::vector<std::string> ids;
    } cases[] = {
        {friends + " ORDER BY name", {"20", "10", "30"}},
        {friends + "AND is_app_user = 1  ORDER BY name", {"20", "30"}},
        {friends + "AND is_app_user = 1 AND NOT (uid in (20)) ORDER BY name", {"30"}},
        {friends + "AND is_app_user = 0  ORDER BY name", {"10"}},
        {"SELECT uid FROM user WHERE uid IN (SELECT uid2 FROM friend WHERE uid1=me()) AND is_app_user=1", {"30", "20"}},
        {"SELECT uid, name FROM user WHERE uid in (10,100004815162342,99)", {"10", "100004815162342"}},
    };
    for (const Case& c : cases) EXPECT_EQ(uids(graph(*network, "GET", "/fql", {{"q", c.query}})), c.ids) << c.query;
    EXPECT_EQ(graph(*network, "GET", "fql", {{"q", cases[4].query}})["data"].at(0).size(), 1u);  // uid only

    std::optional<SocialError> error;
    // A condition outside the supported forms fails the whole query, so it can't return rows that
    // were filtered wrongly.
    graph(*network, "GET", "/fql", {{"q", friends + "AND NOT (uid in (1) OR (1=1)) ORDER BY name"}}, &error);
    EXPECT_TRUE(error);
    graph(*network, "GET", "/fql", {{"q", "SELECT * FROM permissions"}}, &error);
    ASSERT_TRUE(error);
    EXPECT_NE(error->domain.find("unsupported request"), std::string::npos);

    // Slashes at either end and a query string in the path are accepted. The picture address is
    // put together from the base address given to the constructor and the friend's id.
    const Value ada = graph(*network, "GET", "/20/?fields=id,name,picture", {});
    EXPECT_EQ(ada["name"].asString(), "Ada");
    EXPECT_EQ(ada["picture"]["data"]["url"].asString(), "http://127.0.0.1:9/20/picture?type=square");

    const Value requests = graph(*network, "GET", "me/apprequests", {{"limit", "100000"}});
    ASSERT_EQ(requests["data"].size(), 1u);
    // The profile stores just the sender's id, 20; the name is filled in from the friends list.
    EXPECT_EQ(requests["data"].at(0)["from"]["name"].asString(), "Ada");
    graph(*network, "DELETE", "500_100004815162342", {}, &error);
    // The variable still held the error of the unsupported query, so this also shows that the
    // deletion reported success.
    EXPECT_FALSE(error);
    EXPECT_EQ(graph(*network, "GET", "me/apprequests", {})["data"].size(), 0u);

    graph(*network, "POST", "me/feed", {}, &error);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->domain, "unsupported request: POST me/feed");
}

TEST_F(LocalSocialNetworkTest, AMissingOrDamagedProfileKeepsTheSessionClosedWithAnError) {
    for (const char* text : {"", "{not json", R"({"name": "No id"})", R"({"id": "abc", "name": "x"})", R"([1, 2])"}) {
        SCOPED_TRACE(text);
        // The empty text stands for no file at all, so the profile written by SetUp is removed.
        if (*text) ASSERT_TRUE(atomicWriteFile(file, text));
        else std::filesystem::remove(file);
        test::LogCapture errors;
        auto network = make();
        std::optional<SocialError> error;
        EXPECT_EQ(open(*network, &error), std::vector<int>{SocialSessionClosedLoginFailed});
        EXPECT_TRUE(error);
        EXPECT_FALSE(network->isOpen());
        EXPECT_FALSE(errors.lines().empty());
        // A failed login must leave no token behind, or the next run would start as if it had been
        // logged in.
        EXPECT_FALSE(store->get(SocialTokenStorage::kService, "000000000000000"));
    }
}

TEST_F(LocalSocialNetworkTest, ThePolicyOrThePlayerDecidesTheLogin) {
    auto declined = make(LocalSocialNetwork::Policy::Decline);
    EXPECT_EQ(open(*declined), std::vector<int>{SocialSessionClosedLoginFailed});

    auto asked = make(LocalSocialNetwork::Policy::Ask);
    std::function<void(bool)> answer;
    std::string account;
    // The prompt only keeps the reply function, so the login stays undecided until the test calls
    // it.
    asked->setLoginPrompt([&](const std::string& name, std::function<void(bool)> a) { account = name, answer = a; });
    std::vector<int> states;
    asked->openActiveSession({}, true, [&](int state, const auto&) { states.push_back(state); });
    advance(30);
    EXPECT_EQ(account, "Robin Vale");
    EXPECT_TRUE(states.empty());  // waits for the player
    ASSERT_TRUE(answer);
    // The approval takes effect on the run loop, hence the advance before the states are checked.
    answer(true);
    advance(0);
    EXPECT_EQ(states, std::vector<int>{SocialSessionOpen});

    // The next run takes the stored token up without asking.
    auto next = make(LocalSocialNetwork::Policy::Decline);
    EXPECT_EQ(next->state(), SocialSessionCreatedTokenLoaded);
    EXPECT_EQ(open(*next), std::vector<int>{SocialSessionOpen});
    next->closeActiveSession(true);
    // Closing with true also removed the token, so a new network starts from the plain created
    // state.
    EXPECT_EQ(make()->state(), SocialSessionCreated);
}

TEST_F(LocalSocialNetworkTest, DialogsGoToThePresenterUnlessEveryRecipientIsFrictionless) {
    auto network = make();
    open(*network);
    auto frictionless = std::make_shared<SocialFrictionlessCache>();
    network->prefetchFrictionlessRecipients(frictionless);
    // The cache is filled through the run loop and is empty until this runs; the first dialog
    // below depends on it.
    advance(0);
    EXPECT_TRUE(frictionless->isFrictionlessRecipient("30"));

    std::vector<std::vector<std::string>> shown;
    network->setDialogPresenter([&](const SocialDialog&, const std::vector<std::string>& names, auto answer) {
        shown.push_back(names);
        // The number of names picks the outcome, so the invite to two people is cancelled and the
        // feed post to one is sent.
        answer(names.size() == 1);  // sends to one, cancels for many
    });
    std::vector<std::string> urls;
    auto keep = [&](SocialDialogResult result, const std::string& url, const auto& error) {
        EXPECT_EQ(result, SocialDialogResult::Completed);
        EXPECT_FALSE(error);
        urls.push_back(url);
    };
    // Friend 30 is marked frictionless in the profile, so this request completes without calling
    // the presenter.
    SocialDialog direct{SocialDialog::Kind::Requests, "Hi", "", {{"to", "30"}, {"message", "Hi"}}, frictionless};
    network->presentDialog(direct, keep);
    // Neither 10 nor 20 is frictionless, so the presenter gets their names in the order of the
    // ids, Bo and then Ada.
    SocialDialog invite{SocialDialog::Kind::Requests, "Join", "", {{"suggestions", "10,20"}}, frictionless};
    network->presentDialog(invite, keep);
    SocialDialog feed{SocialDialog::Kind::Feed, "", "", {{"name", "Post"}, {"to", "10"}}, nullptr};
    network->presentDialog(feed, keep);
    advance(0);
    EXPECT_EQ(shown, (std::vector<std::vector<std::string>>{{"Bo", "Ada"}, {"Bo"}}));
    ASSERT_EQ(urls.size(), 3u);
    EXPECT_EQ(urls[0].find("qmsocial://dialog/success?request="), 0u);
    // The recipient list is sent as to[0]=30 with its brackets percent-encoded.
    EXPECT_NE(urls[0].find("&to%5B0%5D=30"), std::string::npos);
    // A cancelled dialog also reports Completed without an error, so a caller has to look at the
    // address to tell it from a sent one.
    EXPECT_EQ(urls[1], "qmsocial://dialog/success");  // cancelled: no query
    EXPECT_NE(urls[2].find("?post_id=10_"), std::string::npos);
}

}  // namespace
}  // namespace qm
