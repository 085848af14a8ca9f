#include "libs/chat/LarkChatSocialNetwork.h"

#include <algorithm>
#include <cctype>

#include "core/Log.h"
#include "core/RunLoop.h"

namespace qm {
namespace {

// Until the game hands in its session: nothing to ask, said once.
class NoSocialNetwork : public LarkChatSocialNetwork {
public:
    void requestOrderedUserFriendsThatHaveTheApp(FriendsHandler handler) override {
        answerLater([handler] { handler({}, std::string(kError)); });
    }
    void graphRequest(const std::string&, GraphHandler handler) override {
        answerLater([handler] { handler(Value(), std::string(kError)); });
    }

private:
    static constexpr const char* kError = "The social network is not available";
    static void answerLater(std::function<void()> answer) {
        Log::once("LarkChat.noSocialNetwork", LogLevel::Warning, "LarkChat: no social network session is set");
        RunLoop::main().post(std::move(answer));
    }
};

std::shared_ptr<LarkChatSocialNetwork>& slot() {
    static std::shared_ptr<LarkChatSocialNetwork> network;
    return network;
}

}  // namespace

LarkChatSocialNetwork& LarkChatSocialNetwork::shared() {
    if (!slot()) slot() = std::make_shared<NoSocialNetwork>();
    return *slot();
}

void LarkChatSocialNetwork::setShared(std::shared_ptr<LarkChatSocialNetwork> network) { slot() = std::move(network); }

bool LarkChatSocialNetwork::isDecimalId(const std::string& id) {
    return !id.empty() && id.size() <= 20 &&
           std::all_of(id.begin(), id.end(), [](unsigned char c) { return std::isdigit(c); });
}

}  // namespace qm
