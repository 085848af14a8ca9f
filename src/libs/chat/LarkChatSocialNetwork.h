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
// answered with the decoded result). The game hands in the cache-first social
// session at start-up; until then every request is answered with an error.
// Answers arrive on the main run loop.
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
    static void setShared(std::shared_ptr<LarkChatSocialNetwork> network);  // null: none

    // Social-network ids are decimal: 1 to 20 digits. Nothing else reaches a graph path.
    static bool isDecimalId(const std::string& id);
};

}  // namespace qm
