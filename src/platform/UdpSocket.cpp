/*
 * Wraps one IPv4 UDP socket and the name lookups that go with it. The object owns its descriptor,
 * with -1 for closed, and calls that need a socket fail on a closed one instead of reaching the
 * system. Open comes first, then timeout, bind or connect, then sending and receiving. Hosts are
 * given to the socket calls as dotted addresses, so a name has to be resolved and turned into text
 * beforehand.
 */
#include "platform/UdpSocket.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace qm {

namespace {

// False when the text is no dotted IPv4 address; names are not looked up here.
bool makeSockaddr(const std::string& dotted, uint16_t port, sockaddr_in* out) {
    std::memset(out, 0, sizeof(*out));
    out->sin_family = AF_INET;
    out->sin_port = htons(port);
    return inet_pton(AF_INET, dotted.c_str(), &out->sin_addr) == 1;
}

}  // namespace

UdpSocket::~UdpSocket() { close(); }

UdpSocket::UdpSocket(UdpSocket&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

UdpSocket& UdpSocket::operator=(UdpSocket&& other) noexcept {
    if (this != &other) {
        // The descriptor held so far is closed first, or it would leak when overwritten.
        close();
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

std::optional<std::vector<UdpSocket::Address>> UdpSocket::resolve(const std::string& host) {
    if (host.empty()) return std::nullopt;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    // Asking for one socket type keeps the system from listing an address again for each type.
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* list = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &list) != 0 || !list) return std::nullopt;
    std::vector<Address> addresses;
    for (addrinfo* entry = list; entry; entry = entry->ai_next) {
        if (entry->ai_family != AF_INET || !entry->ai_addr || entry->ai_addrlen < sizeof(sockaddr_in)) continue;
        const auto* in = reinterpret_cast<const sockaddr_in*>(entry->ai_addr);
        addresses.push_back(Address{in->sin_addr.s_addr});
    }
    freeaddrinfo(list);
    if (addresses.empty()) return std::nullopt;
    return addresses;
}

// The system's lookup cannot be interrupted, so it runs on a thread of its own while the caller
// waits and keeps asking whether to give up. The caller may leave early; the thread then finishes
// alone and its answer is dropped. Without an abandon function this simply waits for the answer.
std::optional<std::vector<UdpSocket::Address>> UdpSocket::resolve(const std::string& host,
                                                                  const std::function<bool()>& abandon) {
    // Shared with the lookup's thread, which may outlive this call.
    struct Lookup {
        std::mutex mutex;
        std::condition_variable done;
        bool finished = false;
        std::optional<std::vector<Address>> addresses;
    };
    // A stop that came first wins over an answer, however quick (a dotted address resolves at once).
    if (abandon && abandon()) return std::nullopt;
    auto lookup = std::make_shared<Lookup>();
    try {
        // Both captures are copies: the thread is detached, and references to this call's
        // variables could dangle.
        std::thread([lookup, host] {
            auto addresses = resolve(host);
            std::lock_guard lock(lookup->mutex);
            lookup->addresses = std::move(addresses);
            lookup->finished = true;
            lookup->done.notify_all();
        }).detach();
    } catch (const std::system_error&) {
        auto addresses = resolve(host);  // no thread to be had: look it up here
        // On this path a stop takes effect only once the lookup has ended.
        if (abandon && abandon()) return std::nullopt;
        return addresses;
    }
    std::unique_lock lock(lookup->mutex);
    // The stop is asked before the answer is looked at, each time: one that came while the lookup
    // ran gives nothing even when the answer is in by then.
    for (;;) {
        if (abandon && abandon()) return std::nullopt;
        if (lookup->finished) break;
        // Waiting releases the mutex so the thread can store its answer. A stop does not signal
        // the condition, hence the short limit, after which it is asked again.
        lookup->done.wait_for(lock, std::chrono::milliseconds(5));
    }
    return std::move(lookup->addresses);
}

std::optional<std::string> UdpSocket::addressText(const Address& address) {
    in_addr in{};
    in.s_addr = address.networkOrder;
    char text[INET_ADDRSTRLEN] = {};
    if (!inet_ntop(AF_INET, &in, text, sizeof(text))) return std::nullopt;
    return std::string(text);
}

std::optional<UdpSocket::Address> UdpSocket::parseAddress(const std::string& dotted) {
    in_addr in{};
    if (inet_pton(AF_INET, dotted.c_str(), &in) != 1) return std::nullopt;
    return Address{in.s_addr};
}

bool UdpSocket::open() {
    // Reopening starts afresh: a timeout, binding or peer set on the earlier socket is gone.
    close();
    fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP);
    return fd_ >= 0;
}

// 1500 becomes 1 second and 500000 microseconds. Zero means to the system that receiving waits
// without limit.
bool UdpSocket::setReceiveTimeout(int milliseconds) {
    if (fd_ < 0 || milliseconds < 0) return false;
    timeval tv{};
    tv.tv_sec = milliseconds / 1000;
    tv.tv_usec = (milliseconds % 1000) * 1000;
    return setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof(tv)) == 0;
}

bool UdpSocket::bind(const std::string& dottedAddress, uint16_t port) {
    sockaddr_in address;
    if (fd_ < 0 || !makeSockaddr(dottedAddress, port, &address)) return false;
    return ::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
}

// After binding to port 0 this tells which port the system chose; 0 stands for failure.
uint16_t UdpSocket::localPort() const {
    sockaddr_in address{};
    socklen_t length = sizeof(address);
    if (fd_ < 0 || getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) return 0;
    return ntohs(address.sin_port);
}

// Sends nothing: it fixes the peer for send() and makes the system drop datagrams from other
// senders.
bool UdpSocket::connect(const std::string& dottedAddress, uint16_t port) {
    sockaddr_in address;
    if (fd_ < 0 || !makeSockaddr(dottedAddress, port, &address)) return false;
    return ::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
}

long UdpSocket::send(const void* data, size_t size) {
    if (fd_ < 0) return -1;
    return long(::send(fd_, data, size, MSG_NOSIGNAL));
}

long UdpSocket::sendTo(const void* data, size_t size, const std::string& dottedAddress, uint16_t port) {
    sockaddr_in address;
    if (fd_ < 0 || !makeSockaddr(dottedAddress, port, &address)) return -1;
    return long(::sendto(fd_, data, size, MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&address), sizeof(address)));
}

long UdpSocket::receive(void* buffer, size_t capacity) {
    return receiveFrom(buffer, capacity, nullptr, nullptr);
}

// The result can exceed capacity: a 600-byte datagram in a 512-byte buffer returns 600 with 512
// bytes stored, so compare before reading the buffer. Zero is an empty datagram, not an end, and a
// timeout gives -1 like other errors.
long UdpSocket::receiveFrom(void* buffer, size_t capacity, std::string* fromAddress, uint16_t* fromPort) {
    if (fd_ < 0) return -1;
    sockaddr_in from{};
    socklen_t length = sizeof(from);
    ssize_t received;
    do {
        // MSG_TRUNC: report the datagram's real length, so an oversized reply is seen as such.
        received = ::recvfrom(fd_, buffer, capacity, MSG_TRUNC, reinterpret_cast<sockaddr*>(&from), &length);
    } while (received < 0 && errno == EINTR);
    if (received < 0) return -1;
    if (fromAddress) *fromAddress = addressText(Address{from.sin_addr.s_addr}).value_or(std::string());
    if (fromPort) *fromPort = ntohs(from.sin_port);
    return long(received);
}

bool UdpSocket::close() {
    if (fd_ < 0) return true;
    int fd = fd_;
    // Forgotten before the system call, so that even a failed close is not repeated on a number
    // that may by then belong to another file.
    fd_ = -1;
    return ::close(fd) == 0;
}

}  // namespace qm
