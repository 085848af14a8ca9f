/*
 * Gathers the player's friends from his stored record, the social network and the chat roster into
 * one contact list, and keeps its rows and banners in step with presence, messages and challenges.
 * An id learned from the roster or the social network is added first and shown once a chain of
 * requests has found a name for it; stored friends bring their own name and show at once. Two
 * timers and one flag track whether the list counts as populated, and the embedding screen hears
 * of it through the parent interface. Almost all the work ends in asynchronous callbacks, so each
 * holds a weak reference to a life token and gives up when the list is gone. Ids are checked
 * against the player's own and those already listed before they are added, which lets the sources
 * overlap and repeat.
 */
#include "game/screens/social/MultiplayerContactListViewController.h"

#include <algorithm>
#include <cctype>
#include <cinttypes>
#include <cmath>
#include <cstdio>

#include "core/Log.h"
#include "core/NotificationCenter.h"
#include "game/multiplayer/FriendMatchMaker.h"
#include "game/multiplayer/SingletonGameCenter.h"
#include "game/multiplayer/SingletonRankingManager.h"
#include "game/records/RecordsManager.h"
#include "game/screens/social/MultiplayerContactCell.h"
#include "game/support/Utils.h"
#include "libs/chat/ChatViewController.h"
#include "libs/chat/Contact.h"
#include "libs/chat/LarkChatDatabase.h"
#include "libs/chat/LarkChatManager.h"
#include "libs/chat/LarkChatSocialNetwork.h"
#include "libs/social/BRMFacebookSessionWithCache.h"
#include "platform/GameCenter.h"
#include "platform/Platform.h"
#include "platform/SocialNetwork.h"
#include "ui/ImageAsset.h"
#include "ui/LayoutLoader.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/NotificationBannerView.h"
#include "ui/RemoteImageView.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"

namespace qm {
namespace {

using L = MultiplayerContactListViewController;

// Folds case one byte at a time, for comparing ids. The lambda takes unsigned char because
// std::tolower is undefined for negative values, which a plain char can hold for bytes above 127.
std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// Characters of a UTF-8 text (continuation bytes not counted).
size_t characterCount(const std::string& text) {
    // A continuation byte has the bits 10xxxxxx, so masking with 0xC0 gives 0x80 for it and
    // something else for a byte that starts a character. The two bytes C3 A9 of "é" thus count as
    // one.
    return size_t(std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Gives an empty string when the answer carries no textual address; the picture getter for a
// friend id later reports that as no picture.
std::string pictureOf(const Value& result) {
    const Value& url = result["picture"]["data"]["url"];
    return url.isString() ? url.asString() : std::string();
}

// A social-network user id as the query answers it: a non-negative whole number, or its decimal text.
std::optional<std::string> uidText(const Value& uid) {
    // A negative integer passes neither this test nor the string test below, so it ends as
    // nullopt. The largest 64-bit value has 20 digits, so the 32-byte buffer holds any result with
    // its terminator.
    if (uid.type() == Value::Type::Integer && uid.asInt() >= 0) {
        char text[32];
        std::snprintf(text, sizeof text, "%llu", static_cast<unsigned long long>(uid.asInt()));
        return std::string(text);
    }
    if (uid.isString() && LarkChatSocialNetwork::isDecimalId(uid.asString())) return uid.asString();
    return std::nullopt;
}

}  // namespace

// Leaves parent_ null and embedded_ false. With no parent the matchmaker's notifications are
// ignored, no challenge is reported as pending, and being active is judged by the list's own view.
MultiplayerContactListViewController::MultiplayerContactListViewController(LarkChatManager* chat)
    : ContactListViewController("ContactListViewController", chat) {
    MultiplayerContactCell::registerCellClass();
}

MultiplayerContactListViewController::MultiplayerContactListViewController(LarkChatManager* chat,
                                                                           MultiplayerContactListParent* parent)
    : ContactListViewController(Utils::isIPad() ? "MultiplayerContactListViewControlleriPad"
                                                : "MultiplayerContactListViewController",
                                chat),
      parent_(parent),
      embedded_(true) {
    MultiplayerContactCell::registerCellClass();
}

MultiplayerContactListViewController::~MultiplayerContactListViewController() {
    *alive_ = false;
    // The timer callbacks write back into these members through a pointer, so pending ones are
    // withdrawn while the members still exist.
    cancel(forcePopulatedTimer_);
    cancel(checkLabelTimer_);
    // The notification center is touched only if viewDidLoad got as far as registering; a list
    // whose view was not loaded has nothing to remove.
    if (observing_) NotificationCenter::defaultCenter().removeObserver(this);
}

void MultiplayerContactListViewController::viewDidLoad() {
    ContactListViewController::viewDidLoad();
    if (embedded_) {
        // Inside the play-with-friends screen the list has no bar of its own.
        if (navigationBar()) navigationBar()->removeFromSuperview();
    } else {
        setTitle("Friends");
    }
    if (tableView) tableView->setBackgroundColor({36 / 255.0f, 41 / 255.0f, 48 / 255.0f, 1});
    // Without a contact of his own so far, the player gets one built from the chat user id and his
    // multiplayer alias. Chat screens opened from here receive it as their own side of the
    // conversation.
    if (myContact()->id().empty()) {
        auto me = std::make_shared<Contact>(chat().user());
        me->setName(RecordsManager::sharedRecordsManager().multiplayer_alias());
        setMyContact(me);
    }
    populatedContacts_ = false;
    observeMatchMaker();
    // The roster may have been loaded before this list listened.
    addStoredFriends();
}

void MultiplayerContactListViewController::viewWillAppear(bool animated) {
    ContactListViewController::viewWillAppear(animated);
    addStoredFriends();
}

// Stand-alone, the list is the root of its own stack: Cancel closes the stack.
void MultiplayerContactListViewController::cancelButtonPressed() {
    // Dismissing the stack can drop the last outside reference to this object, so a local one
    // holds it until the method returns.
    auto keep = shared_from_this();
    ContactListViewController::cancelButtonPressed();
    // The controller that was presented is the one that knows its presenter: the navigation stack
    // when there is one, otherwise this list itself. If nothing presented it, no dismissal happens
    // here.
    NavigationController* stack = NavigationController::navigationControllerOf(this);
    ViewController* shown = stack ? static_cast<ViewController*>(stack) : this;
    if (ViewController* presenting = shown->presentingViewController()) presenting->dismissViewController(true);
}

void MultiplayerContactListViewController::observeMatchMaker() {
    // Registration happens once per object. A second pass would add every handler again and each
    // challenge would be handled twice.
    if (observing_) return;
    observing_ = true;
    NotificationCenter& center = NotificationCenter::defaultCenter();
    std::weak_ptr<bool> alive = alive_;
    // Wraps a member function in a closure that filters before it calls. parent_ is read when the
    // notification arrives, not when the handler is made, so a parent set or cleared later through
    // setContactListParent takes effect without registering again.
    auto handler = [this, alive](void (L::*call)(const Notification&)) {
        return [this, alive, call](const Notification& note) {
            if (alive.expired()) return;
            // Only the embedding screen's matchmaker speaks to this list.
            FriendMatchMaker* maker = parent_ ? parent_->friendMatchMaker() : nullptr;
            if (!maker || note.object != maker) return;
            (this->*call)(note);
        };
    };
    center.addObserver(this, "receivedMatchAccept", handler(&L::receivedMatchAccept));
    center.addObserver(this, "receivedMatchCancel", handler(&L::receivedMatchCancel));
    center.addObserver(this, "receivedMatchInvitation", handler(&L::receivedMatchInvite));
    center.addObserver(this, "receivedMatchReject", handler(&L::receivedMatchReject));
}

std::shared_ptr<TableViewCell> MultiplayerContactListViewController::createCell() {
    MultiplayerContactCell::registerCellClass();
    const char* layout = Utils::isIPad() ? "MultiplayerContactViewiPad" : "MultiplayerContactView";
    // The layout's first root must be a table cell. If it is not, or the layout gives no roots, a
    // plain cell with the same identifier keeps the table working; cellForContactId does not
    // recognise such a cell, so challenge marks and resets pass it by.
    LayoutLoader::Result loaded = LayoutLoader::load(layout, nullptr);
    if (!loaded.roots.empty())
        if (auto cell = std::dynamic_pointer_cast<TableViewCell>(loaded.roots.front())) {
            cell->setReuseIdentifier(cellIdentifier());
            return cell;
        }
    QM_LOG_ERROR("friend list: no cell in the layout %s%s%s", layout, loaded.ok() ? "" : ": ", loaded.error.c_str());
    return std::make_shared<TableViewCell>(TableViewCellStyle::Default, cellIdentifier());
}

void MultiplayerContactListViewController::prepareCellForContact(TableViewCell& cell,
                                                                 const std::shared_ptr<Contact>& contact) {
    // The row knows its list before it is filled: its challenge button asks the list.
    if (auto* row = dynamic_cast<MultiplayerContactCell*>(&cell)) row->setContactListViewController(this);
    ContactListViewController::prepareCellForContact(cell, contact);
    cell.setOutletName("contactRow");  // input scripts tap a friend's row by this name
    // Reads just the newest message between the two, and only for the log line below; the row
    // itself is filled by the base class above.
    auto last = LarkChatDatabase::sharedInstance().getMessagesBetweenAndUserLimit(contact->id(), chat().user(), 1);
    if (!last.empty())
        QM_LOG_INFO("Friends: the row of %s shows \"%s\" (%s)", excerpt(contact->id()).c_str(),
                    excerpt(last.front()["message"].asString()).c_str(), last.front()["read"].asBool() ? "read" : "unread");
}

void MultiplayerContactListViewController::tableViewWillDisplayCellForRowAtIndexPath(TableView&, TableViewCell& cell,
                                                                                    IndexPath) {
    cell.setBackgroundColor({36 / 255.0f, 41 / 255.0f, 48 / 255.0f, 1});
    // The row takes the list's current width in place of the one it came with. The view is asked
    // only once it is loaded, so that sizing a row does not depend on a view that is not there.
    Rect frame = cell.frame();
    if (isViewLoaded()) frame.size.width = view()->bounds().size.width;
    cell.setFrame(frame);
}

void MultiplayerContactListViewController::openChatWith(const std::shared_ptr<Contact>& contact) {
    // The base class opens the chat whenever there is a navigation stack to use or no parent to
    // present from. Only an embedded list with a parent and no stack goes on to the modal path.
    if (NavigationController::navigationControllerOf(this) || !embedded_ || !parent_) {
        ContactListViewController::openChatWith(contact);
        return;
    }
    // The parent interface is not itself a view controller, so this casts across to the screen
    // object behind it. A parent that is not a screen cannot present anything and falls back to
    // the base class.
    auto parentScreen = dynamic_cast<ViewController*>(parent_);
    if (!parentScreen) {
        ContactListViewController::openChatWith(contact);
        return;
    }
    auto chatScreen = std::make_shared<ChatViewController>(&chat());
    // The chat screen is registered with the list and given both contacts before it is presented,
    // so it appears with its two sides already known.
    setChatViewController(chatScreen);
    chatScreen->setContact(contact);
    chatScreen->setMyContact(myContact());
    chatScreen->presentModallyFromViewControllerAnimatedHandler(*parentScreen, true, [](LarkChatViewController&, bool) {});
}

// ---- who is the player ----

bool MultiplayerContactListViewController::isOwnId(const std::string& id) const {
    // An empty id counts as the player's own, which makes resolveNewContact,
    // newAddedContactReceived and socialFriendRecord skip it without a check of their own.
    if (id.empty()) return true;
    const std::string wanted = lower(id);
    // The chat identity is the one friends and challenges know; before the chat has one, the
    // player's Game Center identities stand for it.
    std::vector<std::string> mine = {chat().user(), myContact() ? myContact()->id() : std::string()};
    if (chat().user().empty()) {
        mine.push_back(chatIdForGameCenterId(RecordsManager::sharedRecordsManager().multiplayer_gamecenterID()));
        if (auto gc = SingletonGameCenter::getInstance().getPlayerID()) mine.push_back(chatIdForGameCenterId(*gc));
    }
    // Empty candidates are passed over and case is ignored on both sides, so "AbC" and "abc" are
    // the same player. The log key holds the id, so repeated roster entries for him do not fill
    // the log.
    for (const std::string& m : mine)
        if (!m.empty() && lower(m) == wanted) {
            Log::once("friendList.self." + excerpt(id, 24), LogLevel::Info,
                      "friend list: %s is the player himself; not listed", excerpt(id).c_str());
            return true;
        }
    return false;
}

bool MultiplayerContactListViewController::isParentActive() {
    // The stand-alone list has no parent to ask and counts as active while its view is loaded and
    // sits in a window. Banners are held back while this is true.
    if (parent_) return parent_->isActive();
    return isViewLoaded() && view()->window();
}

// ---- populating ----

void MultiplayerContactListViewController::addStoredFriends() {
    // Safe to repeat: ids already listed are skipped, so the calls from viewDidLoad,
    // viewWillAppear and didFinishPopulatingContacts add only friends stored since the last one.
    for (const auto& stored : RecordsManager::sharedRecordsManager().addedFriendsContactList())
        if (stored && !stored->id().empty() && !hasContactWithId(stored->id())) newAddedContactReceived(stored);
}

void MultiplayerContactListViewController::didFinishPopulatingContacts() {
    // Taken before the stored friends are added. When there are any, the list has something to
    // show and is declared populated after kPopulateDelay even if the social query is still out;
    // with none, it waits for that query to end.
    const bool anyAdded = !RecordsManager::sharedRecordsManager().addedFriendsContactList().empty();
    addStoredFriends();
    if (anyAdded) schedule(forcePopulatedTimer_, kPopulateDelay, &L::forcePopulatedContacts);

    std::weak_ptr<bool> alive = alive_;
    auto answered = [this, alive](const std::optional<Value>& result, const std::optional<std::string>& error) {
        if (alive.expired()) return;
        socialFriendsAnswered(result, error);
    };
    BRMFacebookSessionWithCache& session = BRMFacebookSessionWithCache::instance();
    std::shared_ptr<SocialNetwork> network = session.network();
    if (!network || !session.isSessionOpen()) {
        // With no open session the error is delivered on a later turn of the run loop rather than
        // from inside this call, and goes through the same handler as a real answer. The list is
        // therefore completed in one place, socialFriendsAnswered.
        RunLoop::main().post([answered] { answered(std::nullopt, std::string(BRMFacebookSession::kSessionNotOpened)); });
        return;
    }
    network->startGraphRequest("GET", "fql", {{"q", kFriendsQuery}},
                               [answered](const std::optional<Value>& result, const std::optional<SocialError>& error) {
                                   // Only the error's domain is handed on, as text for the log;
                                   // the handler needs to know no more than that there was an
                                   // error.
                                   answered(result, error ? std::optional<std::string>(error->domain) : std::nullopt);
                               });
}

void MultiplayerContactListViewController::socialFriendsAnswered(const std::optional<Value>& result,
                                                                 const std::optional<std::string>& error) {
    // An error, a malformed answer and a good one all reach the end of this method, since a failed
    // query must still complete the list. One bad "uid" costs that friend alone, not the rest.
    if (error) {
        QM_LOG_INFO("friend list: no social friends (%s)", excerpt(*error).c_str());
    } else if (!result || !(*result)["data"].isArray()) {
        QM_LOG_WARN("friend list: the social friends answer has no \"data\" list; none added");
    } else {
        std::weak_ptr<bool> alive = alive_;
        for (const Value& user : (*result)["data"].asArray()) {
            std::optional<std::string> uid = uidText(user["uid"]);
            if (!uid) {
                QM_LOG_WARN("friend list: a social friend whose \"uid\" is not a number left out");
                continue;
            }
            // Each social id is looked up separately in the ranking service, because the list is
            // keyed by chat id and that is derived from the record's "game_center_id".
            SingletonRankingManager::getInstance().requestFriendWithFacebookIDCachedWithCompletionHandler(
                *uid, false, [this, alive](const std::optional<Value>& record, const std::optional<std::string>& e) {
                    if (alive.expired()) return;
                    socialFriendRecord(record, e);
                });
        }
    }
    // The query has ended, with friends or without: the list counts as complete.
    cancel(forcePopulatedTimer_);
    populatedContacts_ = true;
    // The parent is told kPopulateDelay seconds later, not now, which leaves time for the ranking
    // records to arrive before it decides whether to say that no friends were found.
    schedule(checkLabelTimer_, kPopulateDelay, &L::checkLabelNoFriendsWereFound);
}

void MultiplayerContactListViewController::socialFriendRecord(const std::optional<Value>& record,
                                                              const std::optional<std::string>& error) {
    if (error || !record || !record->isDictionary()) return;
    const Value& gameCenterId = (*record)["game_center_id"];
    const std::string id = gameCenterId.isString() ? chatIdForGameCenterId(gameCenterId.asString()) : std::string();
    if (id.empty()) {
        QM_LOG_WARN("friend list: a social friend's ranking record has no \"game_center_id\"; not added");
        return;
    }
    // The same friend may have come in from the stored list or the roster while the record was
    // being fetched. Such a friend is neither resolved again nor written to the player record from
    // here.
    if (isOwnId(id) || hasContactWithId(id)) return;
    newContactReceived(id);
    RecordsManager::sharedRecordsManager().addFacebookContact(Contact::contactWithId(id));
    // Restarts the wait, so each friend who comes in pushes the no-friends check back. With
    // records arriving 1.0 and 2.5 seconds after the query ended, the check runs at 5.5 seconds,
    // not at 3.
    schedule(checkLabelTimer_, kPopulateDelay, &L::checkLabelNoFriendsWereFound);
}

void MultiplayerContactListViewController::forcePopulatedContacts() {
    // This can be called directly as well as by the timer, so a pending run is withdrawn first.
    // The parent hears of completion at once here, and again when the label check runs
    // kPopulateDelay seconds later.
    cancel(forcePopulatedTimer_);
    populatedContacts_ = true;
    if (parent_) parent_->handleFinishPopulatingContacts();
    schedule(checkLabelTimer_, kPopulateDelay, &L::checkLabelNoFriendsWereFound);
}

void MultiplayerContactListViewController::checkLabelNoFriendsWereFound() {
    // Withdraws a pending check when called directly. The parent then updates its notice before it
    // is told that populating has finished.
    cancel(checkLabelTimer_);
    if (!parent_) return;
    parent_->checkLabelNoFriendsWereFound();
    parent_->handleFinishPopulatingContacts();
}

void MultiplayerContactListViewController::schedule(TimerId& timer, double delay, void (L::*call)()) {
    // A timer slot holds at most one pending call; scheduling again replaces the earlier one and
    // starts the delay afresh.
    cancel(timer);
    std::weak_ptr<bool> alive = alive_;
    TimerId* slot = &timer;
    timer = RunLoop::main().after(delay, [this, alive, slot, call] {
        // The life check must come before the slot is touched, because the slot points into this
        // object. The slot is cleared before the call, not after: the called method may schedule
        // into the same slot, and clearing afterwards would lose the new timer's id.
        if (alive.expired()) return;
        *slot = 0;
        (this->*call)();
    });
}

void MultiplayerContactListViewController::cancel(TimerId& timer) {
    // Zero means that nothing is pending, so cancelling twice, or cancelling a timer that has
    // fired, does nothing.
    if (timer) RunLoop::main().cancel(timer);
    timer = 0;
}

// ---- adding a friend ----

void MultiplayerContactListViewController::newContactReceived(const std::string& id) { resolveNewContact(id, true); }

void MultiplayerContactListViewController::oldContactReceived(const std::string& id) { resolveNewContact(id, false); }

// Names a chat id in up to three steps: the ranking record, then the social network if the record
// has a decimal social id, then Game Center if that gives no name. The contact stays hidden if the
// record cannot be had or the Game Center step fails. The flag tells a new contact, who is also
// added to the chat's buddies, from one the roster already has.
void MultiplayerContactListViewController::resolveNewContact(const std::string& id, bool subscribe) {
    if (isOwnId(id) || hasContactWithId(id)) return;
    auto contact = Contact::contactWithId(id);
    // Added before any request goes out, so that a second notice of the same id during the wait
    // finds it in the list and starts no second chain.
    addFriend(contact);  // hidden until it has a name
    if (subscribe) chat().addBuddies({id});
    std::weak_ptr<bool> alive = alive_;
    SingletonRankingManager::getInstance().requestPlayerForDisplayWithGameCenterIDCompletionHandler(
        "G:" + id, [this, alive, contact](const std::optional<Value>& record, const std::optional<std::string>& error) {
            // Compares the contact object, not just the id. If the friend was removed meanwhile,
            // or removed and added again as another object, this answer belongs to the old entry
            // and is dropped.
            if (alive.expired() || contactList().contactWithId(contact->id()) != contact) return;
            if (error || !record || !record->isDictionary()) {
                QM_LOG_INFO("friend list: %s is not known to the ranking server (%s); not shown",
                            excerpt(contact->id()).c_str(), error ? excerpt(*error).c_str() : "no record");
                return;
            }
            // A record without a textual id falls back to the one it was asked for: chat id "123"
            // was requested as "G:123", and "G:123" is then used for the Game Center lookup.
            const std::string gameCenterId =
                (*record)["game_center_id"].isString() ? (*record)["game_center_id"].asString() : "G:" + contact->id();
            const Value& fbUid = (*record)["fb_uid"];
            // "fb_uid" may be text or a whole number; a missing or unusable one becomes an empty
            // string.
            const std::string socialId = fbUid.isString() ? fbUid.asString() : uidText(fbUid).value_or(std::string());
            if (!LarkChatSocialNetwork::isDecimalId(socialId)) {
                nameFromGameCenter(contact, gameCenterId);
                return;
            }
            std::weak_ptr<bool> alive2 = alive_;
            LarkChatSocialNetwork::shared().graphRequest(
                "/" + socialId + "/?fields=id,name,picture",
                [this, alive2, contact, gameCenterId](const Value& result, const std::optional<std::string>& error) {
                    if (alive2.expired() || contactList().contactWithId(contact->id()) != contact) return;
                    // A name is what counts here. A failed request or an answer without one goes
                    // on to Game Center, even if it carried a picture.
                    if (!error && result["name"].isString() && !result["name"].asString().empty()) {
                        contact->setName(result["name"].asString());
                        contact->setPicture(pictureOf(result));
                        showResolved(contact);
                        return;
                    }
                    nameFromGameCenter(contact, gameCenterId);
                });
        });
}

void MultiplayerContactListViewController::nameFromGameCenter(const std::shared_ptr<Contact>& contact,
                                                              const std::string& gameCenterId) {
    std::shared_ptr<GameCenter> service = Platform::shared().gameCenter;
    if (!service) {
        QM_LOG_INFO("friend list: no Game Center to name %s; not shown", excerpt(contact->id()).c_str());
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    service->loadPlayers({gameCenterId}, [this, alive, contact](const std::vector<GameCenterPlayer>& players,
                                                               const std::optional<GameCenterError>& error) {
        if (alive.expired() || contactList().contactWithId(contact->id()) != contact) return;
        // An error and an empty answer differ. An error leaves the friend hidden, while an answer
        // with no player or an empty alias shows him under his chat id.
        if (error) {
            QM_LOG_INFO("friend list: no Game Center alias for %s (%s); not shown", excerpt(contact->id()).c_str(),
                        excerpt(error->domain).c_str());
            return;
        }
        std::string alias = players.empty() ? std::string() : players.front().alias;
        contact->setName(alias.empty() ? contact->id() : alias);
        showResolved(contact);
    });
}

void MultiplayerContactListViewController::showResolved(const std::shared_ptr<Contact>& contact) {
    showFriend(contact);
    QM_LOG_INFO("friend list: %s shown as \"%s\"", excerpt(contact->id()).c_str(), excerpt(contact->name()).c_str());
}

void MultiplayerContactListViewController::newAddedContactReceived(const std::shared_ptr<Contact>& stored) {
    if (!stored || isOwnId(stored->id()) || hasContactWithId(stored->id())) return;
    // The list gets its own contact, filled with the stored name and picture. Falling back to the
    // id guarantees a non-empty name, so this friend needs no request and is shown straight away.
    auto contact = Contact::contactWithId(stored->id());
    contact->setName(stored->name().empty() ? stored->id() : stored->name());
    contact->setPicture(stored->picture());
    addFriend(contact);
    chat().addBuddies({stored->id()});
    showResolved(contact);
}

// A roster entry the list does not know is resolved as an old contact; a known
// one without a name yet takes the roster's.
void MultiplayerContactListViewController::contactReceivedName(const std::string& id,
                                                               const std::optional<std::string>& name) {
    if (!hasContactWithId(id)) {
        oldContactReceived(id);
        return;
    }
    if (!name || name->empty()) return;
    // A name already set is kept, so the roster's text does not replace one found through the
    // social network or Game Center.
    if (auto contact = contactList().contactWithId(id); contact && contact->name().empty()) {
        contact->setName(*name);
        sortFriends();
    }
}

// ---- presence, messages, banners ----

int MultiplayerContactListViewController::changeContactStatusToContact(const std::string& status,
                                                                       const std::shared_ptr<Contact>& contact) {
    if (status == "available") {
        // Coming online raises a banner, going offline does not. A friend whose name is still
        // unknown gets none, as the banner would have no title; his status is passed on to the
        // list all the same.
        if (contact && !isParentActive() && !contact->name().empty())
            showBannerFor(contact, "is online.", kPresenceBannerDuration);
        return contactList().contacWentOnline(contact);
    }
    if (status == "unavailable") return contactList().contacWentOffline(contact);
    return 0;
}

void MultiplayerContactListViewController::newMessageReceived(const Value& message) {
    ContactListViewController::newMessageReceived(message);
    const std::string sender = message["sender"].isString() ? message["sender"].asString() : std::string();
    if (cellForContactId(sender))
        QM_LOG_INFO("Friends: the row of %s shows \"%s\" (%s)", excerpt(sender).c_str(),
                    excerpt(message["message"].asString()).c_str(), message["read"].asBool() ? "read" : "unread");
    // The base class has handled the message by now, so leaving here skips only the banner. The
    // same holds below for a sender who is not listed or has no name yet.
    if (isParentActive()) return;
    std::shared_ptr<Contact> contact = contactList().contactWithId(sender);
    if (!contact || contact->name().empty()) return;
    const std::string text = message["message"].isString() ? message["message"].asString() : std::string();
    // The text is cut for display, but the duration comes from the full message.
    showBannerFor(contact, bannerText(text), messageBannerDuration(text));
}

double MultiplayerContactListViewController::messageBannerDuration(const std::string& message) {
    // An empty message stays for 3 seconds and one of 10 characters for 4. The cap is reached at
    // 30 characters, so one of 100 also gets 6 seconds.
    return std::min(3.0 + 0.1 * double(characterCount(message)), 6.0);
}

std::string MultiplayerContactListViewController::bannerText(const std::string& text) {
    if (characterCount(text) <= kMaxBannerCharacters) return text;
    size_t characters = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // Continuation bytes are skipped without counting, so a cut can fall only where a
        // character starts and a multi-byte one is not split.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        // The counter is compared before it goes up, so the test holds at the start of character
        // 141. A text of 141 characters keeps its first 140 and gains three dots; one of exactly
        // 140 returned unchanged above.
        if (characters++ == kMaxBannerCharacters) return text.substr(0, i) + "...";
    }
    return text;
}

void MultiplayerContactListViewController::showBannerFor(const std::shared_ptr<Contact>& contact,
                                                         const std::string& detail, double duration) {
    std::shared_ptr<ImageAsset> picture;
    // Borrows the picture the friend's row has already loaded, so a banner starts no download.
    // Without a row, or with its remote image not there yet, the placeholder is used.
    if (MultiplayerContactCell* cell = cellForContactId(contact->id()))
        if (cell->avatarView && cell->avatarView->hasRemoteImage()) picture = cell->avatarView->image();
    if (!picture) picture = ImageAsset::named(MultiplayerContactCell::kAvatarPlaceholder);
    QM_LOG_INFO("friend list: banner \"%s\" \"%s\" for %.1f s", excerpt(contact->name()).c_str(), excerpt(detail).c_str(),
                duration);
    NotificationBannerView::showBanner(bannerText(contact->name()), detail, picture, duration);
}

// ---- rows ----

MultiplayerContactCell* MultiplayerContactListViewController::cellForContactId(const std::string& id) const {
    // Table cells are reused for other friends as the list scrolls, so the cell found for an id is
    // accepted only if the contact it holds now has that id. Callers must expect null and treat it
    // as nothing to update.
    auto* cell = dynamic_cast<MultiplayerContactCell*>(cellForId(id));
    if (!cell || !cell->contact() || cell->contact()->id() != id) return nullptr;
    return cell;
}

void MultiplayerContactListViewController::forceUpdateCell(const std::string& id) {
    if (MultiplayerContactCell* cell = cellForContactId(id)) cell->forceUpdate();
}

void MultiplayerContactListViewController::resetCell(const std::string& id) {
    if (MultiplayerContactCell* cell = cellForContactId(id)) cell->reset();
}

void MultiplayerContactListViewController::resetCells() {
    // Works on copied ids: each of the two calls takes the contact list's lock and releases it on
    // return, so no lock from here is held while rows are reset.
    std::vector<std::string> ids = onlineContactIds();
    for (const std::string& id : offlineContactIds()) ids.push_back(id);
    for (const std::string& id : ids) resetCell(id);
}

std::vector<std::string> MultiplayerContactListViewController::onlineContactIds() {
    // The lock covers the walk over the section, which must not change under the loop. The caller
    // gets plain ids that stay valid afterwards, though a friend may have changed section by then.
    std::lock_guard lock(contactList().mutex());
    std::vector<std::string> ids;
    for (const auto& c : contactList().onlineContacts()) ids.push_back(c->id());
    return ids;
}

std::vector<std::string> MultiplayerContactListViewController::offlineContactIds() {
    std::lock_guard lock(contactList().mutex());
    std::vector<std::string> ids;
    for (const auto& c : contactList().offlineContacts()) ids.push_back(c->id());
    return ids;
}

bool MultiplayerContactListViewController::isContactOnline(const std::string& id) {
    std::shared_ptr<Contact> contact = contactList().contactWithId(id);
    // A friend still waiting for his name is hidden and counts as not online here, whatever his
    // presence says.
    return contact && !contact->hidden() && contact->online();
}

int MultiplayerContactListViewController::getNumberOfContacts() {
    // Both sections are counted under one lock, so a friend moving from one to the other is not
    // counted twice or missed.
    std::lock_guard lock(contactList().mutex());
    return int(contactList().onlineContacts().size() + contactList().offlineContacts().size());
}

std::optional<std::string> MultiplayerContactListViewController::getNameWithFriendID(const std::string& id) {
    std::shared_ptr<Contact> contact = contactList().contactWithId(id);
    if (!contact || contact->name().empty()) return std::nullopt;
    return contact->name();
}

std::optional<std::string> MultiplayerContactListViewController::getURLStringForPictureWithFriendID(const std::string& id) {
    std::shared_ptr<Contact> contact = contactList().contactWithId(id);
    if (!contact || contact->picture().empty()) return std::nullopt;
    return contact->picture();
}

void MultiplayerContactListViewController::invitePlayerFromCell(MultiplayerContactCell& cell) {
    // The friend may have gone offline since the button was drawn, so his state is checked again
    // at the press; the parent is asked only for a contact who is online now.
    if (!cell.contact() || !cell.contact()->online()) return;
    if (parent_) parent_->invitePlayer(cell.contact()->id());
}

bool MultiplayerContactListViewController::isContactChallenging(const std::shared_ptr<Contact>& contact) {
    return contact && isContactIdChallenging(contact->id());
}

bool MultiplayerContactListViewController::isContactIdChallenging(const std::string& id) {
    FriendMatchMaker* maker = parent_ ? parent_->friendMatchMaker() : nullptr;
    return maker && maker->hasMatchInviteWithPlayerID(id);
}

// ---- challenge marks ----

// The matchmaker files a challenge after telling of it: the row reads it on the next turn.
void MultiplayerContactListViewController::markCell(const std::string& id) {
    std::weak_ptr<bool> alive = alive_;
    // The row is looked up when the posted task runs, not when it is posted, since the cell may be
    // showing someone else by then. An id without a row changes nothing.
    RunLoop::main().post([this, alive, id] {
        if (alive.expired()) return;
        if (MultiplayerContactCell* cell = cellForContactId(id)) cell->handleContactChallengeChangeStatus();
    });
}

void MultiplayerContactListViewController::receivedMatchInvite(const Notification& note) {
    const std::string creator = note.userInfo["invitation"]["creator"].isString()
                                    ? note.userInfo["invitation"]["creator"].asString() : std::string();
    if (creator.empty()) return;
    // The parent reacts to the challenge first and may close this list while doing so. The local
    // weak reference survives that, and the check after the call stops the method before it uses a
    // member of a destroyed object.
    std::weak_ptr<bool> alive = alive_;
    if (parent_) parent_->handleMatchInvite(creator);
    if (alive.expired()) return;
    markCell(creator);
    // The row is marked whether or not the screen is on show; only the banner depends on it, and
    // on the challenger being listed with a name.
    if (isParentActive()) return;
    std::shared_ptr<Contact> contact = contactList().contactWithId(creator);
    if (contact && !contact->name().empty()) showBannerFor(contact, "has challenged you!", kChallengeBannerDuration);
}

void MultiplayerContactListViewController::receivedMatchAccept(const Notification& note) {
    const Value& creator = note.userInfo["invitation"]["creator"];
    if (creator.isString()) markCell(creator.asString());
}

void MultiplayerContactListViewController::receivedMatchCancel(const Notification& note) {
    const Value& invitation = note.userInfo["invitation"];
    const std::string invited = invitation["invited"].isString() ? invitation["invited"].asString() : std::string();
    const std::string creator = invitation["creator"].isString() ? invitation["creator"].asString() : std::string();
    // Either side can have made the challenge, and the player himself has no row. If he challenged
    // "a", the invited "a" has a row and is marked; if "a" challenged him, the invited id finds no
    // row and the creator "a" is marked instead.
    if (!invited.empty() && cellForContactId(invited))
        markCell(invited);
    else if (!creator.empty())
        markCell(creator);
}

void MultiplayerContactListViewController::receivedMatchReject(const Notification& note) {
    // A rejection is marked on the row of the one who was invited, unlike an acceptance, which
    // goes by the creator.
    const Value& invited = note.userInfo["invitation"]["invited"];
    if (invited.isString()) markCell(invited.asString());
}

}  // namespace qm
