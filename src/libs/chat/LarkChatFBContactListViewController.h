#pragma once
#include <memory>
#include <string>

#include "libs/chat/ContactListViewController.h"

namespace qm {

class FriendsViewController;

// The contact list over the player's social-network friends: raw ids are the
// friends' social-network ids, so names and pictures come from the graph, and
// the friend picker adds more. A message from a stranger adds him at once (and
// follows his presence); he is shown, named, when the graph answers.
class LarkChatFBContactListViewController : public ContactListViewController {
public:
    explicit LarkChatFBContactListViewController(LarkChatManager* chat = nullptr);

    void viewDidLoad() override;
    void addFBFriend();
    void oldContactReceived(const std::string& id) override;
    void newContactReceived(const std::string& id) override;

    const std::shared_ptr<FriendsViewController>& friendPickerController() const { return friendPickerController_; }

    // "picture" -> "data" -> "url" of a graph answer; empty when it has none.
    static std::string pictureOf(const Value& result);

private:
    void addFromGraph(const std::string& id, bool subscribe);
    std::shared_ptr<FriendsViewController> friendPickerController_;
};

}  // namespace qm
