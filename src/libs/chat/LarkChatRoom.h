#pragma once
#include <string>

#include "libs/chat/LarkChatStreamDelegate.h"

namespace qm {

class LarkChatManager;
class LarkChatRoom;
class XmlElement;

// Hears what one room reports; every operation is optional. Occupants are
// named by their address in the room (room address + "/" + nickname).
class LarkChatRoomDelegate {
public:
    virtual ~LarkChatRoomDelegate() = default;
    // The own presence came back from the room while joining.
    virtual void roomDidJoin(LarkChatRoom& /*room*/) {}
    // The room refused the join (banned, full, members only, nickname taken...);
    // the reason is the error's condition, e.g. "forbidden".
    virtual void roomDidFailToJoin(LarkChatRoom& /*room*/, const std::string& /*reason*/) {}
    // Any available presence of another occupant, a status change included.
    virtual void roomOccupantDidJoinWithPresence(LarkChatRoom& /*room*/, const std::string& /*occupant*/,
                                                 const XmlElement& /*presence*/) {}
    // Not called by this room: changes arrive as joins (above).
    virtual void roomOccupantDidUpdateWithPresence(LarkChatRoom& /*room*/, const std::string& /*occupant*/,
                                                   const XmlElement& /*presence*/) {}
    virtual void roomOccupantDidLeaveWithPresence(LarkChatRoom& /*room*/, const std::string& /*occupant*/,
                                                  const XmlElement& /*presence*/) {}
    // The server confirmed the own leave, or the chat stream went down.
    virtual void roomDidLeave(LarkChatRoom& /*room*/) {}
    virtual void roomDidDestroy(LarkChatRoom& /*room*/) {}
    virtual void roomDidReceiveMessageFromOccupant(LarkChatRoom& /*room*/, const XmlElement& /*message*/,
                                                   const std::string& /*occupant*/) {}
};

// One multi-user chat room (XEP-0045) as the client sees it: the join and leave
// presences, and the room's presences and messages read off the chat stream.
// Once activated it listens to the stream until it is destroyed.
class LarkChatRoom : public LarkChatStreamDelegate {
public:
    enum class State { Idle, Joining, Joined, Left };
    static constexpr const char* kMucNs = "http://jabber.org/protocol/muc";
    static constexpr const char* kMucUserNs = "http://jabber.org/protocol/muc#user";

    LarkChatRoom(std::string roomJid, LarkChatRoomDelegate* delegate) : roomJid_(std::move(roomJid)), delegate_(delegate) {}
    ~LarkChatRoom() override;
    LarkChatRoom(const LarkChatRoom&) = delete;
    LarkChatRoom& operator=(const LarkChatRoom&) = delete;

    void activate(LarkChatManager& chat);
    // Enters with this nickname, asking for no history and giving no password.
    void joinRoomUsingNickname(const std::string& nickname);
    // Asks to leave; the state stays until the room confirms (roomDidLeave).
    void leaveRoom();
    void sendMessage(const std::string& text);

    const std::string& roomJid() const { return roomJid_; }
    const std::string& nickname() const { return nickname_; }
    std::string occupantAddress() const { return roomJid_ + "/" + nickname_; }
    State state() const { return state_; }
    bool isJoined() const { return state_ == State::Joined; }
    // The room's own address or one of its occupants', in any letter case.
    bool isFromRoom(const std::string& address) const;

    bool chatStreamDidReceiveStanza(const XmlElement& stanza) override;
    void chatStreamDidDisconnect() override;

private:
    void receivePresence(const XmlElement& presence, const std::string& from);

    std::string roomJid_;
    LarkChatRoomDelegate* delegate_;
    LarkChatManager* chat_ = nullptr;
    std::string nickname_;
    State state_ = State::Idle;
};

}  // namespace qm
