#include "libs/social/BRMFacebookSessionWithCache.h"

#include "core/RunLoop.h"
#include "core/SharedInstance.h"

namespace qm {

BRMFacebookSessionWithCache& BRMFacebookSessionWithCache::instance() {
    return SharedInstance<BRMFacebookSessionWithCache>::get();
}

void BRMFacebookSessionWithCache::resetInstance() { SharedInstance<BRMFacebookSessionWithCache>::reset(); }

void BRMFacebookSessionWithCache::requestCurrentUserNameAndIdWithCompletionHandler(UserCompletion completion) {
    if (!cachedUser_ && profile_) cachedUser_ = std::make_pair(profile_->id, profile_->name);
    std::optional<std::pair<std::string, std::string>> user = isSessionOpen() ? cachedUser_ : std::nullopt;
    RunLoop::main().post([user, completion = std::move(completion)] {
        if (!completion) return;
        if (user)
            completion(user->first, user->second, std::nullopt);
        else
            completion({}, {}, std::string("the player is not logged in"));
    });
}

void BRMFacebookSessionWithCache::closeSession() {
    cachedUser_.reset();
    BRMFacebookSession::closeSession();
}

}  // namespace qm
