/*
 * Shows a conversation as table rows backed by messagesArray_, which history and live messages
 * both enter through addMessage. Loading the view wires up the table, the tap and the keyboard
 * notifications, then reads the history; appearing registers the controller with the chat manager
 * for live messages. The contact has to be set before the view loads, since the history is read
 * only then. Registration outlasts being covered by another screen and ends when the controller
 * leaves its stack or is destroyed.
 */
#include "libs/chat/ChatViewController.h"

#include "core/Clock.h"
#include "core/Log.h"
#include "core/NotificationCenter.h"
#include "libs/chat/Contact.h"
#include "libs/chat/LarkChatDatabase.h"
#include "libs/chat/LarkChatManager.h"
#include "libs/chat/MessageCell.h"
#include "ui/Button.h"
#include "ui/GestureRecognizer.h"
#include "ui/ImageAsset.h"
#include "ui/LayoutBindings.h"
#include "ui/LayoutLoader.h"
#include "ui/NavigationController.h"
#include "ui/RemoteImageView.h"
#include "ui/SoftKeyboard.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/TextField.h"
#include "ui/ViewAnimation.h"

namespace qm {
namespace {

// Cells are stored and looked up under this same string; if the two uses differed, no cell would
// be reused.
constexpr const char* kCellIdentifier = "messageCell";

// Converts to seconds since the Unix epoch; a value of any other type gives no date.
std::optional<double> dateOf(const Value& value) {
    if (value.type() != Value::Type::Date) return std::nullopt;
    return value.asDate().sinceReferenceDate + kReferenceDateOffset;
}

// The speaker of a message: its sender without the resource (none for sent messages).
std::string speakerOf(const Value& message) {
    std::string sender = message["sender"].asString();
    // "anna/phone" becomes "anna". Without a slash, find returns npos and substr keeps the whole
    // string.
    return sender.substr(0, sender.find('/'));
}

// Reads x, y, width, height in that order; an array of any other length gives an empty rectangle.
Rect frameOf(const Value& value) {
    const Value::Array& a = value.asArray();
    if (a.size() != 4) return {};
    return {{float(a[0].asDouble()), float(a[1].asDouble())}, {float(a[2].asDouble()), float(a[3].asDouble())}};
}

}  // namespace

ChatViewController::ChatViewController(LarkChatManager* chat) : LarkChatViewController("ChatViewController"), chat_(chat) {}

// The observers capture a bare this, so they must be gone before the object is.
ChatViewController::~ChatViewController() {
    unregister();
    NotificationCenter::defaultCenter().removeObserver(this);
}

// Resolved on each call rather than stored, so without an injected manager the shared one is not
// touched until it is needed.
LarkChatManager& ChatViewController::chat() const { return chat_ ? *chat_ : LarkChatManager::sharedInstance(); }

const LayoutBindings& ChatViewController::layoutBindings() const {
    // Built once and shared by all instances, which works because it holds member pointers, not
    // objects.
    static const LayoutBindings bindings = LayoutBindings()
                                               .include(LarkChatViewController::layoutBindings())
                                               .outlet("tableView", &ChatViewController::tableView)
                                               .outlet("inputView", &ChatViewController::inputView)
                                               .outlet("sendMessageButton", &ChatViewController::sendMessageButton)
                                               .outlet("inputField", &ChatViewController::inputField)
                                               .action("sendMessage", &ChatViewController::sendMessage);
    return bindings;
}

void ChatViewController::setContact(std::shared_ptr<Contact> contact) {
    contact_ = std::move(contact);
    // Falls back to the id for a contact without a name. A null contact leaves the old title in
    // place.
    if (contact_) setTitle(contact_->name().empty() ? contact_->id() : contact_->name());
}

void ChatViewController::viewDidLoad() {
    LarkChatViewController::viewDidLoad();
    if (contact_) setTitle(contact_->name().empty() ? contact_->id() : contact_->name());
    inputField->setAutocorrectionEnabled(false);
    inputField->setDelegate(this);
    tap_ = std::make_shared<TapGestureRecognizer>([this](GestureRecognizer& r) {
        if (r.state() == GestureRecognizerState::Ended) didTapOnTableView(r.locationInView(tableView.get()));
    });
    // Lets touches still reach the rows while the recognizer watches for taps.
    tap_->setCancelsTouchesInView(false);
    tableView->addGestureRecognizer(tap_);
    tableView->setSeparatorStyle(TableViewSeparatorStyle::None);
    tableView->setSeparatorColor({0, 0, 0, 0});
    tableView->setBackgroundColor(kTableColor);
    tableView->setDataSource(this);
    tableView->setDelegate(this);

    auto& center = NotificationCenter::defaultCenter();
    center.addObserver(this, SoftKeyboard::kWillShowNotification,
                       [this](const Notification& n) { keyboardWillShow(n.userInfo); });
    center.addObserver(this, SoftKeyboard::kWillHideNotification,
                       [this](const Notification& n) { keyboardWillHide(n.userInfo); });
    // Comes last because addMessage inserts rows, and the table needs its data source by then.
    loadHistory();
}

void ChatViewController::loadHistory() {
    if (!contact_) return;
    Value::Array stored =
        LarkChatDatabase::sharedInstance().getMessagesBetweenAndUserLimit(contact_->id(), chat().user(), kHistoryLimit);
    Value::Array unread;
    // The query returns the newest message first; walking it backwards appends the oldest first,
    // so the latest ends up in the bottom row.
    for (auto it = stored.rbegin(); it != stored.rend(); ++it) {
        addMessage(*it);
        // Only the contact's own messages count as unread; they are collected and marked in a
        // single call.
        if ((*it)["sender"].asString() == contact_->id() && !(*it)["read"].asBool()) unread.push_back(*it);
    }
    if (!unread.empty()) LarkChatDatabase::sharedInstance().markMessagesAsRead(unread);
    QM_LOG_INFO("Chat: the conversation with %s opens on %zu messages, %zu of them new",
                excerpt(contact_->id()).c_str(), stored.size(), unread.size());
}

void ChatViewController::viewDidAppear(bool animated) {
    LarkChatViewController::viewDidAppear(animated);
    scrollToBottom(false);
    // The view can appear again after another screen covered it; the flag prevents a second
    // registration.
    if (!registered_) {
        // Remembers the very manager it registered with, so that unregister() addresses the same
        // one even if chat() would by then return another.
        registeredChat_ = &chat();
        registeredLifetime_ = registeredChat_->lifetime();
        registeredChat_->addMessageDelegate(this);
        registered_ = true;
    }
}

// Popped off its stack (or leaving without one) it stops listening.
void ChatViewController::viewWillDisappear(bool animated) {
    LarkChatViewController::viewWillDisappear(animated);
    NavigationController* stack = NavigationController::navigationControllerOf(this);
    // When another screen is pushed on top, the controller is still in the stack and keeps
    // listening, so messages arriving meanwhile are not missed.
    if (!stack || !stack->containsViewController(this)) unregister();
}

// Can be called repeatedly: both viewWillDisappear and the destructor reach it, and the flag is
// cleared first.
void ChatViewController::unregister() {
    if (!registered_) return;
    registered_ = false;
    // The manager pointer is not owned, so the weak lifetime token tells whether it may still be
    // used.
    if (registeredLifetime_.expired()) return;  // the chat client went first
    registeredChat_->removeMessageDelegate(this);
}

// ---- messages ----

void ChatViewController::newMessageReceived(const Value& message) {
    if (contact_ && message["sender"].asString() == contact_->id()) {
        addMessage(message);
        QM_LOG_INFO("Chat: \"%s\" from %s shows in the conversation", excerpt(message["message"].asString()).c_str(),
                    excerpt(contact_->id()).c_str());
    }
    scrollToBottom(true);
}

void ChatViewController::newMessageSent(const Value& message) {
    // Outgoing messages enter the table here, when the manager reports them, and not in
    // sendMessage; adding them there as well would show them twice.
    if (contact_ && message["receiver"].asString() == contact_->id()) addMessage(message);
    scrollToBottom(true);
}

void ChatViewController::sendMessage(View*) {
    if (!inputField) return;
    const std::string text = inputField->text();
    // Empty text is not sent, nor is anything without a contact to address.
    if (!text.empty() && contact_) {
        QM_LOG_INFO("Sending message %s to %s", excerpt(text).c_str(), excerpt(contact_->id()).c_str());
        if (!chat().sendMessageTo(text, contact_->id()))
            QM_LOG_WARN("ChatViewController: the chat is not connected; the message to %s was not sent",
                        excerpt(contact_->id()).c_str());
    }
    inputField->setText("");
    scrollToBottom(true);
}

bool ChatViewController::textFieldShouldReturn(TextField& field) {
    sendMessage();
    field.setText("");
    return true;
}

void ChatViewController::addMessage(const Value& message) {
    // Without a table the message is only stored; the row count comes from the same array, so it
    // is included once a table asks.
    if (!tableView) {
        messagesArray_.push_back(message);
        return;
    }
    tableView->beginUpdates();
    // The array has to grow before the row is inserted, because the table takes its row count from
    // it. With three messages present, the fourth goes in as row 3.
    messagesArray_.push_back(message);
    tableView->insertRowsAtIndexPaths({IndexPath::forRow(int(messagesArray_.size()) - 1, 0)},
                                      TableViewRowAnimation::Top);
    tableView->endUpdates();
}

void ChatViewController::scrollToBottom(bool animated) {
    // With no messages the row below would be -1.
    if (!tableView || messagesArray_.empty()) return;
    tableView->scrollToRowAtIndexPath(IndexPath::forRow(int(messagesArray_.size()) - 1, 0),
                                      TableViewScrollPosition::Bottom, animated);
}

void ChatViewController::dismissKeyboard() {
    if (inputField) inputField->resignFirstResponder();
}

void ChatViewController::didTapOnTableView(Point at) {
    dismissKeyboard();
    if (tableView->indexPathForRowAtPoint(at)) return;  // the row takes the touch as well
    if (!messagesArray_.empty()) {
        Rect last = tableView->rectForRowAtIndexPath(IndexPath::forRow(int(messagesArray_.size()) - 1, 0));
        // Only a tap under the last bubble goes on: if that row starts at 300 and is 54 high, a
        // tap at 353 stops here and one at 354 closes the chat. With no messages there is no such
        // limit.
        if (at.y < last.origin.y + last.size.height) return;
    }
    NavigationController* stack = NavigationController::navigationControllerOf(this);
    // Pops only when this controller is on top and has another beneath it, so a root chat stays
    // open.
    if (stack && stack->viewControllers().size() > 1 && stack->viewControllers().back().get() == this) {
        // The stack may hold the last reference; this one keeps the object alive until the pop
        // call returns.
        auto keep = shared_from_this();
        stack->popViewControllerAnimated(true);
    }
}

// ---- the keyboard ----

// The keyboard's frame comes in window points, so its height is the room it takes in any orientation.
void ChatViewController::keyboardWillShow(const Value& info) {
    if (!isViewLoaded() || !inputView) return;
    const double duration = info["animationDuration"].asDouble(SoftKeyboard::kAnimationDuration);
    const float extent = frameOf(info["frameBegin"]).size.height;
    // Brings pending layout up to date before sizes and positions are read from it.
    view()->layoutIfNeeded();
    if (!messagesArray_.empty()) {
        EdgeInsets inset = tableView->contentInset();
        // Space as high as the keyboard below the last row lets the newest message scroll clear of
        // it.
        inset.bottom = extent;
        tableView->setContentInset(inset);
        EdgeInsets indicators = tableView->scrollIndicatorInsets();
        indicators.bottom = extent;
        tableView->setScrollIndicatorInsets(indicators);
        scrollToBottom(true);
    }
    const float height = view()->bounds().size.height;
    ViewAnimation::animate(duration, [this, height, extent] {
        Rect frame = inputView->frame();
        // Puts the bar directly on top of the keyboard: a view 640 high, a keyboard of 216 and a
        // bar of 44 give y = 380.
        inputView->setFrame({{0, height - extent - frame.size.height}, frame.size});
    });
}

void ChatViewController::keyboardWillHide(const Value& info) {
    if (!isViewLoaded() || !inputView) return;
    const double duration = info["animationDuration"].asDouble(SoftKeyboard::kAnimationDuration);
    EdgeInsets inset = tableView->contentInset();
    // Undoes the space keyboardWillShow added; it is harmless if none was added because the list
    // was empty.
    inset.bottom = 0;
    tableView->setContentInset(inset);
    EdgeInsets indicators = tableView->scrollIndicatorInsets();
    indicators.bottom = 0;
    tableView->setScrollIndicatorInsets(indicators);
    const float height = view()->bounds().size.height;
    ViewAnimation::animate(duration, [this, height] {
        Rect frame = inputView->frame();
        // Returns the bar to the bottom edge: 640 - 44 = 596.
        inputView->setFrame({{frame.origin.x, height - frame.size.height}, frame.size});
    });
}

// ---- the table ----

int ChatViewController::tableViewNumberOfRowsInSection(TableView&, int section) {
    return section == 0 ? int(messagesArray_.size()) : 0;
}

std::string ChatViewController::tableViewTitleForHeaderInSection(TableView&, int section) {
    return section == 1 ? "Multiplayer" : std::string();
}

float ChatViewController::tableViewHeightForRowAtIndexPath(TableView&, IndexPath path) {
    // The negative check must precede the cast to size_t, which would turn -1 into a huge index.
    // Paths outside the messages get a fixed height.
    if (path.section != 0 || path.row < 0 || size_t(path.row) >= messagesArray_.size()) return 54;
    // Measured from the same text the cell is later given, so the row matches its bubble.
    return MessageCell::cellHeightForMessage(messagesArray_[size_t(path.row)]["message"].asString());
}

std::shared_ptr<TableViewCell> ChatViewController::tableViewCellForRowAtIndexPath(TableView& table, IndexPath path) {
    std::shared_ptr<TableViewCell> cell = table.dequeueReusableCellWithIdentifier(path.section == 0 ? kCellIdentifier : "");
    if (!cell) {
        MessageCell::registerCellClass();
        LayoutLoader::Result loaded = LayoutLoader::load("MessageView", nullptr);
        // Takes the first root of the layout that is a table cell.
        for (const auto& root : loaded.roots)
            if ((cell = std::dynamic_pointer_cast<TableViewCell>(root))) break;
        if (!cell) {
            QM_LOG_ERROR("ChatViewController: no cell in the layout MessageView%s%s", loaded.ok() ? "" : ": ",
                         loaded.error.c_str());
            // A plain cell stands in when the layout yields none, so the table still gets a row;
            // it fails the MessageCell cast below and stays unfilled.
            cell = std::make_shared<TableViewCell>(TableViewCellStyle::Default, kCellIdentifier);
        }
        cell->setReuseIdentifier(kCellIdentifier);
    }
    cell->setSelectionStyle(TableViewCellSelectionStyle::None);
    auto* bubble = dynamic_cast<MessageCell*>(cell.get());
    // From here on the row is known to index a message and the cell to be a bubble.
    if (path.section != 0 || !bubble || path.row < 0 || size_t(path.row) >= messagesArray_.size()) return cell;
    const Value& message = messagesArray_[size_t(path.row)];
    const bool fromContact = contact_ && speakerOf(message) == contact_->id();
    // Side, text, date and picture are all set on every pass, since a reused cell still carries
    // those of an earlier message.
    bubble->setMessageSide(fromContact ? MessageCell::kContactSide : MessageCell::kOwnSide);
    bubble->setMessage(message["message"].asString());
    bubble->setMessateDate(dateOf(message["createdAt"]));
    // Either contact may be null, hence the check before the picture is read.
    const std::shared_ptr<Contact>& speaker = fromContact ? contact_ : myContact_;
    if (bubble->avatar)
        bubble->avatar->setImageWithURL(speaker ? speaker->picture() : std::string(), ImageAsset::named("face.png"));
    return cell;
}

void ChatViewController::tableViewWillDisplayCellForRowAtIndexPath(TableView&, TableViewCell& cell, IndexPath) {
    // Applied just before display, so fallback cells get the table's color as well.
    cell.setBackgroundColor(kTableColor);
}

}  // namespace qm
