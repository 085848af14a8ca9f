#pragma once
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

namespace qm {

// The device identifier: kept in the secure store (service "Devices", key
// "deviceId") so that it stays the same for the device across reinstalls; the
// file saver's encryption key is derived from it. Once known it never changes
// within the process. While none can be had, it is looked for again every second.
class LarkSecureUDID {
public:
    static LarkSecureUDID& sharedLarkSecureUDID();
    static void reset();  // tests: forget the instance and any pending retry

    static std::optional<std::string> identifier();
    std::optional<std::string> getIdentifier();

    std::optional<std::string> udidFromKeychain();
    // The stored identifier wins; otherwise a new one is made and stored (nothing
    // when it cannot be stored: it would not outlive the process).
    std::optional<std::string> refreshOrGetSavedIdentifier();
    // The per-vendor identifier (a UUID, upper-case hex with hyphens); where there
    // is none, the shared device-identifier service's answer for our domain.
    std::optional<std::string> uniqueIdentifier();
    // The bundle identifier, "_" and "_domainkey".
    static std::string bundleIdentifier();

    std::string currentIdentifier() const;

    // Where identifiers come from; tests replace them (nullptr restores the default).
    using VendorIdentifierSource = std::function<std::optional<std::string>()>;
    using SharedIdentifierService =
        std::function<std::optional<std::string>(const std::string& domain, const std::string& key)>;
    static void setVendorIdentifierSource(VendorIdentifierSource source);  // default: a random UUID
    static void setSharedIdentifierService(SharedIdentifierService service);  // default: none

private:
    LarkSecureUDID();
    void scheduleRetry();

    mutable std::mutex mutex_;
    std::string currentIdentifier_;
    bool retryScheduled_ = false;
    uint64_t generation_;
};

}  // namespace qm
