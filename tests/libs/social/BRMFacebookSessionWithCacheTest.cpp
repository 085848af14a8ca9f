/*
 * Follows users and friends through the caching session, which sits between callers and the server
 * and keeps rows in a local store. A scripted server gives names that differ from the stored ones,
 * so each result shows where it came from, and the recorded queries show what was asked. Tests
 * move a fake clock to age the rows or pass the limit on friend requests. They call settle before
 * counting, because a refresh can go on after the caller has been answered.
 */
#include "libs/social/BRMFacebookSessionWithCache.h"

#include <gtest/gtest.h>

#include <cmath>
#include <regex>

#include "core/Json.h"
#include "core/RunLoop.h"
#include "core/UserDefaults.h"
#include "libs/social/BRMFacebookUtils.h"
#include "support/SocialTestSupport.h"

namespace qm {
namespace {

using Error = BRMFacebookSession::Error;
using Call = ScriptedSocialNetwork::GraphCall;
using Answer = ScriptedSocialNetwork::GraphAnswer;
// In seconds, the unit in which the clock advances.
constexpr double kDay = 86400;

// The server: the player "100", friends with the game, and anyone looked up by id
// named "Server <id>".
class BRMFacebookSessionWithCacheTest : public test::SocialTest {
protected:
    void SetUp() override {
        SocialTest::SetUp();
        // Reads friends and failFriends at each call, so a test can change what the server knows
        // between two requests.
        network->setGraphResponder([this](const Call& call) -> Answer {
            if (call.path == "me") return {parseJson(R"({"id": "100", "name": "Robin"})"), std::nullopt};
            const std::string q = call.parameters.count("q") ? call.parameters.at("q") : "";
            // This check must come before the id pattern below: a friends query that leaves out
            // known ids also contains "uid in (30,40)" and would otherwise be taken for a look-up
            // of 30 and 40.
            if (q.find("FROM friend") != std::string::npos) {
                if (failFriends) return {std::nullopt, SocialError{"server unavailable", 2}};
                return {friendsAnswer(friends), std::nullopt};
            }
            std::smatch m;
            // Matches look-ups by id and captures the list, so "uid in (8,9)" gives "Server 8" and
            // "Server 9".
            if (std::regex_search(q, m, std::regex(R"(uid in \(([0-9,]+)\))"))) {
                std::vector<std::pair<std::string, std::string>> users;
                for (const std::string& id : ScriptedSocialNetwork::splitIds(m[1].str()))
                    users.push_back({id, "Server " + id});
                return {friendsAnswer(users), std::nullopt};
            }
            return {std::nullopt, SocialError{"unsupported request", 100}};
        });
    }
    BRMFacebookSessionWithCache& session() { return BRMFacebookSessionWithCache::instance(); }
    BRMFacebookCache& store() { return BRMFacebookCache::instance(); }
    // Logs in and learns the current user from the server.
    void logInAsRobin() {
        logIn();
        bool answered = false;
        session().requestCurrentUserNameAndIdWithCompletionHandler([&](const auto& id, const auto&, const Error& e) {
            EXPECT_FALSE(e);
            EXPECT_EQ(id, "100");
            answered = true;
        });
        ASSERT_TRUE(waitFor([&] { return answered; }));
        // The answer may arrive before the session has finished its own bookkeeping, so things
        // settle before the logged id is checked and before tests count queries.
        settle();
        ASSERT_EQ(session().loggedUserId(), "100");
    }
    struct Result {
        bool answered = false;
        // No value means the handler got no list, which differs from an empty list.
        std::optional<std::vector<std::string>> ids;
        std::vector<std::string> names;
        Error error;
    };
    // Returns at once with a result that may still be unanswered; the caller waits on answered.
    // The handler shares ownership, so the result stays valid however late the answer comes.
    std::shared_ptr<Result> friendsWithApp() {
        auto result = std::make_shared<Result>();
        session().requestOrderedUserFriendsThatHaveTheAppWithCompletionHandler(
            [result](const std::optional<BRMFacebookUsers>& users, const Error& e) { keep(*result, users, e); });
        return result;
    }
    std::shared_ptr<Result> lookUp(const std::vector<std::string>& ids) {
        auto result = std::make_shared<Result>();
        session().requestFBUserInformationByIdWithCompletionHandler(
            ids, [result](const std::optional<BRMFacebookUsers>& users, const Error& e) { keep(*result, users, e); });
        return result;
    }
    // Names are appended, so a handler called twice would leave duplicates for a comparison to
    // catch.
    static void keep(Result& result, const std::optional<BRMFacebookUsers>& users, const Error& e) {
        result.answered = true;
        result.error = e;
        if (users) {
            result.ids = idsOf(*users);
            for (const auto& u : *users) result.names.push_back(u->name());
        }
    }
    size_t friendQueries() const {
        size_t n = 0;
        // Each comparison adds 0 or 1, which counts the friends queries and leaves look-ups by id
        // out.
        for (const std::string& q : queries()) n += q.find("FROM friend") != std::string::npos;
        return n;
    }

    std::vector<std::pair<std::string, std::string>> friends{{"30", "Ada"}, {"40", "Zoe"}};
    bool failFriends = false;
};

// Rows are written on days 0, 4 and 6 and read on day 8, making them 8, 4 and 2 days old. The
// newest is used as it is, the middle one is used and then refreshed, and the oldest is fetched
// again before answering, as is user 9, who has no row.
TEST_F(BRMFacebookSessionWithCacheTest, UsersTwoFourAndEightDaysOldAndOneNeverStored) {
    logInAsRobin();
    store().insertUserInDatabaseByIdName("8", "Stored 8");
    clock->advance(4 * kDay);
    store().insertUserInDatabaseByIdName("4", "Stored 4");
    clock->advance(2 * kDay);
    store().insertUserInDatabaseByIdName("2", "Stored 2");
    clock->advance(2 * kDay);
    const size_t before = queries().size();

    // The last entry is not a user id; it is dropped without failing the rest.
    auto result = lookUp({"2", "4", "8", "9", "not-an-id"});
    ASSERT_TRUE(waitFor([&] { return result->answered; }));
    settle();
    EXPECT_FALSE(result->error);
    EXPECT_EQ(*result->ids, (std::vector<std::string>{"2", "4", "8", "9"}));
    // User 4 still shows the stored name because the caller is not kept waiting for the refresh;
    // the new name appears only in the store, checked below.
    EXPECT_EQ(result->names, (std::vector<std::string>{"Stored 2", "Stored 4", "Server 8", "Server 9"}));
    // One look-up for the expired and the missing, one refresh for the stale.
    const std::vector<std::string> all = queries();
    // Skips the queries made earlier, so just those caused by this look-up are compared, in order.
    const std::vector<std::string> asked(all.begin() + long(before), all.end());
    EXPECT_EQ(asked, (std::vector<std::string>{BRMFacebookSession::userInformationQuery({"8", "9"}),
                                               BRMFacebookSession::userInformationQuery({"4"})}));
    EXPECT_EQ(store().getUserInDatabaseById("4")->name(), "Server 4");
    // The store keeps whole seconds, so the clock's fraction is cut off before comparing.
    EXPECT_EQ(store().getUserInDatabaseById("4")->updatedAt(), std::floor(clock->now()));
    EXPECT_EQ(store().getUserInDatabaseById("8")->name(), "Server 8");

    // The fresh one alone needs no server.
    auto again = lookUp({"2"});
    ASSERT_TRUE(waitFor([&] { return again->answered; }));
    settle();
    EXPECT_EQ(again->names, std::vector<std::string>{"Stored 2"});
    // The two extra queries are those of the first look-up; this one added none.
    EXPECT_EQ(queries().size(), before + 2);
}

TEST_F(BRMFacebookSessionWithCacheTest, TheFirstFriendsRequestWaitsForTheServerAndLaterOnesAreThrottled) {
    logInAsRobin();
    auto first = friendsWithApp();
    ASSERT_TRUE(waitFor([&] { return first->answered; }));
    EXPECT_EQ(*first->ids, (std::vector<std::string>{"30", "40"}));
    settle();
    EXPECT_EQ(friendQueries(), 1u);
    // The time is set once the server has answered, and the limit on later requests is measured
    // from it.
    EXPECT_GT(session().timeWhenCachedLastFriendInformationWithApp(), 0);
    EXPECT_EQ(store().getFriendsIdListFromUserByIdIsAppUser("100", true).size(), 2u);

    clock->advance(10);
    // The server gains a friend, but only 10 seconds have passed, so the next request must not see
    // her.
    friends = {{"30", "Ada"}, {"40", "Zoe"}, {"50", "Bea"}};
    auto second = friendsWithApp();
    ASSERT_TRUE(waitFor([&] { return second->answered; }));
    settle();
    EXPECT_EQ(*second->ids, (std::vector<std::string>{"30", "40"}));  // from the store
    EXPECT_EQ(friendQueries(), 1u);

    // Past 15 s: answered from the store, and the server is asked for what is not fresh.
    clock->advance(6);
    auto third = friendsWithApp();
    ASSERT_TRUE(waitFor([&] { return third->answered; }));
    settle();
    // The new friend is missing from this answer as well: the store replies first, and the
    // server's reply only updates it for later.
    EXPECT_EQ(*third->ids, (std::vector<std::string>{"30", "40"}));
    ASSERT_EQ(friendQueries(), 2u);
    // Friends whose rows are still fresh are left out of the query, so the server need not send
    // them again.
    EXPECT_NE(queries().back().find("AND NOT (uid in (30,40))"), std::string::npos);
    auto stored = store().getOrderedFriendsListByUserIdWithApp("100", true);
    EXPECT_EQ(stored->size(), 3u);
    EXPECT_EQ((*stored)[0]->name(), "Ada");
    // The list is ordered by name, so Bea with id 50 comes before Zoe with id 40.
    EXPECT_EQ((*stored)[1]->name(), "Bea");
}

TEST_F(BRMFacebookSessionWithCacheTest, AServerErrorWithAnEmptyStoreLeavesTheTimeAtZero) {
    logInAsRobin();
    failFriends = true;
    auto first = friendsWithApp();
    ASSERT_TRUE(waitFor([&] { return first->answered; }));
    settle();
    // With nothing stored to fall back on, the server's error is passed to the caller and there is
    // no list.
    EXPECT_FALSE(first->ids);
    ASSERT_TRUE(first->error);
    EXPECT_EQ(first->error->domain, "server unavailable");
    EXPECT_EQ(session().timeWhenCachedLastFriendInformationWithApp(), 0);

    failFriends = false;
    // One second is far below the 15-second limit. The second request still reaches the server
    // because the time stayed at zero, so a failure does not hold back the next try.
    clock->advance(1);
    auto second = friendsWithApp();
    ASSERT_TRUE(waitFor([&] { return second->answered; }));
    EXPECT_EQ(*second->ids, (std::vector<std::string>{"30", "40"}));
    EXPECT_EQ(friendQueries(), 2u);
}

TEST_F(BRMFacebookSessionWithCacheTest, WithoutALoggedUserFriendsFailAtOnceAndLogoutKeepsTheRows) {
    auto early = friendsWithApp();
    EXPECT_TRUE(early->answered);  // within the call
    ASSERT_TRUE(early->error);
    EXPECT_EQ(early->error->domain, "User not logged");

    logInAsRobin();
    EXPECT_EQ(UserDefaults::standard().stringForKey("FBUserLoggedId"), "100");
    // The current user now comes from the store.
    const size_t asked = network->graphCalls().size();
    bool answered = false;
    session().requestCurrentUserNameAndIdWithCompletionHandler([&](const auto& id, const auto& name, const Error& e) {
        EXPECT_FALSE(e);
        EXPECT_EQ(id, "100");
        EXPECT_EQ(name, "Robin");
        answered = true;
    });
    ASSERT_TRUE(waitFor([&] { return answered; }));
    EXPECT_EQ(network->graphCalls().size(), asked);

    session().closeSession();
    EXPECT_EQ(session().loggedUserId(), "");
    EXPECT_FALSE(UserDefaults::standard().hasKey("FBUserLoggedId"));
    // Logging out forgets who is logged in but keeps the user's row, which is still there for a
    // later login.
    EXPECT_TRUE(store().getUserInDatabaseById("100"));
    auto cached = std::make_shared<Result>();
    session().requestCachedOrderedUserFriendsWithCompletionHandler(
        true, [cached](const std::optional<BRMFacebookUsers>& users, const Error& e) { keep(*cached, users, e); });
    // Even a request answered purely from the store needs a logged user, since friends are looked
    // up by that user's id. The error comes within the call, so there is no wait.
    ASSERT_TRUE(cached->error);
    EXPECT_EQ(cached->error->domain, "User not logged");
}

}  // namespace
}  // namespace qm
