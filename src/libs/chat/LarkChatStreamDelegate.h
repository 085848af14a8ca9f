#pragma once

namespace qm {

class XmlElement;

// Sees what the chat stream delivers before the chat manager's own handling
// (rooms listen this way), and hears when the stream goes down. Main thread.
class LarkChatStreamDelegate {
public:
    virtual ~LarkChatStreamDelegate() = default;
    // True when the stanza was this listener's; the manager then leaves it alone.
    // Every listener sees every stanza, whether an earlier one took it or not.
    virtual bool chatStreamDidReceiveStanza(const XmlElement& /*stanza*/) { return false; }
    // The session ended or broke: nothing sent before reaches anyone any more.
    virtual void chatStreamDidDisconnect() {}
};

}  // namespace qm
