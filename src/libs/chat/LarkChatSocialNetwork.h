#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Value.h"

namespace qm {

// What the chat screens need of the social network: the player's friends who
// have the game, and graph lookups (a path such as "/me?fields=id,name,picture"
// answered with the decoded result). By default the game's cache-first social
// session answers (an error while the player is logged out); tests install
// their own. Answers arrive on the main run loop.
class LarkChatSocialNetwork {
public:
    struct Friend {
        std::string id;
        std::string name;
    };
    using FriendsHandler = std::function<void(const std::vector<Friend>& friends, const std::optional<std::string>& error)>;
    using GraphHandler = std::function<void(const Value& result, const std::optional<std::string>& error)>;

    virtual ~LarkChatSocialNetwork() = default;
    virtual void requestOrderedUserFriendsThatHaveTheApp(FriendsHandler handler) = 0;
    virtual void graphRequest(const std::string& path, GraphHandler handler) = 0;

    static LarkChatSocialNetwork& shared();
    static void setShared(std::shared_ptr<LarkChatSocialNetwork> network);  // null: the game's session again

    // Social-network ids are decimal (the social module's rule). Nothing else reaches a graph path.
    static bool isDecimalId(const std::string& id);
};

}  // namespace qm
