#pragma once
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace qm::server {

// The publisher's HTTP server: cpp-httplib's routes behind a front of our own. One thread
// waits on every connection at once and gathers each request whole (request line, headers
// and body, within a deadline) before a worker sees it; workers only run the handlers, and
// the waiting thread writes their answers out. A client that sends or reads slowly so holds
// a little memory, never a worker, and keeps nobody else waiting. Routes are added as on any
// httplib::Server; listen with listenOn and serve, never with httplib's own listen.
// httplib's keep-alive settings apply: the keep-alive timeout bounds an idle connection, the
// keep-alive count the requests of one connection, the payload length a request's body.
class HttpFront : public httplib::Server {
public:
    struct Limits {
        std::chrono::milliseconds request{5000};  // a request's line, headers and body, from its first byte
        std::chrono::milliseconds answer{10000};  // writing an answer out (one more second per 256 KB)
        size_t maxHead = 16 * 1024;               // request line and headers
        size_t maxConnections = 1000;             // beyond it the oldest still-waiting one is let go
        int workers = 8;
    };
    using LogSink = std::function<void(const std::string&)>;
    // Bodies are gathered in memory: never more than this, whatever the payload length says.
    static constexpr size_t kLargestBody = 64 * 1024 * 1024;

    explicit HttpFront(LogSink log) : HttpFront(std::move(log), Limits{}) {}
    HttpFront(LogSink log, Limits limits);
    ~HttpFront() override;
    HttpFront(const HttpFront&) = delete;
    HttpFront& operator=(const HttpFront&) = delete;

    // Listens on address:port (0: a free one); the port, or -1.
    int listenOn(const std::string& address, int port);
    // Serves on the calling thread until shutDown.
    void serve();
    bool serving() const { return serving_; }
    void shutDown();

private:
    using Clock = std::chrono::steady_clock;
    enum class Phase { Reading, Working, Writing, Closing };
    struct Connection {
        int fd = -1;
        std::string remoteAddress, localAddress;
        int remotePort = 0, localPort = 0;
        Phase phase = Phase::Reading;
        std::string in, out;
        size_t sent = 0;
        Clock::time_point deadline;
        bool started = false;    // the current request's first byte has come
        bool continued = false;  // "100 Continue" sent for it
        bool peerDone = false;   // the client sends no more
        bool closeAfter = false;
        size_t served = 0;
    };
    struct Job {
        uint64_t id = 0;
        std::string request;
        bool last = false;
        std::string remoteAddress, localAddress;
        int remotePort = 0, localPort = 0;
    };
    struct Answer {
        uint64_t id = 0;
        std::string text;
        bool close = false;
    };

    void work();
    Answer handle(const Job& job);
    void wake();
    bool acceptAll(Clock::time_point now);  // false: out of file descriptors
    size_t maxBody() const;
    void readFrom(uint64_t id, Connection& c, Clock::time_point now);
    void advance(uint64_t id, Connection& c, Clock::time_point now);
    void dispatch(uint64_t id, Connection& c, size_t length, bool last);
    void refuse(uint64_t id, Connection& c, int status, const char* reason, Clock::time_point now);
    void writeTo(uint64_t id, Connection& c, Clock::time_point now);
    void startClosing(Connection& c, Clock::time_point now);
    void drain(uint64_t id, Connection& c);
    void takeAnswers(Clock::time_point now);
    void expire(Clock::time_point now);
    bool evictOldestWaiting();
    void close(uint64_t id);
    void report(Clock::time_point now);

    LogSink log_;
    Limits limits_;
    int listen_ = -1;
    int wakeRead_ = -1, wakeWrite_ = -1;
    std::atomic<bool> serving_{false};
    std::atomic<bool> stopping_{false};
    std::map<uint64_t, Connection> connections_;  // by age: the oldest first
    uint64_t nextId_ = 1;
    std::vector<std::thread> workers_;
    std::mutex mutex_;  // jobs_, answers_
    std::condition_variable jobReady_;
    std::deque<Job> jobs_;
    std::vector<Answer> answers_;
    // Connections let go for being too slow, told in the log at most once a minute.
    int slowUntold_ = 0;
    Clock::time_point lastReport_{};
};

}  // namespace qm::server
