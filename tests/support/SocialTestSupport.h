#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/Value.h"
#include "libs/social/BRMFacebookUser.h"
#include "platform/headless/ScriptedSocialNetwork.h"
#include "support/TestSupport.h"

namespace qm::test {

// The social module over a scripted network on the virtual clock: a fresh data
// folder, user defaults, store and sessions per test, the network installed in
// the platform with an in-memory secure store.
class SocialTest : public VirtualTimeTest {
public:
    // A friends answer {"data": [{"uid": ..., "name": ...}]}; numeric ids as numbers.
    static Value friendsAnswer(const std::vector<std::pair<std::string, std::string>>& users);

protected:
    void SetUp() override;
    void TearDown() override;

    // Logs the cache-first session in (the scripted login approves) and waits for it.
    void logIn();
    // Runs the main loop until the predicate holds (the module's queues run on threads).
    bool waitFor(const std::function<bool()>& done);
    // Waits until the cache-first session's queues and the main loop have nothing left.
    void settle();
    // The graph calls that carried an FQL query, their texts in order.
    std::vector<std::string> queries() const;

    static std::vector<std::string> idsOf(const BRMFacebookUsers& users);

    std::shared_ptr<ScriptedSocialNetwork> network;
};

}  // namespace qm::test
