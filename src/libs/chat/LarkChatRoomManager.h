#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/RunLoop.h"
#include "libs/chat/LarkChatManager.h"
#include "libs/chat/LarkChatRoom.h"
#include "libs/chat/LarkChatStreamDelegate.h"
#include "libs/chat/XmlElement.h"

namespace qm {

// The one chat room the lobby meets in: finds it (by name, or among the rooms
// whose address begins with the application token), joins it with a time-out,
// keeps its occupants' last presences and posts every change. Each occupant
// announces a small status code ("customStatus"). Main thread only.
class LarkChatRoomManager : public LarkChatStreamDelegate, public LarkChatRoomDelegate {
public:
    using JoinHandler = std::function<void(bool success, const std::optional<LarkChatError>& error)>;
    static constexpr double kJoinTimeout = 20.0;
    static constexpr int kErrorCode = 1;
    static constexpr const char* kUsersHaveChangedNotification = "LARKCHAT_NOTIFY_USERS_HAVE_CHANGED";
    static constexpr const char* kDiscoItemsNs = "http://jabber.org/protocol/disco#items";

    // Over the shared chat manager.
    static LarkChatRoomManager& sharedInstance();
    static void resetSharedInstance();  // tests

    explicit LarkChatRoomManager(LarkChatManager& chat);
    ~LarkChatRoomManager() override;
    LarkChatRoomManager(const LarkChatRoomManager&) = delete;
    LarkChatRoomManager& operator=(const LarkChatRoomManager&) = delete;

    // "conference." + the chat host, and a room's address there.
    std::string conferenceUrl() const;
    std::string getRoomIdString(const std::string& roomId) const;

    // The handler hears once: (true, none) in the room, or (false, error with
    // code 1) when the stream is disconnected, the room refused or left, or
    // 20 s passed. An empty id looks for the application's room first.
    void joinRoomWithIdWithCompletionHandler(const std::string& roomId, JoinHandler handler);
    // The room found last time, or a search.
    void joinRoomWithCompletionHandler(JoinHandler handler);
    // The joined flag and the occupants stay until the room confirms.
    void leaveRoom();
    // Announces the code to the room; nothing without a room.
    void changeUserCustomStatusTo(int code);
    // Raw id -> code of every occupant who is a player of this application on
    // the chat host; a missing or unreadable code reads 0.
    std::map<std::string, int> getAllOccupantsIdAndCustomStatus() const;
    std::vector<std::string> getAllOccupantsId() const;
    bool sendMessageToRoom(const std::string& text);
    void createChatRoomWithId(const std::string& roomId);

    bool isOnline() const { return isOnline_; }
    void setRoomStatusToOnline() { isOnline_ = true; }
    void setRoomStatusToOffline() { isOnline_ = false; }

    void requestListOfRoomsAvailable();
    void joinRoom(const std::string& roomJid);
    void respondToJoinBlockWithSucess();
    void respondToJoinBlockWithError(const LarkChatError& error);
    void handleTimeOut();
    // Posts kUsersHaveChangedNotification from this manager with
    // {"usersInRoom": occupant address -> presence XML}.
    void notifyOccupantsHaveChanged();

    // A room list: a "result" iq whose "query" is in the disco#items namespace.
    static bool isListOfRooms(const XmlElement& iq);
    static std::vector<const XmlElement*> getListOfRooms(const XmlElement& iq);
    // The items whose "jid" begins with the text.
    static std::vector<const XmlElement*> getListOfRoomsWithSuffix(const XmlElement& iq, const std::string& prefix);

    const std::string& roomJid() const { return roomJid_; }
    LarkChatRoom* room() const { return room_.get(); }
    const std::map<std::string, XmlElement>& occupants() const { return occupantsDictionary_; }
    bool hasJoinPending() const { return bool(joinRoomBlockToReturn_); }
    bool isWaitingForRoomList() const { return !discoveryId_.empty(); }

    // LarkChatStreamDelegate: the room list, and only the answer to our own request.
    bool chatStreamDidReceiveStanza(const XmlElement& stanza) override;

    // LarkChatRoomDelegate: only the current room counts (or, after a leave with
    // no room since, the room left).
    void roomDidJoin(LarkChatRoom& room) override;
    void roomDidFailToJoin(LarkChatRoom& room, const std::string& reason) override;
    void roomOccupantDidJoinWithPresence(LarkChatRoom& room, const std::string& occupant,
                                         const XmlElement& presence) override;
    void roomOccupantDidUpdateWithPresence(LarkChatRoom& room, const std::string& occupant,
                                           const XmlElement& presence) override;
    void roomOccupantDidLeaveWithPresence(LarkChatRoom& room, const std::string& occupant,
                                          const XmlElement& presence) override;
    void roomDidLeave(LarkChatRoom& room) override;
    void roomDidDestroy(LarkChatRoom& room) override;

private:
    // False (the handler told) while the stream is disconnected.
    bool beginJoin(JoinHandler handler);
    bool counts(const LarkChatRoom& room) const;
    void scheduleTimeOut();
    void cancelTimeOuts();
    void retireRoom();
    void sweepLeftRooms();
    static LarkChatError error(const std::string& text) { return LarkChatError{text, kErrorCode}; }

    LarkChatManager& chat_;
    JoinHandler joinRoomBlockToReturn_;
    bool hasAddedToDelegate_ = false;
    std::string roomJid_;
    std::unique_ptr<LarkChatRoom> room_;
    std::map<std::string, XmlElement> occupantsDictionary_;
    bool isOnline_ = false;
    // Rooms replaced or left: they still hear their room until it confirms the leave.
    std::vector<std::unique_ptr<LarkChatRoom>> retiredRooms_;
    const LarkChatRoom* lastLeft_ = nullptr;
    std::vector<TimerId> timeOuts_;
    std::string discoveryId_;  // the id of the room-list request waiting for its answer
    int discoveryCounter_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace qm
