#pragma once
#include <functional>
#include <optional>
#include <string>

#include "libs/social/BRMFacebookSession.h"

namespace qm {

// The cache-first social session the game talks to: the current user's id and
// name are answered from what it keeps once known, and closing the session
// forgets them first.
class BRMFacebookSessionWithCache : public BRMFacebookSession {
public:
    static BRMFacebookSessionWithCache& instance();
    static void resetInstance();  // tests

    // Calls back later on the main run loop with (user id, user name, error); the
    // error is set while logged out.
    using UserCompletion =
        std::function<void(const std::string& id, const std::string& name, const std::optional<std::string>& error)>;
    void requestCurrentUserNameAndIdWithCompletionHandler(UserCompletion completion);
    void closeSession() override;

private:
    std::optional<std::pair<std::string, std::string>> cachedUser_;
};

}  // namespace qm
