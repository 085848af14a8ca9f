#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qm {

// What one login needs: where the server is, which CA vouches for it, and the account.
struct LarkChatLogin {
    std::string host;  // the chat host: the address domain and the certificate's name
    std::string address;  // where to connect when it is not the chat host itself; empty: the host
    int port = 5222;
    std::string caFile;
    std::string localPart;  // login prefix + raw id
    std::string password;
    std::vector<std::string> features;  // extra features advertised through entity capabilities
};

// What a login attempt reports to the main thread.
enum class LarkChatStreamEvent {
    Registering,          // authentication refused: registering the account on a second connection
    Online,               // authenticated and bound; the detail is the bound address
    RegistrationRefused,  // the server would not register the account; the detail says why
    LoginRefused,         // authentication refused even after registering
    InsecureServer,       // no STARTTLS or a certificate we do not trust: no credentials went out
    Unreachable,          // the connection could not be made or broke before the login ended
    Dropped,              // an established session was lost (stream error, closed, keep-alive)
    Stanza,               // a message, presence or iq for the game; the detail is its XML text
};

// The XMPP stream, run by gloox on a chat thread of its own: the connect, the TLS
// handshake, every read and write happen there, so no frame waits on the network.
// Events come back as tasks on the main run loop; those of an attempt that was
// closed or replaced are dropped. Calls are made on the main thread.
class LarkChatStream {
public:
    using EventHandler = std::function<void(LarkChatStreamEvent, const std::string& detail)>;

    LarkChatStream();
    ~LarkChatStream();  // ends the session and joins the chat thread
    LarkChatStream(const LarkChatStream&) = delete;
    LarkChatStream& operator=(const LarkChatStream&) = delete;

    // Ends any session and starts a login with these credentials.
    void open(LarkChatLogin login, EventHandler handler);
    // Ends the session once what was sent before has gone out; no event follows.
    void close();
    // A ready stanza, written as it is; dropped when the session is not online.
    void sendElement(std::string xml);
    // Announces the session as available (with its capabilities) or unavailable;
    // dropped when the session is not online.
    void setAvailable(bool available);

    // The keep-alive ping: sent after this many idle seconds; no answer within the
    // time-out counts as a lost connection.
    void setKeepAlive(double intervalSeconds, double timeoutSeconds);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace qm
