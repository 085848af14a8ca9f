/*
 * Walks hosts and their addresses in order and stops at the first answer, checking for a stop
 * request before each one.
 */
#include "game/time/NtpServerPool.h"

#include "core/Log.h"

namespace qm {

NtpServerPool::NtpServerPool(std::vector<std::string> hosts, int timeoutInMs)
    : hostPool_(std::move(hosts)), timeoutInMs_(timeoutInMs) {}

std::optional<std::string> NtpServerPool::hostAddress(const UdpSocket::Address& address) {
    return UdpSocket::addressText(address);
}

bool NtpServerPool::requestTimeFromPool() {
    // Cleared first, so a failed or stopped run leaves it empty.
    answeredAddress_.clear();
    for (const std::string& host : hostPool_) {
        if (stopRequested()) return false;
        auto addresses = UdpSocket::resolve(host, [this] { return stopRequested(); });
        // A host that does not resolve is passed over.
        if (!addresses) continue;
        for (const UdpSocket::Address& address : *addresses) {
            if (stopRequested()) return false;
            auto text = hostAddress(address);
            if (!text) {
                QM_LOG_WARN("Network time: cannot convert an address of %s to text; skipped", host.c_str());
                continue;
            }
            // The full timeout goes to each address: three silent ones at 2000 ms can take about
            // 6000 ms.
            if (requestTimeAndTimeout(*text, timeoutInMs_)) {
                answeredAddress_ = *text;
                return true;
            }
        }
    }
    return false;
}

}  // namespace qm
