/*
 * Checks the session at three levels. The query texts, id rules and answer parsing are tested as
 * plain functions, without a session. Opening, refusing and graph requests run against the
 * scripted network, with attention to whether an answer comes within the call or in a later turn,
 * and on which thread. The token tests swap in the desktop network over real files and imitate a
 * restart by rebuilding the session, the network and the defaults, so that what survives must have
 * come from disk.
 */
#include "libs/social/BRMFacebookSession.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "core/FileUtil.h"
#include "core/Json.h"
#include "core/Paths.h"
#include "core/RunLoop.h"
#include "core/UserDefaults.h"
#include "libs/social/BRMFacebookSessionWithCache.h"
#include "libs/social/BRMFacebookUtils.h"
#include "libs/social/BRMOperationQueue.h"
#include "platform/Platform.h"
#include "platform/desktop/FileSecureStore.h"
#include "platform/desktop/LocalSocialNetwork.h"
#include "support/SocialTestSupport.h"

namespace qm {
namespace {

using Error = BRMFacebookSession::Error;
using Call = ScriptedSocialNetwork::GraphCall;
using Answer = ScriptedSocialNetwork::GraphAnswer;

class BRMFacebookSessionTest : public test::SocialTest {
protected:
    // These tests use the plain session's instance. The token tests further down go through the
    // caching one instead.
    BRMFacebookSession& session() { return BRMFacebookSession::instance(); }
    // Waits for an answer that says open; an answer of false leaves the flag unset, so the wait
    // runs out and the assertion fails. Callers that need an open session should stop there rather
    // than read later failures.
    void openPlainSession() {
        bool open = false;
        session().openSessionWithAllowLoginUIWithReadPermissionsCompletionHandler(
            true, {}, [&open](bool isOpen, const Error&) { open = isOpen; });
        ASSERT_TRUE(waitFor([&] { return open; }));
    }
};

// The base text ends in a space, then come the optional app filter, the optional exclusion and the
// ordering. With no usable id to leave out, the exclusion vanishes but its surrounding spaces
// stay, hence the double space before ORDER BY. Asking for all friends drops the app filter
// whatever haveTheApp says. Ids that are not decimal are skipped one by one, so {"10", "1) OR
// (1=1", "", "abc"} leaves just 10 in the list.
TEST(BRMFacebookQueryTest, FriendQueryTextsLeaveOutOnlyDecimalIds) {
    const std::string friends = "SELECT uid, name FROM user WHERE uid in(SELECT uid2 FROM friend WHERE uid1 = me()) ";
    struct Case {
        bool haveTheApp, allFriends;
        std::vector<std::string> leaveOut;
        std::string query;
    } cases[] = {
        {true, false, {"10", "20"}, friends + "AND is_app_user = 1 AND NOT (uid in (10,20)) ORDER BY name"},
        {true, true, {"10", "20"}, friends + "AND NOT (uid in (10,20)) ORDER BY name"},
        {false, false, {}, friends + "AND is_app_user = 0  ORDER BY name"},
        {false, true, {}, friends + " ORDER BY name"},
        {true, false, {"10", "1) OR (1=1", "", "abc"}, friends + "AND is_app_user = 1 AND NOT (uid in (10)) ORDER BY name"},
        {true, false, {"me()"}, friends + "AND is_app_user = 1  ORDER BY name"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BRMFacebookSession::friendsQuery(c.haveTheApp, c.allFriends, c.leaveOut), c.query);
    EXPECT_EQ(BRMFacebookSession::userInformationQuery({"1", "22"}), "SELECT uid, name FROM user WHERE uid in (1,22)");
}

// A user id is 1 to 20 ASCII digits: the 20-digit case passes and the 21-digit one does not. A
// request id may be longer, and may also be two groups of digits joined by an underscore, but
// neither group may be empty, so "_12" and "12_" fail. Signs, blanks, exponents and digits outside
// ASCII are refused for both.
TEST(BRMFacebookQueryTest, AcceptedAndRefusedIds) {
    struct Case {
        std::string id;
        bool user, request;
    } cases[] = {
        {"1", true, true},
        {"100004815162342", true, true},
        {"12345678901234567890", true, true},
        {"123456789012345678901", false, true},
        {"300000000000001_100004815162342", false, true},
        {"", false, false},
        {"-5", false, false},
        {"10 ", false, false},
        {"1e5", false, false},
        {"_12", false, false},
        {"12_", false, false},
        {"12/../me", false, false},
        {"10,20", false, false},
        {"\xef\xbc\x91\xef\xbc\x92", false, false},  // full-width digits
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BRMFacebookUtils::isValidUserId(c.id), c.user) << c.id;
        EXPECT_EQ(BRMFacebookUtils::isValidRequestId(c.id), c.request) << c.id;
    }
}

TEST(BRMFacebookQueryTest, FriendsAnswersOfEveryShape) {
    // The parsed JSON is dereferenced unchecked, so each literal passed here must be valid JSON;
    // the shape inside it is what varies.
    auto parse = [](const char* json) { return BRMFacebookUtils::deserializeFacebookFriendsData(*parseJson(json)); };
    auto users = parse(R"({"data": [{"uid": 100002718281828, "name": "Ada"}, {"uid": "7", "name": "Bo"},
                                     {"uid": 1e15, "name": 5}, {"name": "no id"}, {"uid": {"x": 1}, "name": "Odd"}]})");
    ASSERT_TRUE(users);
    // Five entries give four users, because the one without a uid is skipped without spoiling the
    // rest.
    ASSERT_EQ(users->size(), 4u);
    EXPECT_EQ((*users)[0]->profileId(), "100002718281828");
    EXPECT_EQ((*users)[0]->name(), "Ada");
    EXPECT_EQ((*users)[1]->profileId(), "7");
    // A number written as 1e15 must come out as plain digits, since an exponent would not pass as
    // a user id.
    EXPECT_EQ((*users)[2]->profileId(), "1000000000000000");
    EXPECT_EQ((*users)[2]->name(), "5");
    EXPECT_EQ((*users)[3]->profileId(), R"({"x":1})");  // never reaches a query: not an id
    // A data member that is absent, is not a list, or holds things that are not objects gives no
    // result at all.
    EXPECT_FALSE(parse(R"({"error": "x"})"));
    EXPECT_FALSE(parse(R"({"data": {"uid": 1}})"));
    EXPECT_FALSE(parse(R"({"data": [1, 2]})"));
    // An empty list is a real answer, "no friends", and must stay distinct from the missing result
    // above.
    EXPECT_TRUE(parse(R"({"data": []})")->empty());
}

TEST_F(BRMFacebookSessionTest, OpeningWhenOpenAnswersAtOnceAndWithoutLoginOrTokenNeverAnswers) {
    int answers = 0;
    // Login UI is not allowed and nobody has logged in before, so the session has no way to open.
    session().openSessionWithAllowLoginUIWithReadPermissionsFacebookAppIdSuffixCompletionHandler(
        false, {}, "000000000000000", "pro", [&answers](bool, const Error&) { ++answers; });
    // Silence cannot be waited for, so time is moved on by 60 before checking that the count is
    // still zero and no prompt appeared.
    advance(60);
    EXPECT_EQ(answers, 0);
    EXPECT_EQ(network->loginPrompts(), 0);
    EXPECT_FALSE(session().isSessionOpen());

    openPlainSession();
    // Taken after the first opening, so an unchanged count later shows that the second request
    // never reached the network.
    const int opens = network->openCalls();
    std::optional<std::pair<bool, Error>> answer;
    // Other arguments than the first opening used, yet the session that is already open answers
    // for them.
    session().openSessionWithAllowLoginUIWithReadPermissionsFacebookAppIdSuffixCompletionHandler(
        true, {}, "000000000000000", "pro", [&answer](bool open, const Error& e) { answer = {open, e}; });
    ASSERT_TRUE(answer);  // within the call
    EXPECT_TRUE(answer->first);
    EXPECT_FALSE(answer->second);
    EXPECT_EQ(network->openCalls(), opens);
    ASSERT_TRUE(session().fbFrictionlessCache());
}

TEST_F(BRMFacebookSessionTest, ARefusedLoginClosesWithTheNetworksError) {
    // Must be set before opening, since the network decides on the login while the request runs.
    network->setLoginApproved(false);
    std::optional<std::pair<bool, Error>> answer;
    session().openSessionWithAllowLoginUIWithReadPermissionsFacebookAppIdSuffixCompletionHandler(
        true, {}, "000000000000000", "", [&answer](bool open, const Error& e) { answer = {open, e}; });
    // Unlike the already-open case, a refusal arrives later and has to be waited for. The answer
    // is optional so that "not yet" differs from "answered with false".
    ASSERT_TRUE(waitFor([&] { return answer.has_value(); }));
    EXPECT_FALSE(answer->first);
    ASSERT_TRUE(answer->second);
    EXPECT_EQ(network->state(), SocialSessionClosedLoginFailed);
    // The frictionless cache exists once a session has opened, so a refused login leaves none.
    EXPECT_FALSE(session().fbFrictionlessCache());
}

// All the handlers append to one vector, so the final comparison checks the messages, their order
// and that each request answered exactly once. Nothing waits, which makes answering within the
// call part of the check.
TEST_F(BRMFacebookSessionTest, RequestsWithoutAnOpenSessionOrWithoutIdsFailAtOnce) {
    std::vector<std::string> errors;
    auto users = [&errors](const std::optional<BRMFacebookUsers>& list, const Error& e) {
        EXPECT_FALSE(list);
        errors.push_back(e ? e->domain : "");
    };
    session().requestOrderedUserFriendsThatHaveTheAppWithCompletionHandler(users);
    session().requestCurrentUserNameAndIdWithCompletionHandler(
        [&errors](const auto&, const auto&, const Error& e) { errors.push_back(e ? e->domain : ""); });
    session().requestAppRequestToCurrentUserWithCompletionHandler(
        [&errors](const auto&, const Error& e) { errors.push_back(e ? e->domain : ""); });
    // The session is closed here too, yet the message is about the missing ids: the id list is
    // looked at before the session's state. A list whose entries are all unusable counts as empty.
    session().requestFBUserInformationByIdWithCompletionHandler({}, users);
    session().requestFBUserInformationByIdWithCompletionHandler({"abc", "1) OR (1=1"}, users);
    EXPECT_EQ(errors, (std::vector<std::string>{"Session is not opened.", "Session is not opened.",
                                                "Session is not opened.", "No users requested", "No users requested"}));
    EXPECT_TRUE(network->graphCalls().empty());
}

TEST_F(BRMFacebookSessionTest, GraphRequestsAnswerInALaterTurnOnTheCallersQueue) {
    openPlainSession();
    // Answers by path first and by method second, and anything unexpected becomes an error, so a
    // wrongly built request shows up in the handler's check.
    network->setGraphResponder([](const Call& call) -> Answer {
        if (call.path == "me") return {parseJson(R"({"id": 100004815162342, "name": "Robin"})"), std::nullopt};
        if (call.path == "/fql") return {friendsAnswer({{"30", "Ada"}, {"40", "Bo"}}), std::nullopt};
        if (call.method == "DELETE") return {Value(true), std::nullopt};
        return {std::nullopt, SocialError{"unsupported request", 100}};
    });
    std::optional<std::vector<std::string>> friends;
    session().requestOrderedUserFriendsExcludingIdsThatHaveTheAppWithCompletionHandler(
        {"10", "20"}, [&friends](const std::optional<BRMFacebookUsers>& users, const Error& e) {
            EXPECT_FALSE(e);
            // A missing list is recorded as an empty one, so the wait below still ends and the
            // comparison of ids reports the failure.
            friends = users ? idsOf(*users) : std::vector<std::string>{};
        });
    // Callers may rely on their own code after the request running before the handler does.
    EXPECT_FALSE(friends);  // never within the call
    ASSERT_TRUE(waitFor([&] { return friends.has_value(); }));
    EXPECT_EQ(*friends, (std::vector<std::string>{"30", "40"}));
    ASSERT_EQ(queries().size(), 1u);
    EXPECT_NE(queries()[0].find("is_app_user = 1 AND NOT (uid in (10,20))"), std::string::npos);

    std::optional<std::string> id, name;
    bool answered = false;
    session().requestCurrentUserNameAndIdWithCompletionHandler(
        [&](const std::optional<std::string>& i, const std::optional<std::string>& n, const Error& e) {
            EXPECT_FALSE(e);
            id = i, name = n, answered = true;
        });
    ASSERT_TRUE(waitFor([&] { return answered; }));
    // The server sent this id as a number; it must arrive as the same digits in text.
    EXPECT_EQ(id, "100004815162342");
    EXPECT_EQ(name, "Robin");

    // From one of the module's queues, the answer comes back to that queue.
    BRMOperationQueue queue("test.caller");
    std::thread::id callerThread, answerThread;
    // The handler runs on the queue's thread while the test polls from its own. The atomic flag is
    // written after answerThread, so once it reads true both thread ids can be read here.
    std::atomic<bool> done{false};
    // Both lambdas hold references to locals of this test, so the wait below also keeps those
    // locals alive until the answer has been given.
    queue.addOperation([&] {
        callerThread = std::this_thread::get_id();
        session().deleteAppRequestWithIdWithCompletionBlock("300_400", [&](const Error& e) {
            EXPECT_FALSE(e);
            answerThread = std::this_thread::get_id();
            done = true;
        });
    });
    ASSERT_TRUE(waitFor([&] { return done.load(); }));
    EXPECT_EQ(answerThread, callerThread);
    // Guards against the equality above holding merely because everything ran on the test's own
    // thread.
    EXPECT_NE(answerThread, std::this_thread::get_id());
    EXPECT_EQ(network->graphCalls().back().method, "DELETE");
    EXPECT_EQ(network->graphCalls().back().path, "300_400");

    // A request id that is not one never becomes a path.
    Error refused;
    session().deleteAppRequestWithIdWithCompletionBlock("../me", [&](const Error& e) { refused = e; });
    ASSERT_TRUE(refused);
    // The last recorded call is still the earlier deletion, so the refused id caused no traffic.
    EXPECT_EQ(network->graphCalls().back().path, "300_400");
}

TEST_F(BRMFacebookSessionTest, AnAnswerWithoutTheUsersNameCannotBeUsed) {
    openPlainSession();
    // The reply is valid JSON with an id and no name. Half an answer is treated as a failure: the
    // handler gets no id either, and the error carries code 1.
    network->setGraphResponder([](const Call&) -> Answer { return {parseJson(R"({"id": "5"})"), std::nullopt}; });
    Error error;
    bool answered = false;
    session().requestCurrentUserNameAndIdWithCompletionHandler([&](const auto& id, const auto&, const Error& e) {
        EXPECT_FALSE(id);
        error = e, answered = true;
    });
    ASSERT_TRUE(waitFor([&] { return answered; }));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->domain, "Could not retrieve user information");
    EXPECT_EQ(error->code, 1);
}

// The desktop network over a profile file and the file-backed secure store, as the game runs.
class BRMFacebookSessionTokenTest : public test::SocialTest {
protected:
    // The directory has to exist before the profile is written, and the profile before restart
    // builds a network over it.
    void SetUp() override {
        SocialTest::SetUp();
        profile = Paths::shared().applicationSupport() / "profile.json";
        std::filesystem::create_directories(profile.parent_path());
        ASSERT_TRUE(atomicWriteFile(profile, R"({"id": "100004815162342", "name": "Robin Vale"})"));
        restart();
    }
    // A new process: the network and the session made afresh over the same files.
    void restart() {
        // The order matters: the old session goes first, then work it left on the main loop runs,
        // and only then is the new network installed. Otherwise leftovers could act on the new
        // one. The defaults are reset last, so later reads start from the file.
        BRMFacebookSessionWithCache::resetInstance();
        RunLoop::main().runPending();
        // From here on local is the network in use, so login prompts must be counted on it and not
        // on the base fixture's scripted network.
        local = std::make_shared<LocalSocialNetwork>(profile, LocalSocialNetwork::Policy::Approve, secureStore(),
                                                     "000000000000000", "");
        Platform platform;
        platform.socialNetwork = local;
        Platform::install(platform);
        UserDefaults::reset();
    }
    // Makes a new store object on each call, so the checks read what was written to the files and
    // not what a session holds in memory.
    static std::shared_ptr<FileSecureStore> secureStore() { return std::make_shared<FileSecureStore>(); }
    static std::optional<std::string> storedToken() {
        // The account key is the same app id that restart gives to the network; the two must
        // change together.
        return secureStore()->get(SocialTokenStorage::kService, "000000000000000");
    }
    // Writes pending values out first, so a text that is still only in memory is found as well. It
    // also returns false when the file cannot be read.
    static bool inDefaultsFile(const std::string& text) {
        UserDefaults::standard().synchronize();
        auto defaults = readFile(UserDefaults::standard().file());
        return defaults && defaults->find(text) != std::string::npos;
    }
    std::filesystem::path profile;
    std::shared_ptr<LocalSocialNetwork> local;
};

TEST_F(BRMFacebookSessionTokenTest, TheLoginSurvivesARestartInTheSecureStoreOnly) {
    logIn();
    ASSERT_TRUE(storedToken());
    // The stored entry is JSON with a token member. Text that does not parse turns into an empty
    // token, which the next assertion catches.
    const std::string token = parseJson(*storedToken()).value_or(Value())["token"].asString();
    ASSERT_FALSE(token.empty());
    EXPECT_FALSE(inDefaultsFile(token));

    restart();
    auto& again = BRMFacebookSessionWithCache::instance();
    // No login is requested after the restart; obtaining the instance is enough to start opening
    // from the stored token.
    ASSERT_TRUE(waitFor([&] { return again.isSessionOpen(); }));
    EXPECT_EQ(local->loginPrompts(), 0);  // the stored token opened it

    again.closeSession();
    EXPECT_FALSE(again.isSessionOpen());
    // Closing is a logout: it removes the stored token as well as ending the session, so another
    // restart would not reopen it.
    EXPECT_FALSE(storedToken());
}

TEST_F(BRMFacebookSessionTokenTest, AnOldLoginInTheClearMovesToTheSecureStore) {
    // Clock time is shifted by this many seconds before it goes into a date value. Adding 86400
    // makes a login that is good for one more day, and subtracting 60 makes one that ended a
    // minute ago.
    constexpr double kReferenceDate = 978307200;
    UserDefaults::standard().setString("FBAccessTokenKey", "OLDTOKEN");
    UserDefaults::standard().setObject("FBExpirationDateKey", Value(Value::Date{clock->now() - kReferenceDate + 86400}));
    // The old values must be in place before the session instance is first used, because that is
    // when they are looked for and moved.
    UserDefaults::standard().synchronize();
    auto& session = BRMFacebookSessionWithCache::instance();
    ASSERT_TRUE(waitFor([&] { return session.isSessionOpen(); }));
    EXPECT_EQ(local->loginPrompts(), 0);
    ASSERT_TRUE(storedToken());
    // The token sits inside the stored JSON text, so it is searched for and not compared whole.
    EXPECT_NE(storedToken()->find("OLDTOKEN"), std::string::npos);
    EXPECT_FALSE(UserDefaults::standard().hasKey("FBAccessTokenKey"));
    EXPECT_FALSE(UserDefaults::standard().hasKey("FBExpirationDateKey"));
    EXPECT_FALSE(inDefaultsFile("OLDTOKEN"));

    // An expired one is only removed.
    session.closeSession();
    restart();
    UserDefaults::standard().setString("FBAccessTokenKey", "STALE");
    UserDefaults::standard().setObject("FBExpirationDateKey", Value(Value::Date{clock->now() - kReferenceDate - 60}));
    // Called for its effect alone: making the instance handles the old values, and the pending
    // loop work runs before the result is checked.
    BRMFacebookSessionWithCache::instance();
    RunLoop::main().runPending();
    EXPECT_FALSE(UserDefaults::standard().hasKey("FBAccessTokenKey"));
    EXPECT_FALSE(storedToken());
    EXPECT_FALSE(BRMFacebookSessionWithCache::instance().isSessionOpen());
}

}  // namespace
}  // namespace qm
