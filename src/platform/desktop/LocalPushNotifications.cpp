/*
 * Answers a registration by watching the inbox file and delivering a device token read from the
 * data folder, or drawn and saved there on first use.
 */
#include "platform/desktop/LocalPushNotifications.h"

#include <random>

#include "core/FileUtil.h"
#include "core/Log.h"
#include "core/Paths.h"

namespace qm {

std::filesystem::path LocalPushNotifications::folder() const {
    return folder_.empty() ? Paths::shared().applicationSupport() : folder_;
}

void LocalPushNotifications::registrationAsked() {
    // Registration can be asked for repeatedly; the flag keeps it to one watch.
    if (!watching_) {
        watchInbox(folder() / kInboxFile);
        watching_ = true;
    }
    const std::filesystem::path file = folder() / kTokenFile;
    std::string token = readFile(file).value_or("");
    // Only the length is checked, so a missing, cut or padded file leads to a new token.
    if (token.size() != 64) {
        std::random_device random;
        static const char* digits = "0123456789abcdef";
        token.clear();
        for (int i = 0; i < 64; ++i) token += digits[random() % 16];
        std::string error;
        if (!atomicWriteFile(file, token, &error))
            QM_LOG_WARN("push: the device token is not kept (%s); the next run gets another", error.c_str());
    }
    // The token is captured by value because the local is gone when the call runs.
    later([this, token] { deliverDeviceToken(token); });
}

}  // namespace qm
