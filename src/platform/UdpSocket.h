#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qm {

// A blocking IPv4 datagram socket, with host-name resolution: what the network
// time query (and the loopback responders of its tests) need of the system.
class UdpSocket {
public:
    // An IPv4 address as the resolver gives it (network byte order).
    struct Address {
        uint32_t networkOrder = 0;
        bool operator==(const Address&) const = default;
    };

    UdpSocket() = default;
    ~UdpSocket();  // closes
    UdpSocket(const UdpSocket&) = delete;
    UdpSocket& operator=(const UdpSocket&) = delete;
    UdpSocket(UdpSocket&& other) noexcept;
    UdpSocket& operator=(UdpSocket&& other) noexcept;

    // Blocking lookup of a host name or dotted address; nothing when it fails or yields no address.
    static std::optional<std::vector<Address>> resolve(const std::string& host);
    // The same lookup, given up (nothing) as soon as `abandon` answers true: it
    // runs on a thread of its own that is left to finish alone, so a slow name
    // server holds no one up.
    static std::optional<std::vector<Address>> resolve(const std::string& host, const std::function<bool()>& abandon);
    // Dotted text of an address; nothing when it cannot be converted.
    static std::optional<std::string> addressText(const Address& address);
    static std::optional<Address> parseAddress(const std::string& dotted);

    bool open();
    bool isOpen() const { return fd_ >= 0; }
    bool setReceiveTimeout(int milliseconds);
    bool bind(const std::string& dottedAddress, uint16_t port);  // port 0: any free port
    uint16_t localPort() const;
    // Fixes the peer: only datagrams from that address and port are received.
    bool connect(const std::string& dottedAddress, uint16_t port);

    // Bytes sent, or -1.
    long send(const void* data, size_t size);
    long sendTo(const void* data, size_t size, const std::string& dottedAddress, uint16_t port);
    // Length of the datagram received (which may exceed capacity: the rest is
    // dropped), or -1 on timeout or error.
    long receive(void* buffer, size_t capacity);
    long receiveFrom(void* buffer, size_t capacity, std::string* fromAddress, uint16_t* fromPort);

    bool close();

private:
    int fd_ = -1;
};

}  // namespace qm
