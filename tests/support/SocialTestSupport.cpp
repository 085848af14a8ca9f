/*
 * Runs social tests against a scripted network installed in the platform. Work completes through
 * the main run loop, so tests wait with waitFor() or settle() before they look at queries() or
 * results.
 */
#include "support/SocialTestSupport.h"

#include "core/RunLoop.h"
#include "core/UserDefaults.h"
#include "libs/social/BRMFacebookCache.h"
#include "libs/social/BRMFacebookSession.h"
#include "libs/social/BRMFacebookSessionWithCache.h"
#include "platform/Platform.h"
#include "platform/headless/MemorySecureStore.h"

namespace qm::test {

void SocialTest::SetUp() {
    VirtualTimeTest::SetUp();
    UserDefaults::reset();
    network = std::make_shared<ScriptedSocialNetwork>(std::make_shared<MemorySecureStore>());
    Platform platform;
    platform.socialNetwork = network;
    Platform::install(platform);
}

void SocialTest::TearDown() {
    // The singletons go first, then the loop runs what is still queued while platform and network
    // exist; only after that are these taken away.
    BRMFacebookSessionWithCache::resetInstance();
    BRMFacebookSession::resetInstance();
    BRMFacebookCache::resetInstance();
    RunLoop::main().runPending();
    Platform::reset();
    network.reset();
    UserDefaults::reset();
    VirtualTimeTest::TearDown();
}

void SocialTest::logIn() {
    bool open = false;
    BRMFacebookSessionWithCache::instance().openSessionWithAllowLoginUIWithReadPermissionsFacebookAppIdSuffixCompletionHandler(
        true, {}, "000000000000000", "", [&open](bool isOpen, const BRMFacebookSession::Error&) { open = isOpen; });
    // A failure here returns from logIn() only; the calling test carries on unless it checks for
    // it.
    ASSERT_TRUE(waitFor([&] { return open; }));
}

// Gives up at the limit of 5.0 and then returns false.
bool SocialTest::waitFor(const std::function<bool()>& done) { return RunLoop::main().runUntil(done, 5.0); }

void SocialTest::settle() {
    auto& session = BRMFacebookSessionWithCache::instance();
    // Callbacks run by runPending() can queue new work, hence several rounds and a last wait. The
    // results of the waits are ignored, so a queue that never becomes idle is not reported here.
    for (int i = 0; i < 3; ++i) {
        waitFor([&] { return session.queuesAreIdle(); });
        RunLoop::main().runPending();
    }
    waitFor([&] { return session.queuesAreIdle(); });
}

std::vector<std::string> SocialTest::queries() const {
    std::vector<std::string> texts;
    for (const auto& call : network->graphCalls()) {
        auto q = call.parameters.find("q");
        // Calls without a "q" parameter are left out, so positions can differ from those in
        // graphCalls().
        if (q != call.parameters.end()) texts.push_back(q->second);
    }
    return texts;
}

Value SocialTest::friendsAnswer(const std::vector<std::pair<std::string, std::string>>& users) {
    Value data = Value::array();
    for (const auto& [id, name] : users) {
        Value user = Value::dictionary();
        // The id becomes a number: {"100", "Ann"} gives {"data": [{"uid": 100, "name": "Ann"}]}.
        // std::stoll throws on text that does not start with a number.
        user.set("uid", Value(int64_t(std::stoll(id))));
        user.set("name", name);
        data.push(user);
    }
    Value answer = Value::dictionary();
    answer.set("data", data);
    return answer;
}

std::vector<std::string> SocialTest::idsOf(const BRMFacebookUsers& users) {
    std::vector<std::string> ids;
    for (const auto& user : users) ids.push_back(user->profileId());
    return ids;
}

}  // namespace qm::test
