/*
 * Extends the contact list with people from the social network. Players the base class reports as
 * unknown, from a message or the roster, go through addFromGraph, which adds a contact at once and
 * fills in name and picture when the graph answers. The Add button opens a friend picker that is
 * handed this list and adds to it directly. Both graph answers first test that this controller is
 * still alive.
 */
#include "libs/chat/LarkChatFBContactListViewController.h"

#include "core/Log.h"
#include "libs/chat/Contact.h"
#include "libs/chat/FriendsViewController.h"
#include "libs/chat/LarkChatManager.h"
#include "libs/chat/LarkChatSocialNetwork.h"
#include "ui/NavigationBar.h"

namespace qm {

LarkChatFBContactListViewController::LarkChatFBContactListViewController(LarkChatManager* chat)
    : ContactListViewController("ContactListViewController", chat) {}

// A value other than a string at picture.data.url gives an empty string.
std::string LarkChatFBContactListViewController::pictureOf(const Value& result) {
    const Value& url = result["picture"]["data"]["url"];
    return url.isString() ? url.asString() : std::string();
}

void LarkChatFBContactListViewController::viewDidLoad() {
    ContactListViewController::viewDidLoad();
    navigationBar()->setRightButton("Add", [this] { addFBFriend(); });
    std::weak_ptr<ViewController> weak = weak_from_this();
    LarkChatSocialNetwork::shared().graphRequest(
        "/me?fields=id,name,picture", [this, weak](const Value& result, const std::optional<std::string>& error) {
            if (!weak.lock()) return;
            if (error) {
                QM_LOG_WARN("LarkChat: the player's own picture is unknown: %s", excerpt(*error, 200).c_str());
                return;
            }
            QM_LOG_INFO("Result: %s", excerpt(result["id"].asString()).c_str());
            // A fresh contact carrying only the picture replaces the current one; after an error
            // the current one stays.
            auto me = std::make_shared<Contact>();
            me->setPicture(pictureOf(result));
            setMyContact(me);
        });
}

void LarkChatFBContactListViewController::addFBFriend() {
    friendPickerController_ = std::make_shared<FriendsViewController>();
    // Set before presenting, because the picker filters the loaded friends against this list.
    friendPickerController_->setContactListViewController(this);
    presentViewController(friendPickerController_, true);
}

// A roster entry is added without an addBuddies call; the sender of a message also gets one.
void LarkChatFBContactListViewController::oldContactReceived(const std::string& id) { addFromGraph(id, false); }

void LarkChatFBContactListViewController::newContactReceived(const std::string& id) { addFromGraph(id, true); }

// Only a social-network id (decimal) is a friend here, and only such an id
// reaches a graph path.
void LarkChatFBContactListViewController::addFromGraph(const std::string& id, bool subscribe) {
    if (!LarkChatSocialNetwork::isDecimalId(id)) {
        // The key contains the start of the id, so repeated messages from one refused sender do
        // not fill the log.
        Log::once("LarkChat.fbid." + excerpt(id, 24), LogLevel::Warning,
                  "LarkChat: %s is not a social-network id; not added", excerpt(id).c_str());
        return;
    }
    if (hasContactWithId(id)) return;
    auto contact = Contact::contactWithId(id);
    // Added before the graph answers, so a second message from the same sender stops at the check
    // above and starts no second request.
    addFriend(contact);
    if (subscribe) chat().addBuddies({id});
    std::weak_ptr<ViewController> weak = weak_from_this();
    LarkChatSocialNetwork::shared().graphRequest(
        "/" + id + "/?fields=id,name,picture",
        [this, weak, contact](const Value& result, const std::optional<std::string>& error) {
            if (!weak.lock()) return;
            // Compares the object, not just the id: a contact deleted and added again under the
            // same id is a new object, and this older answer must not touch the list for it.
            if (contactList().contactWithId(contact->id()) != contact) return;  // deleted meanwhile
            if (error) {
                QM_LOG_WARN("LarkChat: no name for %s: %s", contact->id().c_str(), excerpt(*error, 200).c_str());
            } else {
                QM_LOG_INFO("Result: %s", excerpt(result["name"].asString()).c_str());
                if (result["name"].isString()) contact->setName(result["name"].asString());
                contact->setPicture(pictureOf(result));
            }
            // Runs after an error too, so a contact whose name could not be loaded is still shown.
            showFriend(contact);
        });
}

}  // namespace qm
