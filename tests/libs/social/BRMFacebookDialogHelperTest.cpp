/*
 * Drives the dialog helper against a scripted social network: each test sets the outcome a dialog
 * will have, calls the helper, waits for the answer, then compares the recorded dialog's
 * parameters and the answer handed back. Two ways of answering are covered, a completion handler
 * filling a Result and a listener that records its calls. Inviting friends needs a known current
 * user, so that test first goes through logInAsRobin, while the tests of direct requests and wall
 * posts just log in. Parameters are compared as whole maps, so an extra key fails a test just as a
 * missing one does.
 */
#include "libs/social/BRMFacebookDialogHelper.h"

#include <gtest/gtest.h>

#include "core/Json.h"
#include "libs/social/BRMFacebookSessionWithCache.h"
#include "support/SocialTestSupport.h"

namespace qm {
namespace {

using Error = BRMFacebookDialogHelper::Error;
using Outcome = ScriptedSocialNetwork::DialogOutcome;
using Params = std::map<std::string, std::string>;

class BRMFacebookDialogHelperTest : public test::SocialTest {
protected:
    // The base set-up runs first, then the responder goes onto the network. Every path other than
    // "me" gets an empty friends list, which is why the invitation has nobody to suggest.
    void SetUp() override {
        SocialTest::SetUp();
        network->setGraphResponder([](const ScriptedSocialNetwork::GraphCall& call) -> ScriptedSocialNetwork::GraphAnswer {
            if (call.path == "me") return {parseJson(R"({"id": "100", "name": "Robin"})"), std::nullopt};
            return {friendsAnswer({}), std::nullopt};  // nobody without the game
        });
    }
    // Logging in opens the session but does not say who the user is. The "me" request answers with
    // id 100, and an invitation needs that id, as the last test shows by leaving this step out.
    void logInAsRobin() {
        logIn();
        bool known = false;
        BRMFacebookSessionWithCache::instance().requestCurrentUserNameAndIdWithCompletionHandler(
            [&](const auto&, const auto&, const auto&) { known = true; });
        // The handler writes to a local by reference, so the wait must see the answer before this
        // function returns.
        ASSERT_TRUE(waitFor([&] { return known; }));
    }
    struct Result {
        bool answered = false;
        std::optional<std::string> text;
        Error error;
    };
    // The returned handler keeps a reference to the result, which must therefore outlive the
    // helper's answer. The tests ensure this by waiting on answered in the same scope.
    BRMFacebookDialogHelper::Completion into(Result& result) {
        return [&result](const std::optional<std::string>& text, const Error& e) { result = {true, text, e}; };
    }
    // Held through a shared pointer because one test drops this reference while a dialog is still
    // running and watches how long the helper lives.
    std::shared_ptr<BRMFacebookDialogHelper> helper = std::make_shared<BRMFacebookDialogHelper>();
};

// Keeps each finish in order instead of a flag, so comparing the whole vector with {true} shows
// both the value and that there was a single call.
struct RecordingListener : BRMFacebookDialogDelegate {
    void handleDialogExhibitionFinishedWithSuccessAndCompletedAction(bool completed) override {
        finished.push_back(completed);
    }
    void handleDialogExhibitionFailed() override { ++failed; }
    std::vector<bool> finished;
    int failed = 0;
};

TEST_F(BRMFacebookDialogHelperTest, AnInvitationWithNobodyToSuggestStillShowsAndPassesTheResultOnUnchanged) {
    logInAsRobin();
    // The part after the question mark is what the caller should get back. It mixes an escaped
    // key, an escaped "=" inside a value and a two-byte UTF-8 character, so any decoding or
    // re-encoding on the way would show.
    const std::string url = "qmsocial://dialog/success?request=123&to%5B0%5D=30&note=a%20b%3Dc%C3%A9";
    network->setDialogOutcome(Outcome{SocialDialogResult::Completed, url, std::nullopt, {}});
    Result result;
    helper->sendInviteToUserFriendsThatDontHaveTheAppWithCompletionHandler("Come and play", into(result));
    ASSERT_TRUE(waitFor([&] { return result.answered; }));
    ASSERT_EQ(network->dialogs().size(), 1u);
    const SocialDialog& shown = network->dialogs()[0];
    EXPECT_EQ(shown.kind, SocialDialog::Kind::Requests);
    // With no friends to suggest the key is still sent, with an empty value, and the dialog is not
    // skipped.
    EXPECT_EQ(shown.parameters, (Params{{"message", "Come and play"}, {"suggestions", ""}}));
    EXPECT_TRUE(shown.frictionlessRecipients);
    EXPECT_FALSE(result.error);
    ASSERT_TRUE(result.text);
    EXPECT_EQ(*result.text, "request=123&to%5B0%5D=30&note=a%20b%3Dc%C3%A9");
    // Parsing decodes values but leaves keys as they came: to%5B0%5D stays escaped, while
    // a%20b%3Dc%C3%A9 becomes "a b=c" followed by the bytes c3 a9. The escaped "=" does not split
    // the value because splitting comes before decoding.
    EXPECT_EQ(BRMFacebookDialogHelper::parseURLParams(*result.text),
              (Params{{"request", "123"}, {"to%5B0%5D", "30"}, {"note", "a b=c\xc3\xa9"}}));
}

// A repeated key keeps its last value, text after a second "=" is dropped, and broken escapes such
// as %zz stay as written. One piece without "=" makes the whole parse give nothing, so "a=1&b"
// loses a as well, whereas "a=" is a valid empty value.
TEST_F(BRMFacebookDialogHelperTest, QueryTextsAsPieces) {
    struct Case {
        std::string query;
        std::optional<Params> params;
    } cases[] = {
        {"a=1&b=2", Params{{"a", "1"}, {"b", "2"}}},
        {"a=1&a=2", Params{{"a", "2"}}},
        {"k%20=v%20", Params{{"k%20", "v "}}},
        {"a=b=c", Params{{"a", "b"}}},
        {"a=", Params{{"a", ""}}},
        {"a=%zz%4", Params{{"a", "%zz%4"}}},
        {"a=1&b", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(BRMFacebookDialogHelper::parseURLParams(c.query), c.params) << c.query;
}

TEST_F(BRMFacebookDialogHelperTest, ClosedDialogsGiveNothingAndABareFeedSendsOnlyItsThreeKeys) {
    logIn();
    // Both outcomes end with neither text nor error, for different reasons: the first has a query
    // but was not completed, the second was completed but its link has no query.
    for (Outcome outcome : {Outcome{SocialDialogResult::NotCompleted, "qmsocial://dialog/success?x=1", {}, {}},
                            Outcome{SocialDialogResult::Completed, "qmsocial://dialog/success", {}, {}}}) {
        network->setDialogOutcome(outcome);
        Result result;
        helper->sendRequestToUserWithIdWithCompletionHandler("Duel?", "30", into(result));
        ASSERT_TRUE(waitFor([&] { return result.answered; }));
        EXPECT_FALSE(result.text);
        EXPECT_FALSE(result.error);
    }
    EXPECT_EQ(network->dialogs().back().parameters, (Params{{"to", "30"}, {"message", "Duel?"}}));

    // Clears the scripted outcome, so the network falls back to its own answer, whose text begins
    // with post_id=.
    network->setDialogOutcome(std::nullopt);
    Result posted;
    helper->postMessageToWallOfUserWithIdWithImageURLLinkToBeDisplayedDialogTitleDialogNameWithCompletionHandler(
        "I won", "30", std::nullopt, std::nullopt, std::nullopt, "Quiet Meridian", into(posted));
    ASSERT_TRUE(waitFor([&] { return posted.answered; }));
    EXPECT_EQ(network->dialogs().back().kind, SocialDialog::Kind::Feed);
    // The three absent optionals add no keys at all, not even empty ones.
    EXPECT_EQ(network->dialogs().back().parameters,
              (Params{{"name", "Quiet Meridian"}, {"to", "30"}, {"description", "I won"}}));
    ASSERT_TRUE(posted.text);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(posted.text->rfind("post_id=", 0), 0u);

    Result general;
    helper->sendGeneralRequestWithDataWithCompletionHandler("Help", "gift", into(general));
    ASSERT_TRUE(waitFor([&] { return general.answered; }));
    EXPECT_EQ(network->dialogs().back().parameters, (Params{{"message", "Help"}, {"data", "gift"}, {"filters", "all"}}));
}

TEST_F(BRMFacebookDialogHelperTest, TheListenerIsToldOnceAndTheHelperLivesUntilThen) {
    logIn();
    auto listener = std::make_shared<RecordingListener>();
    // A weak pointer watches the helper's lifetime without extending it.
    std::weak_ptr<BRMFacebookDialogHelper> alive = helper;
    helper->sendRequestToUserWithIdWithEventListenerWithFacebook("Duel?", "30", listener);
    EXPECT_EQ(helper->delegate(), listener);
    helper.reset();  // the screen let go
    // The running dialog keeps the helper alive after the last outside reference is gone. Without
    // that, the listener would not hear the result.
    EXPECT_FALSE(alive.expired());
    ASSERT_TRUE(waitFor([&] { return !listener->finished.empty(); }));
    EXPECT_EQ(listener->finished, std::vector<bool>{true});
    EXPECT_TRUE(alive.expired());

    auto failing = std::make_shared<BRMFacebookDialogHelper>();
    network->setDialogOutcome(Outcome{SocialDialogResult::NotCompleted, "", SocialError{"dialog failed", 5}, {}});
    failing->sendGeneralRequestWithEventListenerWithFacebook("Help", listener);
    // The listener is shared with the first half, so the wait is on the failure count and not on
    // finished, which already has an entry.
    ASSERT_TRUE(waitFor([&] { return listener->failed == 1; }));
    // After a failure the helper has let go of its listener, although the helper itself is still
    // held here.
    EXPECT_FALSE(failing->delegate());

    // The network client's own listener calls: a link without a query is a cancel.
    auto direct = std::make_shared<BRMFacebookDialogHelper>();
    direct->dialogCompleteWithUrl("qmsocial://dialog/success");
    EXPECT_TRUE(direct->didCancelDialog());
    // Completion sets the cancel flag back to false, so the order of these calls matters to the
    // checks around them.
    direct->dialogDidComplete();
    EXPECT_FALSE(direct->didCancelDialog());
    EXPECT_FALSE(direct->dialogShouldOpenURLInExternalBrowser("http://127.0.0.1/"));
}

TEST_F(BRMFacebookDialogHelperTest, AnInvitationWithoutALoggedUserShowsNothing) {
    Result result;
    helper->sendInviteToUserFriendsThatDontHaveTheAppWithCompletionHandler("Come", into(result));
    // There is no wait here: the refusal must come within the call, before any dialog is recorded.
    ASSERT_TRUE(result.answered);
    ASSERT_TRUE(result.error);
    EXPECT_EQ(result.error->domain, "User not logged");
    EXPECT_TRUE(network->dialogs().empty());
}

}  // namespace
}  // namespace qm
