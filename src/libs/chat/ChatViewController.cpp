#include "libs/chat/ChatViewController.h"

#include "libs/chat/Contact.h"
#include "ui/NavigationBar.h"
#include "ui/TextView.h"

namespace qm {

ChatViewController::ChatViewController() : LarkChatViewController() {}

void ChatViewController::loadView() {
    auto root = std::make_shared<View>(Rect{{0, 0}, {568, 320}});
    root->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    root->setBackgroundColor({0.94f, 0.93f, 0.91f, 1});
    conversation_ = std::make_shared<TextView>(Rect{{0, NavigationBar::kHeight}, {568, 320 - NavigationBar::kHeight}});
    conversation_->setOutletName("conversation");
    conversation_->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    root->addSubview(conversation_);
    setView(root);
}

void ChatViewController::viewDidLoad() {
    LarkChatViewController::viewDidLoad();
    if (contact_) setTitle(contact_->name());
}

void ChatViewController::setContact(std::shared_ptr<Contact> contact) {
    contact_ = std::move(contact);
    if (contact_ && isViewLoaded()) setTitle(contact_->name());
}

}  // namespace qm
