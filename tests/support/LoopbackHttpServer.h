#pragma once
#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace qm::test {

// A cpp-httplib server on a free loopback port, run on its own thread for the
// life of the object. Add handlers through server() before start().
class LoopbackHttpServer {
public:
    LoopbackHttpServer() = default;
    ~LoopbackHttpServer();

    httplib::Server& server() { return server_; }
    bool start();  // binds 127.0.0.1 on a free port and waits until it listens
    void stop();
    int port() const { return port_; }
    std::string url(const std::string& path) const;
    // A loopback port nobody listens on (connections to it are refused).
    static int unusedPort();

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
};

// Holds handlers back until released: a server that answers late, without timing.
class Gate {
public:
    // Blocks the calling handler until open() (or the gate was already open).
    void wait();
    void open();
    int waiting() const { return waiting_; }  // handlers that have arrived (and not yet returned)
    int arrived() const { return arrived_; }  // handlers that have ever arrived

private:
    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false;
    std::atomic<int> waiting_{0};
    std::atomic<int> arrived_{0};
};

}  // namespace qm::test
