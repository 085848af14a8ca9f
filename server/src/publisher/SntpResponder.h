#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "game/time/NtpClient.h"
#include "platform/UdpSocket.h"

namespace qm::server {

constexpr int64_t kSntpHourMs = 3600000;

// A tiny SNTP server on one address, answering in the way it is told: with its own
// clock (the publisher's time server), or for the network-time tests with the asker's
// clock moved ahead, late, silent or in one of the ways a broken server answers.
// Only a client's request is answered (at least 48 bytes, client mode, version 3 or 4):
// anything else is dropped unanswered, so that a forged sender cannot turn the server
// against a third party. Dropped datagrams are counted in the log, at most once a minute.
class SntpResponder {
public:
    enum class Behaviour { SystemClock, Correct, Silent, Late, WrongOriginate, Truncated, ServerMode3, FromAnotherPort };
    using LogSink = std::function<void(const std::string&)>;

    SntpResponder(std::string address, uint16_t port, Behaviour behaviour, int64_t aheadMs = kSntpHourMs,
                  LogSink log = {})
        : address_(std::move(address)), behaviour_(behaviour), aheadMs_(aheadMs), log_(std::move(log)) {
        ok_ = socket_.open() && socket_.bind(address_, port) && socket_.setReceiveTimeout(20);
        port_ = socket_.localPort();
        if (ok_) thread_ = std::thread([this] { run(); });
    }
    ~SntpResponder() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
    }

    bool ok() const { return ok_; }
    uint16_t port() const { return port_; }
    int requests() const { return requests_; }
    int dropped() const { return dropped_; }
    // Whether a datagram is a time request this server answers.
    static bool isClientRequest(const uint8_t* datagram, long length);
    NtpClient::Packet lastRequest() const {
        std::lock_guard lock(mutex_);
        return lastRequest_;
    }

private:
    void run();
    void answer(const NtpClient::Packet& request, const std::string& to, uint16_t toPort);
    void reportDropped();

    std::string address_;
    Behaviour behaviour_;
    int64_t aheadMs_;
    LogSink log_;
    UdpSocket socket_;
    uint16_t port_ = 0;
    bool ok_ = false;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0};
    std::atomic<int> dropped_{0};
    int droppedUntold_ = 0;
    std::chrono::steady_clock::time_point lastReport_{};
    mutable std::mutex mutex_;
    NtpClient::Packet lastRequest_{};
};
}  // namespace qm::server
