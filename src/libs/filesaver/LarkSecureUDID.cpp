/*
 * Finds the device identifier and keeps it in the secure store. A request is answered from the
 * value in memory, else from the secure store, else with a newly made one that is stored before it
 * is handed out. When none of these gives a value, the request returns nothing and a timer on the
 * main run loop asks again. mutex_ guards the instance's value and its retry flag, gSourcesMutex
 * guards the replaceable sources, and a generation number ties a pending retry to the instance
 * that set it.
 */
#include "libs/filesaver/LarkSecureUDID.h"

#include <openssl/rand.h>

#include <atomic>
#include <cstdio>
#include <memory>

#include "core/Log.h"
#include "core/RunLoop.h"
#include "core/Settings.h"
#include "core/SharedInstance.h"
#include "core/UserDefaults.h"
#include "platform/Device.h"
#include "platform/Platform.h"
#include "platform/SecureStore.h"

namespace qm {
namespace {

constexpr const char* kKeychainService = "Devices";
constexpr const char* kKeychainKey = "deviceId";
constexpr double kRetryInterval = 1.0;

// Raised by the constructor and again by reset(). If an instance holds 1, reset() makes this 2 and
// the next instance holds 3, so a retry that captured 1 finds a mismatch and stops.
std::atomic<uint64_t> gGeneration{0};

std::mutex gSourcesMutex;
LarkSecureUDID::VendorIdentifierSource gVendorSource;
LarkSecureUDID::SharedIdentifierService gSharedService;

// A version-4 UUID from the system's random source, as the phone formats it.
std::optional<std::string> randomUuid() {
    uint8_t b[16];
    if (RAND_bytes(b, sizeof b) != 1) return std::nullopt;
    // The masks write the version and variant bits and leave the rest random: 0xAB in byte 6
    // becomes 0x4B, and 0xFF in byte 8 becomes 0xBF.
    b[6] = uint8_t((b[6] & 0x0f) | 0x40);
    b[8] = uint8_t((b[8] & 0x3f) | 0x80);
    // Room for 32 hex digits, 4 hyphens and the terminating null.
    char text[37];
    std::snprintf(text, sizeof text,
                  "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X",
                  b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13],
                  b[14], b[15]);
    return std::string(text);
}

// The per-vendor identifier the phone gives an installation: made once and kept
// in the user defaults, so every event and every launch reports the same one.
std::optional<std::string> installVendorIdentifier() {
    constexpr const char* kVendorKey = "LarkSecureUDID.identifierForVendor";
    UserDefaults& defaults = UserDefaults::standard();
    std::string kept = defaults.stringForKey(kVendorKey);
    if (!kept.empty()) return kept;
    auto fresh = randomUuid();
    // Without random bytes nothing is written, so the entry stays empty and the next call tries
    // again.
    if (fresh) defaults.setString(kVendorKey, *fresh);
    return fresh;
}

// Turns an empty string into nothing, so that callers have one case of "no identifier" to test.
std::optional<std::string> nonEmpty(std::optional<std::string> s) {
    if (s && s->empty()) return std::nullopt;
    return s;
}

}  // namespace

LarkSecureUDID::LarkSecureUDID() : generation_(++gGeneration) {}

LarkSecureUDID& LarkSecureUDID::sharedLarkSecureUDID() {
    // A look-up that fails here leaves the empty string, which getIdentifier() reads as "not known
    // yet".
    return SharedInstance<LarkSecureUDID>::get(
        [] { return std::unique_ptr<LarkSecureUDID>(new LarkSecureUDID()); },
        [](LarkSecureUDID& udid) { udid.currentIdentifier_ = udid.refreshOrGetSavedIdentifier().value_or(""); });
}

void LarkSecureUDID::reset() {
    SharedInstance<LarkSecureUDID>::reset();
    ++gGeneration;  // a retry still pending belongs to the old instance and does nothing
    std::lock_guard sources(gSourcesMutex);
    gVendorSource = nullptr;
    gSharedService = nullptr;
}

std::optional<std::string> LarkSecureUDID::identifier() { return sharedLarkSecureUDID().getIdentifier(); }

std::optional<std::string> LarkSecureUDID::getIdentifier() {
    {
        std::lock_guard lock(mutex_);
        if (!currentIdentifier_.empty()) return currentIdentifier_;
    }
    // Looked up with mutex_ released, so a slow source does not hold up currentIdentifier() or
    // other callers. If two threads get here together, the first to take the lock again sets the
    // field and the other returns that same value.
    auto found = refreshOrGetSavedIdentifier();
    std::lock_guard lock(mutex_);
    if (currentIdentifier_.empty() && found) currentIdentifier_ = *found;
    if (!currentIdentifier_.empty()) return currentIdentifier_;
    scheduleRetry();
    return std::nullopt;
}

// One retry chain at a time, however often the identifier is asked for meanwhile.
// Called with mutex_ held.
void LarkSecureUDID::scheduleRetry() {
    if (retryScheduled_) return;
    retryScheduled_ = true;
    uint64_t generation = generation_;
    auto retry = [generation] {
        LarkSecureUDID* self = SharedInstance<LarkSecureUDID>::existing();
        if (!self || self->generation_ != generation) return;
        {
            std::lock_guard lock(self->mutex_);
            // Must be cleared before getIdentifier() below: if that fails again it calls
            // scheduleRetry(), which returns at once while the flag is set, and the chain would
            // end. The lock is let go first because getIdentifier() takes it too.
            self->retryScheduled_ = false;
        }
        self->getIdentifier();
    };
    RunLoop& loop = RunLoop::main();
    if (loop.isMainThread()) {
        loop.after(kRetryInterval, retry);
    } else {
        // Off the main thread the timer is not set directly; the main loop is asked to set it, so
        // the second starts when that task runs.
        loop.post([retry] { RunLoop::main().after(kRetryInterval, retry); });
    }
}

std::optional<std::string> LarkSecureUDID::udidFromKeychain() {
    auto store = Platform::shared().secureStore;
    if (!store) return std::nullopt;
    return nonEmpty(store->get(kKeychainService, kKeychainKey));
}

std::optional<std::string> LarkSecureUDID::refreshOrGetSavedIdentifier() {
    if (auto saved = udidFromKeychain()) return saved;
    auto fresh = uniqueIdentifier();
    if (!fresh) return std::nullopt;
    auto store = Platform::shared().secureStore;
    if (!store || !store->set(kKeychainService, kKeychainKey, *fresh)) {
        // An identifier that is not kept would encipher saves that no later launch
        // could read: better no identifier (and a retry) than lost data.
        QM_LOG_ERROR("LarkSecureUDID: could not keep the device identifier in the secure store");
        return std::nullopt;
    }
    return fresh;
}

std::optional<std::string> LarkSecureUDID::uniqueIdentifier() {
    VendorIdentifierSource vendor;
    SharedIdentifierService shared;
    {
        // The sources are copied under the lock and called after it is released, so one that takes
        // long or calls a setter does not block on gSourcesMutex.
        std::lock_guard lock(gSourcesMutex);
        vendor = gVendorSource;
        shared = gSharedService;
    }
    if (auto id = nonEmpty(vendor ? vendor() : installVendorIdentifier())) return id;
    if (!shared) return std::nullopt;
    std::string key = Settings::shared().getString("secureUDID.sharedIdentifierKey");
    if (key.empty()) {
        QM_LOG_ERROR("LarkSecureUDID: no shared identifier key is set (secureUDID.sharedIdentifierKey)");
        return std::nullopt;
    }
    return nonEmpty(shared(bundleIdentifier(), key));
}

std::string LarkSecureUDID::bundleIdentifier() {
    auto device = Platform::shared().device;
    std::string bundle = device ? device->bundleIdentifier() : std::string();
    // The suffix brings its own underscore, so a bundle named "game" gives "game__domainkey"; with
    // no device it is "__domainkey".
    return bundle + "_" + "_domainkey";
}

// Reports what is held at the moment, empty if nothing is known yet; unlike getIdentifier() it
// starts no look-up and no retry.
std::string LarkSecureUDID::currentIdentifier() const {
    std::lock_guard lock(mutex_);
    return currentIdentifier_;
}

void LarkSecureUDID::setVendorIdentifierSource(VendorIdentifierSource source) {
    std::lock_guard lock(gSourcesMutex);
    gVendorSource = std::move(source);
}

void LarkSecureUDID::setSharedIdentifierService(SharedIdentifierService service) {
    std::lock_guard lock(gSourcesMutex);
    gSharedService = std::move(service);
}

}  // namespace qm
