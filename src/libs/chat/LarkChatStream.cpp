/*
 * Runs one XMPP session at a time on a dedicated chat thread and reports what happens to the main
 * run loop. The public calls queue tasks; the thread's loop runs them in order and between batches
 * polls the current Session, which connects, logs in, registers if needed and keeps the connection
 * alive. Each open() or close() raises a generation number. The chat thread compares it to give up
 * an outdated connect, and the main thread to drop late events.
 */
#include "libs/chat/LarkChatStream.h"

#include <fcntl.h>
#include <gloox/capabilities.h>
#include <gloox/client.h>
#include <gloox/disco.h>
#include <gloox/connectionlistener.h>
#include <gloox/connectiontcpclient.h>
#include <gloox/eventhandler.h>
#include <gloox/loghandler.h>
#include <gloox/registration.h>
#include <gloox/registrationhandler.h>
#include <netdb.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "core/Log.h"
#include "core/RunLoop.h"
#include "libs/chat/LarkChatTls.h"

namespace qm {
namespace {

using SteadyClock = std::chrono::steady_clock;
using Cancelled = std::function<bool()>;

// A quiet session goes round the loop about 50 times a second with this value; a longer wait would
// save wake-ups but delay queued sends.
constexpr int kRecvMicroseconds = 20000;  // how long one read waits before queued sends go out
// Counted afresh for each address: a host that resolves to two silent addresses takes up to 30 s
// to fail.
constexpr auto kConnectTimeout = std::chrono::seconds(15);

// A TCP connect that gives up when the attempt is cancelled, so closing the
// stream or quitting never waits for a host that does not answer.
int connectWithin(const std::string& host, int port, const Cancelled& cancelled, std::string& error) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    std::string service = std::to_string(port);
    if (int rc = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &found); rc != 0) {
        error = std::string("cannot resolve ") + host + ": " + ::gai_strerror(rc);
        return -1;
    }
    int fd = -1;
    // The addresses are tried in the resolver's order, IPv4 or IPv6, and the first that connects
    // wins.
    for (addrinfo* a = found; a && fd < 0 && !cancelled(); a = a->ai_next) {
        int s = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (s < 0) continue;
        bool connected = ::connect(s, a->ai_addr, a->ai_addrlen) == 0;
        // A non-blocking connect normally ends up here: it goes on in the background, and the
        // socket turns writable once the outcome is known.
        if (!connected && errno == EINPROGRESS) {
            auto deadline = SteadyClock::now() + kConnectTimeout;
            pollfd p{s, POLLOUT, 0};
            while (!cancelled() && SteadyClock::now() < deadline) {
                // Waiting in slices of 50 ms lets a cancellation be noticed quickly; an empty
                // slice or an interrupted call just goes round to test it and the deadline again.
                int n = ::poll(&p, 1, 50);
                if (n < 0 && errno != EINTR) break;
                if (n <= 0) continue;
                // A refused connect makes the socket writable as well, so only SO_ERROR tells
                // success (0) from failure.
                int soError = 0;
                socklen_t len = sizeof soError;
                ::getsockopt(s, SOL_SOCKET, SO_ERROR, &soError, &len);
                connected = soError == 0;
                if (!connected) error = std::string("cannot connect: ") + std::strerror(soError);
                break;
            }
        }
        // The error text of a failed address stays even if a later one connects, so it means
        // something only when the result is -1.
        if (!connected) {
            ::close(s);
            continue;
        }
        ::fcntl(s, F_SETFL, ::fcntl(s, F_GETFL) & ~O_NONBLOCK);  // gloox reads with its own poll
        fd = s;
    }
    ::freeaddrinfo(found);
    // No text was set if the wait ran out, was cancelled, or no socket could be made.
    if (fd < 0 && error.empty()) error = cancelled() ? "cancelled" : "cannot connect to " + host;
    return fd;
}

// gloox's TCP connection on a socket we connected ourselves (cancellable, so
// closing the stream or quitting never waits on gloox's own blocking connect).
class ChatConnection : public gloox::ConnectionTCPClient {
public:
    ChatConnection(gloox::ConnectionDataHandler* handler, const gloox::LogSink& log, const std::string& host,
                   int port, int socket)
        : ConnectionTCPClient(handler, log, host, port) {
        m_socket = socket;  // ConnectionTCPClient::connect() then skips its own lookup
    }
};

// The client with raw writes for the stanzas the game builds itself, and raw
// reads of what the game handles: every message and presence once logged in
// (gloox would refuse the game's own message types), and the iq answers and
// pushes of the roster and the profile node. Other iqs (ping, disco,
// registration) stay gloox's.
class ChatClient : public gloox::Client {
public:
    using gloox::Client::Client;
    // Runs on the chat thread, inside recv(). It gets the stanza as text because the tag itself
    // remains gloox's.
    std::function<void(const std::string&)> onStanza;

    // Nothing is checked or escaped here: the text must be a complete, well-formed stanza, since a
    // server ends the stream on malformed XML.
    void sendXml(const std::string& xml) { gloox::ClientBase::send(xml); }

    void handleTag(gloox::Tag* tag) override {
        // Until login is through, everything goes to gloox, which needs the stream's features and
        // the authentication answers. A stanza taken here does not reach gloox's own handlers.
        if (tag && onStanza && authed() && isForTheGame(*tag)) {
            onStanza(tag->xml());
            return;
        }
        gloox::Client::handleTag(tag);
    }

private:
    static bool isForTheGame(const gloox::Tag& tag) {
        const std::string& name = tag.name();
        if (name == "message" || name == "presence") return true;
        if (name != "iq") return false;
        // Answers to the game's own iqs; a request under such an id is gloox's to refuse.
        const std::string& type = tag.findAttribute("type");
        // The prefix must stand at the very start. An id "lc-7" with type "result" is the game's;
        // the same id with type "get" is left to gloox unless it carries a roster query.
        if (tag.findAttribute("id").rfind("lc-", 0) == 0 && (type == "result" || type == "error")) return true;
        // Roster pushes start at the server and carry its ids, so they are known by their
        // namespace instead.
        return tag.findChild("query", "xmlns", "jabber:iq:roster") != nullptr;
    }
};

// gloox's own log, warnings and errors only: its traffic lines would carry the
// SASL exchange, which must never reach a log.
class GlooxLog : public gloox::LogHandler {
public:
    void handleLog(gloox::LogLevel level, gloox::LogArea, const std::string& message) override {
        if (level == gloox::LogLevelError) QM_LOG_WARN("LarkChat: XMPP: %s", message.c_str());
    }
};

// The status is a set of bits and several may be on: expired together with wrong peer reads
// "expired, issued for another host", in the table's order. If no listed bit is on, the text is
// "rejected".
std::string certificateProblems(int status) {
    static const std::pair<int, const char*> names[] = {
        {gloox::CertInvalid, "not trusted"},          {gloox::CertSignerUnknown, "unknown issuer"},
        {gloox::CertRevoked, "revoked"},              {gloox::CertExpired, "expired"},
        {gloox::CertNotActive, "not yet valid"},      {gloox::CertWrongPeer, "issued for another host"},
        {gloox::CertSignerNotCa, "signer is not a CA"},
    };
    std::string text;
    for (auto [bit, name] : names)
        if (status & bit) text += (text.empty() ? "" : ", ") + std::string(name);
    return text.empty() ? "rejected" : text;
}

// Only a stream error needs the client, for the details the server gave; without a client the
// number reads -1.
std::string describe(gloox::ConnectionError e, const ChatClient* client) {
    switch (e) {
        case gloox::ConnStreamError: {
            std::string text = client ? client->streamErrorText() : std::string();
            return "stream error " + std::to_string(client ? int(client->streamError()) : -1) +
                   (text.empty() ? "" : ": " + text);
        }
        case gloox::ConnStreamClosed: return "the server closed the stream";
        case gloox::ConnIoError: return "connection lost";
        case gloox::ConnParseError: return "the server sent malformed XML";
        case gloox::ConnConnectionRefused: return "connection refused";
        case gloox::ConnDnsError: return "host not found";
        case gloox::ConnNoSupportedAuth: return "no authentication mechanism in common";
        case gloox::ConnUserDisconnected: return "disconnected";
        default: return "connection error " + std::to_string(int(e));
    }
}

std::string registrationProblem(gloox::RegistrationResult r) {
    switch (r) {
        case gloox::RegistrationConflict: return "the account exists (conflict)";
        case gloox::RegistrationNotAcceptable: return "not acceptable";
        case gloox::RegistrationNotAllowed: return "not allowed";
        case gloox::RegistrationNotAuthorized: return "not authorized";
        case gloox::RegistrationBadRequest: return "bad request";
        case gloox::RegistrationForbidden: return "forbidden";
        case gloox::RegistrationRequired: return "registration required";
        case gloox::RegistrationUnexpectedRequest: return "unexpected request";
        // The number keeps a result without a text of its own recognisable.
        default: return "error " + std::to_string(int(r));
    }
}

using Post = std::function<void(LarkChatStreamEvent, std::string)>;

// One login attempt on the chat thread: the login connection, then, when the
// account is unknown, a registration connection without credentials and a
// second login. gloox objects are never destroyed inside their own callbacks:
// the callbacks note the next step and poll() takes it.
class Session : public gloox::ConnectionListener, public gloox::RegistrationHandler, public gloox::EventHandler {
public:
    Session(LarkChatLogin login, Post post, Cancelled cancelled, double pingInterval, double pingTimeout)
        : login_(std::move(login)), post_(std::move(post)), cancelled_(std::move(cancelled)),
          pingInterval_(pingInterval), pingTimeout_(pingTimeout) {}
    ~Session() override { drop(); }

    void start() { begin(Stage::Login); }
    bool finished() const { return stage_ == Stage::Finished; }

    void poll() {
        // The step is cleared before begin() because onDisconnect() ignores a disconnect while a
        // step is pending; left set, it would hide a failure of the new connection.
        if (next_ != Stage::Finished) {
            Stage next = next_;
            next_ = Stage::Finished;
            begin(next);
            return;
        }
        if (!client_) return;
        // The callbacks run inside recv(), so a ping answer that has just come in is counted
        // before keepAlive() looks at the time-out.
        client_->recv(kRecvMicroseconds);
        keepAlive();
    }

    void send(const std::string& xml) {
        if (stage_ == Stage::Online && client_) client_->sendXml(xml);
    }

    void setAvailable(bool available) {
        if (stage_ == Stage::Online && client_)
            client_->setPresence(available ? gloox::Presence::Available : gloox::Presence::Unavailable, 0);
    }

    // Ends the session; nothing more is reported.
    void close() {
        // Stays true from here on, so a closed session cannot report again; open() builds a new
        // one.
        closing_ = true;
        drop();
        stage_ = Stage::Finished;
    }

    // ConnectionListener
    void onConnect() override {
        // The registration connection has no credentials, so being connected here means only that
        // the stream is ready to ask for the registration fields.
        if (stage_ == Stage::Register) {
            registration_->fetchRegistrationFields();
            return;
        }
        stage_ = Stage::Online;
        lastActivity_ = SteadyClock::now();
        // The full address includes the resource bound for this session.
        post_(LarkChatStreamEvent::Online, client_->jid().full());
    }

    void onDisconnect(gloox::ConnectionError e) override {
        // Three disconnects are no news: one we asked for, one after the end was reported, and one
        // while poll() is about to open the next connection, as after a successful registration.
        if (closing_ || stage_ == Stage::Finished || next_ != Stage::Finished) return;
        Stage stage = stage_;
        if (e == gloox::ConnTlsFailed || e == gloox::ConnTlsNotAvailable) {
            finish(LarkChatStreamEvent::InsecureServer,
                   e == gloox::ConnTlsNotAvailable ? "the server offers no STARTTLS"
                                                   : "the server's certificate is " + certificateProblem_);
        } else if (e == gloox::ConnAuthenticationFailed && stage == Stage::Login) {
            // A refusal does not tell an unknown account from a wrong password, so both lead to
            // registration. With a wrong password for an existing account the server then
            // typically answers with a conflict, and the attempt ends as RegistrationRefused.
            post_(LarkChatStreamEvent::Registering, {});
            next_ = Stage::Register;
        } else if (e == gloox::ConnAuthenticationFailed) {
            finish(LarkChatStreamEvent::LoginRefused, "authentication refused");
        } else if (stage == Stage::Online) {
            finish(LarkChatStreamEvent::Dropped, describe(e, client_.get()));
        } else {
            finish(LarkChatStreamEvent::Unreachable, describe(e, client_.get()));
        }
    }

    bool onTLSConnect(const gloox::CertInfo& info) override {
        if (info.status == gloox::CertOk) return true;
        // Kept for onDisconnect(), which puts it in the InsecureServer detail when the TLS failure
        // arrives there.
        certificateProblem_ = certificateProblems(info.status);
        return false;  // gloox ends the stream before any credentials go out
    }

    // RegistrationHandler
    void handleRegistrationFields(const gloox::JID&, int, std::string) override { createAccount(); }
    // A server may offer plain fields, a form or both; each leads to createAccount(), which sends
    // one request per connection.
    void handleDataForm(const gloox::JID&, const gloox::DataForm&) override { createAccount(); }
    void handleAlreadyRegistered(const gloox::JID&) override {
        finish(LarkChatStreamEvent::RegistrationRefused, "already registered");
    }
    void handleOOB(const gloox::JID&, const gloox::OOB&) override {
        finish(LarkChatStreamEvent::RegistrationRefused, "the server registers out of band only");
    }
    void handleRegistrationResult(const gloox::JID&, gloox::RegistrationResult result) override {
        if (result == gloox::RegistrationSuccess) {
            // Registering does not log in, and this client was built without an account, so a
            // fresh connection with credentials has to follow.
            next_ = Stage::LoginAfterRegister;
            return;
        }
        finish(LarkChatStreamEvent::RegistrationRefused, registrationProblem(result));
    }

    // EventHandler: the keep-alive's answers
    void handleEvent(const gloox::Event& event) override {
        // An error answer counts as well: a server that refuses the ping is still there.
        if (event.eventType() == gloox::Event::PingPong || event.eventType() == gloox::Event::PingError)
            pingSent_.reset();
        lastActivity_ = SteadyClock::now();
    }

private:
    // LoginAfterRegister is separate from Login so that a second refusal ends the attempt instead
    // of registering again in a circle.
    enum class Stage { Login, Register, LoginAfterRegister, Online, Finished };

    void begin(Stage stage) {
        drop();
        stage_ = stage;
        std::string error;
        // Only the TCP connect uses the other address; the account's domain and the name given to
        // the TLS layer remain the host.
        const std::string& address = login_.address.empty() ? login_.host : login_.address;
        // This holds up the chat thread, so queued tasks wait until it returns; the cancelled
        // check is what lets a newer open() or close() through.
        int socket = connectWithin(address, login_.port, cancelled_, error);
        if (socket < 0) {
            finish(LarkChatStreamEvent::Unreachable, error);
            return;
        }
        bool withCredentials = stage != Stage::Register;
        // With an account gloox authenticates by itself; given only the server name it stops once
        // the stream is ready, as registration needs.
        gloox::JID jid;
        jid.setUsername(login_.localPart);
        jid.setServer(login_.host);
        client_ = withCredentials ? std::make_unique<ChatClient>(jid, login_.password, login_.port)
                                  : std::make_unique<ChatClient>(login_.host);
        // Must stay required: the PLAIN mechanism chosen below sends the password itself, with
        // only TLS to hide it.
        client_->setTls(gloox::TLSRequired);
        client_->setEncryptionImpl(new LarkChatTls(client_.get(), login_.host, login_.caFile));  // owned
        client_->setCompression(false);
        client_->setSASLMechanisms(gloox::SaslMechPlain);
        // The game handles the roster stanzas itself, through ChatClient::handleTag().
        client_->disableRoster();
        // gloox sends this presence at login; the game announces itself once it
        // has heard of the login, so until then the session stays unavailable.
        client_->presence().setPresence(gloox::Presence::Unavailable);
        if (withCredentials) {
            // The capabilities in our presence carry a hash over these features, so others can
            // learn what this client supports.
            for (const auto& feature : login_.features) client_->disco()->addFeature(feature);
            client_->addPresenceExtension(new gloox::Capabilities(client_->disco()));  // owned
        }
        client_->logInstance().registerLogHandler(gloox::LogLevelError, gloox::LogAreaAll, &log_);
        client_->registerConnectionListener(this);
        client_->onStanza = [this](const std::string& xml) { post_(LarkChatStreamEvent::Stanza, xml); };
        // The connection takes over the socket here. A return added between the connect and this
        // line would have to close it.
        client_->setConnectionImpl(
            new ChatConnection(client_.get(), client_->logInstance(), login_.host, login_.port, socket));  // owned
        if (stage == Stage::Register) {
            registration_ = std::make_unique<gloox::Registration>(client_.get());
            registration_->registerRegistrationHandler(this);
        }
        // False means that connect() does not block until the session ends; the recv() calls in
        // poll() drive the rest.
        client_->connect(false);
    }

    void createAccount() {
        if (accountRequested_ || !registration_) return;
        accountRequested_ = true;
        gloox::RegistrationFields fields;
        fields.username = login_.localPart;
        fields.password = login_.password;
        registration_->createAccount(gloox::Registration::FieldUsername | gloox::Registration::FieldPassword,
                                     fields);
    }

    void keepAlive() {
        if (stage_ != Stage::Online || !client_) return;
        auto now = SteadyClock::now();
        // One ping is out at a time. With the defaults of 60 and 30 s, a silent server is given up
        // about 90 s after the last recorded activity.
        if (pingSent_) {
            if (now - *pingSent_ > std::chrono::duration<double>(pingTimeout_)) {
                // The client may be dropped right here because keepAlive() is called from poll(),
                // outside gloox's callbacks.
                finish(LarkChatStreamEvent::Dropped, "the server stopped answering the keep-alive ping");
                drop();
            }
            return;
        }
        if (now - lastActivity_ > std::chrono::duration<double>(pingInterval_)) {
            pingSent_ = now;
            client_->xmppPing(gloox::JID(login_.host), this);
        }
    }

    // The first ending wins, so an attempt reports one final event at most. The client is left
    // alone since this may run inside one of its callbacks; close() or the next open() frees it.
    void finish(LarkChatStreamEvent event, std::string detail) {
        if (stage_ == Stage::Finished) return;
        stage_ = Stage::Finished;
        next_ = Stage::Finished;
        post_(event, std::move(detail));
    }

    void drop() {
        if (!client_) return;
        bool wasClosing = closing_;
        // Restored below, because begin() also comes through here between two connections and the
        // next one's disconnects must be reported.
        closing_ = true;  // the disconnect below reports nothing
        client_->disconnect();
        // The registration refers to the client, so it has to go first.
        registration_.reset();
        client_.reset();
        closing_ = wasClosing;
        pingSent_.reset();
        accountRequested_ = false;
    }

    LarkChatLogin login_;
    Post post_;
    Cancelled cancelled_;
    double pingInterval_;
    double pingTimeout_;
    // Declared before client_, which keeps a pointer to it, so it is destroyed after the client.
    GlooxLog log_;
    std::unique_ptr<ChatClient> client_;
    std::unique_ptr<gloox::Registration> registration_;
    Stage stage_ = Stage::Login;
    Stage next_ = Stage::Finished;  // the connection poll() opens next; Finished: none
    bool closing_ = false;
    bool accountRequested_ = false;
    // Used as it stands when TLS fails before a certificate was judged.
    std::string certificateProblem_ = "rejected";
    SteadyClock::time_point lastActivity_ = SteadyClock::now();
    std::optional<SteadyClock::time_point> pingSent_;
};

// The main thread's side: the handler and the attempt whose events it takes.
struct MainSide {
    LarkChatStream::EventHandler handler;
    // 0 stands for closed: attempts are numbered from 1, so no event matches it.
    uint64_t generation = 0;
};

}  // namespace

// The mutex guards the tasks and the stopping flag. The two atomics are read without it in the
// middle of a connect, and the ping times are read and written by the calling thread only.
struct LarkChatStream::Impl {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> tasks;
    bool stopping = false;
    std::atomic<uint64_t> generation{0};  // the newest attempt; older ones give up their connect
    std::atomic<bool> quitting{false};
    double pingInterval = 60;
    double pingTimeout = 30;
    // Events already posted may run after the stream is gone; they hold this weakly and then do
    // nothing.
    std::shared_ptr<MainSide> main = std::make_shared<MainSide>();
    std::unique_ptr<Session> session;  // chat thread only
    std::thread thread;

    void enqueue(std::function<void()> task) {
        {
            std::lock_guard lock(mutex);
            tasks.push_back(std::move(task));
        }
        wake.notify_one();
    }

    void loop() {
        for (;;) {
            std::deque<std::function<void()>> batch;
            {
                std::unique_lock lock(mutex);
                bool busy = session && !session->finished();
                // A live session skips the wait, as its recv() paces the loop; without one the
                // thread sleeps until a task or the stop arrives.
                if (!busy) wake.wait(lock, [&] { return stopping || !tasks.empty(); });
                // Taking the whole queue lets the tasks run without the lock, so a slow connect
                // does not block a caller in enqueue().
                batch.swap(tasks);
                // Stops only on an empty queue, so what was queued before the destructor still
                // runs.
                if (stopping && batch.empty()) break;
            }
            for (auto& task : batch) task();
            if (session) session->poll();
        }
        // The session is closed on the thread that used it, before the destructor's join returns.
        if (session) session->close();
        session.reset();
    }
};

LarkChatStream::LarkChatStream() : impl_(std::make_unique<Impl>()) {
    // The plain pointer is enough because the destructor joins the thread before Impl is freed.
    impl_->thread = std::thread([impl = impl_.get()] {
        // gloox writes with plain send(): a server that has gone away must give
        // EPIPE on this thread, not a signal that ends the game.
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
        impl->loop();
    });
}

LarkChatStream::~LarkChatStream() {
    // Set first, since a connect under way looks at this flag and not at the queue; otherwise the
    // join below could wait for its time-out.
    impl_->quitting = true;
    {
        // Without the lock the flag could change between the loop's test and its sleep, and the
        // wake-up would be lost.
        std::lock_guard lock(impl_->mutex);
        impl_->stopping = true;
    }
    impl_->wake.notify_one();
    impl_->thread.join();
}

void LarkChatStream::open(LarkChatLogin login, EventHandler handler) {
    // Raising the number at once makes an older connect give up, so the task queued below gets its
    // turn soon.
    uint64_t generation = ++impl_->generation;
    impl_->main->handler = std::move(handler);
    impl_->main->generation = generation;
    std::weak_ptr<MainSide> main = impl_->main;
    Post post = [main, generation](LarkChatStreamEvent event, std::string detail) {
        RunLoop::main().post([main, generation, event, detail = std::move(detail)] {
            auto side = main.lock();
            // Checked on delivery, as things may have changed since the post: if attempt 1 posted
            // Online and open() then started attempt 2, the numbers differ and the event is
            // dropped.
            if (!side || side->generation != generation || !side->handler) return;
            auto handler = side->handler;  // the handler may open or close the stream
            handler(event, detail);
        });
    };
    Impl* impl = impl_.get();
    // Called on the chat thread only, so Impl is still there whenever it runs.
    Cancelled cancelled = [impl, generation] { return impl->quitting || impl->generation != generation; };
    double interval = impl->pingInterval, timeout = impl->pingTimeout;
    impl->enqueue([impl, login = std::move(login), post, cancelled, interval, timeout]() mutable {
        // The old session ends before the new one is built, so two connections do not overlap.
        if (impl->session) impl->session->close();
        impl->session = std::make_unique<Session>(std::move(login), post, cancelled, interval, timeout);
        impl->session->start();
    });
}

void LarkChatStream::close() {
    // Needed even though no attempt follows: a connect under way now sees another number and gives
    // up, which lets the task below run.
    ++impl_->generation;
    impl_->main->generation = 0;
    impl_->main->handler = nullptr;
    Impl* impl = impl_.get();
    impl->enqueue([impl] {
        if (impl->session) impl->session->close();
        impl->session.reset();
    });
}

void LarkChatStream::sendElement(std::string xml) {
    Impl* impl = impl_.get();
    impl->enqueue([impl, xml = std::move(xml)] {
        if (impl->session) impl->session->send(xml);
    });
}

void LarkChatStream::setAvailable(bool available) {
    Impl* impl = impl_.get();
    impl->enqueue([impl, available] {
        if (impl->session) impl->session->setAvailable(available);
    });
}

void LarkChatStream::setKeepAlive(double intervalSeconds, double timeoutSeconds) {
    // open() copies both values into the new session, so a change takes effect at the next open()
    // and not in a running one.
    impl_->pingInterval = intervalSeconds;
    impl_->pingTimeout = timeoutSeconds;
}

}  // namespace qm
