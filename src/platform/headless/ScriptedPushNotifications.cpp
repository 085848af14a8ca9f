#include "platform/headless/ScriptedPushNotifications.h"

namespace qm {

void ScriptedPushNotifications::registrationAsked() {
    const std::string token = token_;
    const std::optional<std::string> error = error_;
    later([this, token, error] {
        if (error)
            deliverRegistrationError(*error);
        else
            deliverDeviceToken(token);
    });
}

}  // namespace qm
