/*
 * Runs an HTTP server in which one thread does all the socket work and a pool of workers runs
 * httplib's handlers on requests already held in memory. listenOn() comes first, then serve(),
 * which blocks until shutDown(). A connection goes from Reading to Working when dispatch() queues
 * its job, to Writing when takeAnswers() collects the answer, then back to Reading or on to
 * Closing. Workers touch only jobs_ and answers_, both under mutex_, and report through a pipe
 * that wakes the poll. The connections belong to the serving thread alone, so they need no lock.
 */
#include "publisher/HttpFront.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

namespace qm::server {

namespace {

const std::string kContinue = "HTTP/1.1 100 Continue\r\n\r\n";

// A request gathered whole, handed to httplib's parser; its answer is collected, not sent.
class BufferedStream : public httplib::Stream {
public:
    // The request is kept by reference, so the string passed in must outlive the stream; in
    // handle() the job does.
    BufferedStream(const std::string& request, const std::string& remoteAddress, int remotePort,
                   const std::string& localAddress, int localPort)
        : in_(request),
          remoteAddress_(remoteAddress),
          localAddress_(localAddress),
          remotePort_(remotePort),
          localPort_(localPort) {}

    bool is_readable() const override { return at_ < in_.size(); }
    bool is_writable() const override { return true; }
    ssize_t read(char* ptr, size_t size) override {
        // at_ never passes the end, so the subtraction cannot wrap. Once everything is read, n is
        // 0, which the parser sees as the end of the stream.
        const size_t n = std::min(size, in_.size() - at_);
        std::memcpy(ptr, in_.data() + at_, n);
        at_ += n;
        return ssize_t(n);
    }
    ssize_t write(const char* ptr, size_t size) override {
        out_.append(ptr, size);
        return ssize_t(size);
    }
    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        ip = remoteAddress_;
        port = remotePort_;
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        ip = localAddress_;
        port = localPort_;
    }
    // Nothing here waits on a socket: the request is all in memory and the answer is collected.
    socket_t socket() const override { return INVALID_SOCKET; }

    std::string& written() { return out_; }

private:
    const std::string& in_;
    size_t at_ = 0;
    std::string out_;
    std::string remoteAddress_, localAddress_;
    int remotePort_, localPort_;
};

// For families other than IPv4 and IPv6 it returns false and leaves text and port as they were.
bool addressOf(const sockaddr_storage& address, std::string& text, int& port) {
    char buffer[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
        inet_ntop(AF_INET, &v4.sin_addr, buffer, sizeof(buffer));
        port = ntohs(v4.sin_port);
    } else if (address.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
        inet_ntop(AF_INET6, &v6.sin6_addr, buffer, sizeof(buffer));
        port = ntohs(v6.sin6_port);
    } else {
        return false;
    }
    text = buffer;
    return true;
}

std::string lower(std::string text) {
    // The cast matters: tolower is undefined for negative values, which a plain char may hold for
    // bytes above 127.
    for (char& c : text) c = char(std::tolower((unsigned char)c));
    return text;
}

// The carriage return counts as blank because framingOf() cuts lines at the line feed only.
std::string trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// Where the head (request line and headers) ends: just past its empty line; npos while it has not come.
size_t endOfHead(const std::string& in) {
    // Both bare line feeds and CRLF end a line. For "GET / HTTP/1.1", "A: b" and an empty line,
    // all with CRLF, the line feed at 21 is followed by CRLF at 22 and 23, so the result is 24.
    for (size_t at = in.find('\n'); at != std::string::npos; at = in.find('\n', at + 1)) {
        if (at + 1 < in.size() && in[at + 1] == '\n') return at + 2;
        if (at + 2 < in.size() && in[at + 1] == '\r' && in[at + 2] == '\n') return at + 3;
    }
    return std::string::npos;
}

// How the body of a request is framed, read from its head.
struct Framing {
    bool good = true;
    bool chunked = false;
    bool expectsContinue = false;
    uint64_t length = 0;
};

// Expects a head that endOfHead() has found complete, so there is a line feed after the request
// line. Without a Content-Length the length stays 0 and the request ends with its head.
Framing framingOf(const std::string& head) {
    Framing f;
    bool hasLength = false;
    size_t start = head.find('\n') + 1;  // past the request line
    while (start < head.size()) {
        size_t end = head.find('\n', start);
        if (end == std::string::npos) end = head.size();
        const std::string line = head.substr(start, end - start);
        start = end + 1;
        const size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        const std::string name = lower(trimmed(line.substr(0, colon)));
        const std::string value = trimmed(line.substr(colon + 1));
        if (name == "content-length") {
            // Eighteen digits stay below 2^64, so stoull cannot overflow and adding the head's
            // size later cannot wrap. Signs, inner spaces and lists such as "5, 5" are refused.
            if (value.empty() || value.size() > 18 ||
                !std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; }))
                return f.good = false, f;
            const uint64_t length = std::stoull(value);
            // Repeated headers pass only if they agree: 5 and 5 is fine, 5 and 6 is bad, since the
            // end of the body would be ambiguous.
            if (hasLength && length != f.length) return f.good = false, f;
            hasLength = true;
            f.length = length;
        } else if (name == "transfer-encoding") {
            // Any Transfer-Encoding sets this, whatever its value, and advance() answers it with
            // 411, so chunked bodies never reach httplib.
            f.chunked = true;
        } else if (name == "expect" && lower(value) == "100-continue") {
            f.expectsContinue = true;
        }
    }
    return f;
}

int statusOf(const std::string& answer) {
    // "HTTP/1.1 200 OK"
    if (answer.size() < 12 || answer.compare(0, 5, "HTTP/") != 0) return 0;
    // The code starts at offset 9, behind "HTTP/1.1 ", and atoi stops at the space after it.
    // Answers too short to hold a code give 0, which matches no status handle() looks for.
    return std::atoi(answer.c_str() + 9);
}

// One attempt, with no retry for what the socket does not take; meant for short notices whose loss
// is bearable. MSG_NOSIGNAL keeps a vanished peer from raising SIGPIPE, which would end the
// process by default.
void sendWhatFits(int fd, const std::string& text) { (void)::send(fd, text.data(), text.size(), MSG_NOSIGNAL); }

}  // namespace

HttpFront::HttpFront(LogSink log, Limits limits) : log_(std::move(log)), limits_(limits) {
    int pipeFds[2];
    // Both ends are non-blocking: wake() must not stall on a full pipe, and the draining loop in
    // serve() must end when the pipe is empty.
    if (::pipe2(pipeFds, O_NONBLOCK | O_CLOEXEC) == 0) {
        wakeRead_ = pipeFds[0];
        wakeWrite_ = pipeFds[1];
    }
}

// serve() must have returned on its thread before this runs, because shutDown() only asks it to
// stop and does not wait, while the descriptors are closed right here.
HttpFront::~HttpFront() {
    shutDown();
    for (auto& [id, c] : connections_) ::close(c.fd);
    // This is the same descriptor as listen_, so it is forgotten here and closed once, below.
    svr_sock_ = INVALID_SOCKET;
    if (listen_ >= 0) ::close(listen_);
    if (wakeRead_ >= 0) ::close(wakeRead_);
    if (wakeWrite_ >= 0) ::close(wakeWrite_);
}

// Returns the port really bound, so port 0 lets the system choose one and tells the caller which.
// Returns -1 on failure, on a second call while already listening, or when the constructor got no
// pipe.
int HttpFront::listenOn(const std::string& address, int port) {
    if (wakeRead_ < 0 || listen_ >= 0) return -1;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE;
    addrinfo* found = nullptr;
    if (::getaddrinfo(address.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) return -1;
    // A name may resolve to several addresses; the first that can be bound and listened on is
    // used, and the loop then ends.
    for (addrinfo* at = found; at && listen_ < 0; at = at->ai_next) {
        const int fd = ::socket(at->ai_family, at->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, at->ai_protocol);
        if (fd < 0) continue;
        const int yes = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
        if (::bind(fd, at->ai_addr, at->ai_addrlen) == 0 && ::listen(fd, SOMAXCONN) == 0)
            listen_ = fd;
        else
            ::close(fd);
    }
    ::freeaddrinfo(found);
    if (listen_ < 0) return -1;
    sockaddr_storage bound{};
    socklen_t length = sizeof(bound);
    std::string text;
    int boundPort = -1;
    if (::getsockname(listen_, reinterpret_cast<sockaddr*>(&bound), &length) != 0 ||
        !addressOf(bound, text, boundPort))
        return -1;
    // httplib's answers with content providers ask whether the server is stopping by this socket.
    svr_sock_ = listen_;
    // Room for the connections below the process's file limit.
    rlimit files{};
    // With a file limit of 1024 at most 960 connections are allowed; a smaller configured maximum
    // stays. Limits of 128 or less leave the setting untouched.
    if (::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur != RLIM_INFINITY && files.rlim_cur > 128)
        limits_.maxConnections = std::min<size_t>(limits_.maxConnections, size_t(files.rlim_cur) - 64);
    return boundPort;
}

void HttpFront::shutDown() {
    // The flag is set before the wake, so the loop finds it when poll returns instead of waiting
    // out its timeout.
    stopping_ = true;
    wake();
}

void HttpFront::wake() {
    if (wakeWrite_ >= 0) {
        const char byte = 1;
        (void)::write(wakeWrite_, &byte, 1);
    }
}

void HttpFront::serve() {
    if (listen_ < 0) return;
    for (int i = 0; i < std::max(1, limits_.workers); ++i) workers_.emplace_back([this] { work(); });
    serving_ = true;
    std::vector<pollfd> polled;
    std::vector<uint64_t> ids;
    Clock::time_point acceptPausedUntil{};
    while (!stopping_) {
        polled.clear();
        ids.clear();
        const auto before = Clock::now();
        polled.push_back({wakeRead_, POLLIN, 0});
        // poll skips a negative descriptor. During the pause the listener has to be left out,
        // because its waiting connections would make every poll return at once and the loop would
        // spin.
        polled.push_back({before < acceptPausedUntil ? -1 : listen_, POLLIN, 0});
        for (const auto& [id, c] : connections_) {
            const short events = c.phase == Phase::Writing ? POLLOUT : c.phase == Phase::Working ? 0 : POLLIN;
            // Working connections are left out altogether: poll reports a hang-up even when no
            // events are asked for, and nothing would handle it until the answer comes.
            if (events == 0) continue;
            polled.push_back({c.fd, events, 0});
            ids.push_back(id);
        }
        // The short wait lets deadlines be noticed within a tenth of a second.
        if (::poll(polled.data(), polled.size(), 100) < 0 && errno != EINTR) {
            if (log_) log_(std::string("the server stops: ") + std::strerror(errno));
            break;
        }
        const auto now = Clock::now();
        if (polled[0].revents) {
            char drained[64];
            // The pipe must be emptied before the answers are taken. The other way round, an
            // answer queued in between would lose its wake-up byte and lie there until some later
            // wake.
            while (::read(wakeRead_, drained, sizeof(drained)) > 0) {
            }
            takeAnswers(now);
        }
        // The first two entries are the pipe and the listener, so entry i belongs to ids[i - 2].
        // Accepting waits until after this loop because it may evict connections that were polled
        // in this round.
        for (size_t i = 2; i < polled.size(); ++i) {
            if (!polled[i].revents) continue;
            auto it = connections_.find(ids[i - 2]);
            if (it == connections_.end()) continue;
            Connection& c = it->second;
            if (c.phase == Phase::Reading)
                readFrom(it->first, c, now);
            else if (c.phase == Phase::Writing)
                writeTo(it->first, c, now);
            else if (c.phase == Phase::Closing)
                drain(it->first, c);
        }
        // Out of file descriptors with nobody to let go: new connections wait a little.
        if ((polled[1].revents & POLLIN) && !acceptAll(now)) acceptPausedUntil = now + std::chrono::milliseconds(100);
        // Expiry runs before the report so that connections dropped in this round are counted in
        // it.
        expire(now);
        report(now);
    }
    {
        // Setting the flag under the mutex closes the gap between a worker's check and its sleep;
        // without the lock a worker could miss notify_all and join() would hang.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    jobReady_.notify_all();
    // Joining waits for handlers already running. Jobs still queued are dropped, and finished
    // answers not yet taken are not sent.
    for (std::thread& worker : workers_) worker.join();
    workers_.clear();
    for (auto& [id, c] : connections_) ::close(c.fd);
    connections_.clear();
    serving_ = false;
}

void HttpFront::work() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            jobReady_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
            // Stopping wins over queued jobs, so shutdown waits for at most one handler per
            // worker.
            if (stopping_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        Answer answer = handle(job);
        {
            std::lock_guard lock(mutex_);
            // The answer is queued before wake() so that the serving thread finds it when the
            // pipe's byte arrives. The handler itself runs without the lock, letting other workers
            // take jobs meanwhile.
            answers_.push_back(std::move(answer));
        }
        wake();
    }
}

HttpFront::Answer HttpFront::handle(const Job& job) {
    BufferedStream stream(job.request, job.remoteAddress, job.remotePort, job.localAddress, job.localPort);
    bool closed = false;
    // job.last tells httplib that the connection ends with this answer; closed comes back true
    // when httplib itself wants it closed.
    const bool done = process_request(stream, job.last, closed, nullptr);
    Answer answer;
    answer.id = job.id;
    answer.text = std::move(stream.written());
    // The whole body is here already: no client waits for a "100 Continue" from the handler.
    if (answer.text.compare(0, kContinue.size(), kContinue) == 0) answer.text.erase(0, kContinue.size());
    const int status = statusOf(answer.text);
    // After a request httplib could not read, what follows on the connection cannot be trusted.
    answer.close = job.last || closed || !done || answer.text.empty() || status == 400 || status == 413 ||
                   status == 414;
    return answer;
}

// Takes connections until none is waiting. False means only that descriptors ran out and nobody
// could be evicted, which makes serve() pause accepting.
bool HttpFront::acceptAll(Clock::time_point now) {
    for (;;) {
        sockaddr_storage remote{};
        socklen_t length = sizeof(remote);
        const int fd = ::accept4(listen_, reinterpret_cast<sockaddr*>(&remote), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR) continue;
            if (errno == EMFILE || errno == ENFILE) {
                if (evictOldestWaiting()) continue;
                return false;
            }
            return true;
        }
        // At the limit a newcomer replaces the oldest waiting connection; if all are being worked
        // on or written to, the newcomer is closed instead.
        if (connections_.size() >= limits_.maxConnections && !evictOldestWaiting()) {
            ::close(fd);
            continue;
        }
        const int yes = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof(yes));
        Connection c;
        c.fd = fd;
        addressOf(remote, c.remoteAddress, c.remotePort);
        sockaddr_storage local{};
        length = sizeof(local);
        if (::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length) == 0)
            addressOf(local, c.localAddress, c.localPort);
        // Until the first byte of a request arrives the keep-alive time applies, with at least one
        // second even if it is set to 0.
        c.deadline = now + std::chrono::seconds(std::max<time_t>(1, keep_alive_timeout_sec_));
        connections_.emplace(nextId_++, std::move(c));
    }
}

// The oldest connection still sending (or yet to send) a request makes room for a new one.
bool HttpFront::evictOldestWaiting() {
    // Ids rise with each accept, so the first match in id order is the oldest. The loop must end
    // right after close(), which erases the entry it stands on.
    for (auto& [id, c] : connections_) {
        if (c.phase != Phase::Reading && c.phase != Phase::Closing) continue;
        if (c.phase == Phase::Reading && c.started) ++slowUntold_;
        close(id);
        return true;
    }
    return false;
}

void HttpFront::readFrom(uint64_t id, Connection& c, Clock::time_point now) {
    // Never more than one request's worth: the head and the largest body taken.
    const size_t enough = limits_.maxHead + maxBody() + 1;
    char buffer[16384];
    while (c.in.size() < enough) {
        const ssize_t n = ::recv(c.fd, buffer, sizeof(buffer), 0);
        if (n > 0) {
            c.in.append(buffer, size_t(n));
            continue;
        }
        if (n == 0) {
            // The peer may close only its sending side, so a request that is already complete
            // still gets its answer; advance() decides.
            c.peerDone = true;
            break;
        }
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) break;
        close(id);
        return;
    }
    advance(id, c, now);
}

// Looks at what is buffered and either waits for more, refuses, or dispatches one request. It may
// close the connection, so callers must not touch c afterwards.
void HttpFront::advance(uint64_t id, Connection& c, Clock::time_point now) {
    if (c.phase != Phase::Reading) return;
    const size_t blank = c.in.find_first_not_of("\r\n");  // empty lines before a request are allowed
    c.in.erase(0, blank == std::string::npos ? c.in.size() : blank);
    if (c.in.empty()) {
        if (c.peerDone) close(id);
        return;
    }
    // The deadline is set once per request, at its first byte, so a client sending a byte at a
    // time gains no extra time.
    if (!c.started) {
        c.started = true;
        c.deadline = now + limits_.request;
    }
    const size_t head = endOfHead(c.in);
    if (head == std::string::npos || head > limits_.maxHead) {
        // A head of exactly maxHead bytes passes. An unfinished one is refused only when the
        // buffer has grown beyond that.
        if (c.in.size() > limits_.maxHead) return refuse(id, c, 431, "Request Header Fields Too Large", now);
        if (c.peerDone) close(id);
        return;
    }
    const Framing framing = framingOf(c.in.substr(0, head));
    if (!framing.good) return refuse(id, c, 400, "Bad Request", now);
    if (framing.chunked) return refuse(id, c, 411, "Length Required", now);
    // served counts finished answers: with a maximum of 5, the fifth request arrives with served
    // at 4 and is the last. A maximum of 0 still allows one.
    const bool last = c.peerDone || c.served + 1 >= std::max<size_t>(1, keep_alive_max_count_);
    // A body over the limit is not gathered: httplib answers 413 from the head alone.
    if (framing.length > maxBody()) return dispatch(id, c, head, true);
    // With a head of 60 bytes and a length of 10, dispatch waits for 70 bytes. A client that sent
    // Expect may hold its body back until told to continue, and continued makes sure it is told
    // once.
    if (c.in.size() < head + framing.length) {
        if (c.peerDone) return close(id);
        if (framing.expectsContinue && !c.continued) {
            c.continued = true;
            sendWhatFits(c.fd, kContinue);
        }
        return;
    }
    dispatch(id, c, head + size_t(framing.length), last);
}

// The cap also keeps the sum in readFrom() from wrapping when payload_max_length_ is set near the
// top of size_t.
size_t HttpFront::maxBody() const { return std::min<size_t>(payload_max_length_, kLargestBody); }

void HttpFront::dispatch(uint64_t id, Connection& c, size_t length, bool last) {
    Job job;
    job.id = id;
    job.request = c.in.substr(0, length);
    // Bytes behind the request stay buffered for the next advance(), unless this is the last one.
    // While Working, a connection is neither read nor expired, so it has one job at a time and
    // answers keep the order of the requests.
    c.in.erase(0, length);
    if (last) c.in.clear();
    job.last = last;
    job.remoteAddress = c.remoteAddress;
    job.remotePort = c.remotePort;
    job.localAddress = c.localAddress;
    job.localPort = c.localPort;
    c.phase = Phase::Working;
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    jobReady_.notify_one();
}

// Answers from the serving thread without a worker. The buffered input is dropped because its
// framing is unknown or unsupported, so no next request could be found in it.
void HttpFront::refuse(uint64_t id, Connection& c, int status, const char* reason, Clock::time_point now) {
    c.out = "HTTP/1.1 " + std::to_string(status) + " " + reason +
            "\r\nConnection: close\r\nContent-Length: 0\r\n\r\n";
    c.sent = 0;
    c.in.clear();
    c.closeAfter = true;
    c.phase = Phase::Writing;
    c.deadline = now + limits_.answer;
    writeTo(id, c, now);
}

void HttpFront::takeAnswers(Clock::time_point now) {
    std::vector<Answer> answers;
    {
        std::lock_guard lock(mutex_);
        // Swapping keeps the lock short; the sending below happens without it.
        answers.swap(answers_);
    }
    for (Answer& answer : answers) {
        auto it = connections_.find(answer.id);
        if (it == connections_.end()) continue;
        Connection& c = it->second;
        c.out = std::move(answer.text);
        c.sent = 0;
        c.closeAfter = answer.close;
        c.phase = Phase::Writing;
        // Large answers get one more second for each full 256 KiB: 10 MiB adds 40 seconds, and
        // anything below 256 KiB adds none.
        c.deadline = now + limits_.answer + std::chrono::seconds(c.out.size() / (256 * 1024));
        writeTo(answer.id, c, now);
    }
}

// Sends from c.sent until all is out or the socket is full; then the phase stays Writing and poll
// calls again when there is room. Like advance(), it may erase the connection, so c must not be
// used after it.
void HttpFront::writeTo(uint64_t id, Connection& c, Clock::time_point now) {
    while (c.sent < c.out.size()) {
        const ssize_t n = ::send(c.fd, c.out.data() + c.sent, c.out.size() - c.sent, MSG_NOSIGNAL);
        if (n > 0) {
            c.sent += size_t(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
        close(id);
        return;
    }
    c.out = std::string();
    c.sent = 0;
    ++c.served;
    if (c.closeAfter) return startClosing(c, now);
    c.phase = Phase::Reading;
    c.started = false;
    c.continued = false;
    c.deadline = now + std::chrono::seconds(std::max<time_t>(1, keep_alive_timeout_sec_));
    // Needed because those bytes have already left the socket, so poll would not report them and
    // the request would sit until the deadline.
    advance(id, c, now);  // a request that came right behind the last one
}

// The answer is out: no more is written, and what the client still sends is read and dropped
// for a moment, so that closing does not reset the connection before the client has read it.
void HttpFront::startClosing(Connection& c, Clock::time_point now) {
    ::shutdown(c.fd, SHUT_WR);
    c.phase = Phase::Closing;
    c.in = std::string();
    c.deadline = now + std::chrono::seconds(2);
}

// Leaves the deadline alone, so a client that keeps sending is still let go by expire(). The end
// of its stream or an error closes the connection earlier.
void HttpFront::drain(uint64_t id, Connection& c) {
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::recv(c.fd, buffer, sizeof(buffer), 0);
        if (n > 0) continue;
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
        close(id);
        return;
    }
}

void HttpFront::expire(Clock::time_point now) {
    // Ids are collected first because close() erases from the map being walked. Each step below
    // closes only its own connection, so at() finds every id.
    std::vector<uint64_t> due;
    for (const auto& [id, c] : connections_)
        if (c.phase != Phase::Working && now >= c.deadline) due.push_back(id);
    for (uint64_t id : due) {
        Connection& c = connections_.at(id);
        if (c.phase == Phase::Reading && c.started) {
            // Too slow with its request: told so, and let go.
            ++slowUntold_;
            sendWhatFits(c.fd, "HTTP/1.1 408 Request Timeout\r\nConnection: close\r\nContent-Length: 0\r\n\r\n");
            // This sets a new, short deadline; when it passes, the connection comes back here as
            // Closing and is closed uncounted, like one that is merely idle.
            startClosing(c, now);
        } else {
            if (c.phase == Phase::Writing) ++slowUntold_;  // did not take its answer in time
            close(id);
        }
    }
}

// Erasing destroys the Connection, so references to it end here. An unknown id does nothing, and
// ids are not reused, so a late answer cannot reach another client.
void HttpFront::close(uint64_t id) {
    auto it = connections_.find(id);
    if (it == connections_.end()) return;
    ::close(it->second.fd);
    connections_.erase(it);
}

// The first slow connection is told at once; later ones are summed up a minute after the last report.
void HttpFront::report(Clock::time_point now) {
    if (slowUntold_ == 0 || !log_) return;
    // A default lastReport_ means nothing was told yet. If one connection is reported at second 0
    // and three more are dropped by second 20, the next line comes at second 60 and says 3.
    if (lastReport_ != Clock::time_point{} && now - lastReport_ < std::chrono::minutes(1)) return;
    log_("let go " + std::to_string(slowUntold_) +
         (slowUntold_ == 1 ? " connection that was" : " connections that were") +
         " too slow to send a request or take its answer");
    slowUntold_ = 0;
    lastReport_ = now;
}

}  // namespace qm::server
