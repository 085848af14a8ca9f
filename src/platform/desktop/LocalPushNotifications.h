#pragma once
#include <filesystem>

#include "platform/PushNotifications.h"

namespace qm {

// Remote notifications on the desktop, which has no push service: a registration
// gets the device's own token (made once and kept in the data folder), and from
// then on a notification arrives when a file "remote-notification.json" appears there.
class LocalPushNotifications : public PushNotifications {
public:
    static constexpr const char* kInboxFile = "remote-notification.json";
    static constexpr const char* kTokenFile = "push-device-token";

    // The data folder by default (Paths' application support folder, read when needed).
    explicit LocalPushNotifications(std::filesystem::path dataFolder = {}) : folder_(std::move(dataFolder)) {}

protected:
    void registrationAsked() override;

private:
    std::filesystem::path folder() const;
    std::filesystem::path folder_;
    bool watching_ = false;
};

}  // namespace qm
