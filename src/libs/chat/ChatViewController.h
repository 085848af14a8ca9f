#pragma once
#include <memory>
#include <string>

#include "core/Value.h"
#include "platform/Graphics.h"
#include "libs/chat/LarkChatViewController.h"
#include "libs/chat/MessageDelegate.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"
#include "ui/TextFieldDelegate.h"

namespace qm {

class Button;
class Contact;
class GestureRecognizer;
class LarkChatManager;
class TableView;
class TextField;
class View;

// The one-to-one chat with a contact: the last ten messages as bubbles, oldest
// on top, with a text field and a send button in a bar at the bottom that rides
// up with the keyboard. Opening it marks the contact's unread messages read;
// every message sent to or received from the contact while it is open is added.
// A tap below the last bubble closes a pushed chat.
class ChatViewController : public LarkChatViewController,
                           public TableViewDataSource,
                           public TableViewDelegate,
                           public TextFieldDelegate,
                           public MessageDelegate {
public:
    static constexpr int kHistoryLimit = 10;
    static constexpr Color kTableColor{227 / 255.0f, 240 / 255.0f, 1, 1};

    // chat: the manager it sends through and listens to; none: the shared one.
    explicit ChatViewController(LarkChatManager* chat = nullptr);
    ~ChatViewController() override;

    const LayoutBindings& layoutBindings() const override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    const std::shared_ptr<Contact>& contact() const { return contact_; }
    void setContact(std::shared_ptr<Contact> contact);
    const std::shared_ptr<Contact>& myContact() const { return myContact_; }
    void setMyContact(std::shared_ptr<Contact> contact) { myContact_ = std::move(contact); }

    void sendMessage(View* sender = nullptr);
    void addMessage(const Value& message);
    void scrollToBottom(bool animated);
    void dismissKeyboard();
    // A tap at a point of the table (its own coordinates).
    void didTapOnTableView(Point at);
    void keyboardWillShow(const Value& info);
    void keyboardWillHide(const Value& info);
    const Value::Array& messages() const { return messagesArray_; }

    // MessageDelegate
    void newMessageReceived(const Value& message) override;
    void newMessageSent(const Value& message) override;
    // TextFieldDelegate
    bool textFieldShouldReturn(TextField& field) override;
    // TableViewDataSource / TableViewDelegate
    int numberOfSectionsInTableView(TableView&) override { return 1; }
    int tableViewNumberOfRowsInSection(TableView&, int section) override;
    std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(TableView& table, IndexPath path) override;
    std::string tableViewTitleForHeaderInSection(TableView&, int section) override;
    float tableViewHeightForRowAtIndexPath(TableView&, IndexPath path) override;
    void tableViewWillDisplayCellForRowAtIndexPath(TableView&, TableViewCell& cell, IndexPath) override;

    // From the layout.
    std::shared_ptr<TableView> tableView;
    std::shared_ptr<View> inputView;
    std::shared_ptr<Button> sendMessageButton;
    std::shared_ptr<TextField> inputField;

private:
    LarkChatManager& chat() const;
    void unregister();
    void loadHistory();

    LarkChatManager* chat_;
    Value::Array messagesArray_;
    std::shared_ptr<Contact> contact_;
    std::shared_ptr<Contact> myContact_;
    std::shared_ptr<GestureRecognizer> tap_;
    bool registered_ = false;
    // The client listened to, while it lives.
    LarkChatManager* registeredChat_ = nullptr;
    std::weak_ptr<const void> registeredLifetime_;
};

}  // namespace qm
