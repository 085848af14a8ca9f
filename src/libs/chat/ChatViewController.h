#pragma once
#include <memory>

#include "libs/chat/LarkChatViewController.h"

namespace qm {

class Contact;
class TextView;

// The one-to-one chat with a contact. For now the screen shows the contact's
// name on its bar and an empty conversation; the list gives it the contact and
// the local player.
class ChatViewController : public LarkChatViewController {
public:
    ChatViewController();

    void loadView() override;
    void viewDidLoad() override;

    const std::shared_ptr<Contact>& contact() const { return contact_; }
    void setContact(std::shared_ptr<Contact> contact);
    const std::shared_ptr<Contact>& myContact() const { return myContact_; }
    void setMyContact(std::shared_ptr<Contact> contact) { myContact_ = std::move(contact); }

private:
    std::shared_ptr<Contact> contact_;
    std::shared_ptr<Contact> myContact_;
    std::shared_ptr<TextView> conversation_;
};

}  // namespace qm
