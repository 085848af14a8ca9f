#pragma once
#include <atomic>
#include <cstdint>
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
class SntpResponder {
public:
    enum class Behaviour { SystemClock, Correct, Silent, Late, WrongOriginate, Truncated, ServerMode3, FromAnotherPort };

    SntpResponder(std::string address, uint16_t port, Behaviour behaviour, int64_t aheadMs = kSntpHourMs)
        : address_(std::move(address)), behaviour_(behaviour), aheadMs_(aheadMs) {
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
    NtpClient::Packet lastRequest() const {
        std::lock_guard lock(mutex_);
        return lastRequest_;
    }

private:
    void run();
    void answer(const NtpClient::Packet& request, const std::string& to, uint16_t toPort);

    std::string address_;
    Behaviour behaviour_;
    int64_t aheadMs_;
    UdpSocket socket_;
    uint16_t port_ = 0;
    bool ok_ = false;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0};
    mutable std::mutex mutex_;
    NtpClient::Packet lastRequest_{};
};
}  // namespace qm::server
