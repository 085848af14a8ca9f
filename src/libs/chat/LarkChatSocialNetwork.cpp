/*
 * Answers the chat screens' questions about friends and graph paths by passing them to the game's
 * cached social session. A single shared object does the work: shared() builds the session-backed
 * one on first use, and setShared() replaces it. Both requests reduce the session's richer answer
 * to a plain value plus an optional error text.
 */
#include "libs/chat/LarkChatSocialNetwork.h"

#include "core/Log.h"
#include "core/RunLoop.h"
#include "libs/social/BRMFacebookSessionWithCache.h"
#include "libs/social/BRMFacebookUtils.h"
#include "platform/SocialNetwork.h"

namespace qm {
namespace {

// The game's cache-first social session: its friends with the game, and graph
// requests of its open login on the platform's social network.
class SessionSocialNetwork : public LarkChatSocialNetwork {
public:
    void requestOrderedUserFriendsThatHaveTheApp(FriendsHandler handler) override {
        BRMFacebookSessionWithCache::instance().requestOrderedUserFriendsThatHaveTheAppWithCompletionHandler(
            [handler](const std::optional<BRMFacebookUsers>& users, const BRMFacebookSession::Error& error) {
                // Null users are skipped and a missing list becomes an empty one, so the error,
                // not the list's size, tells a failure from having no friends.
                std::vector<Friend> friends;
                if (users)
                    for (const auto& user : *users)
                        if (user) friends.push_back({user->profileId(), user->name()});
                handler(friends, error ? std::optional<std::string>(error->domain) : std::nullopt);
            });
    }

    void graphRequest(const std::string& path, GraphHandler handler) override {
        BRMFacebookSessionWithCache& session = BRMFacebookSessionWithCache::instance();
        std::shared_ptr<SocialNetwork> network = session.network();
        if (!network || !session.isSessionOpen()) {
            // Posted, not called here, so a caller on the main thread has returned from
            // graphRequest before its handler runs.
            RunLoop::main().post([handler] { handler(Value(), std::string(BRMFacebookSession::kSessionNotOpened)); });
            return;
        }
        network->startGraphRequest("GET", path, {}, [handler](const std::optional<Value>& result,
                                                             const std::optional<SocialError>& error) {
            // An answer with neither error nor result counts as a failure too.
            if (error || !result)
                handler(Value(), error ? error->domain : std::string(BRMFacebookSession::kCouldNotRetrieveUser));
            else
                handler(*result, std::nullopt);
        });
    }
};

// Null means the default is not built yet, which is why setShared(nullptr) brings it back.
std::shared_ptr<LarkChatSocialNetwork>& slot() {
    static std::shared_ptr<LarkChatSocialNetwork> network;
    return network;
}

}  // namespace

LarkChatSocialNetwork& LarkChatSocialNetwork::shared() {
    if (!slot()) slot() = std::make_shared<SessionSocialNetwork>();
    return *slot();
}

void LarkChatSocialNetwork::setShared(std::shared_ptr<LarkChatSocialNetwork> network) { slot() = std::move(network); }

bool LarkChatSocialNetwork::isDecimalId(const std::string& id) { return BRMFacebookUtils::isValidUserId(id); }

}  // namespace qm
