#pragma once
#include <optional>
#include <string>

#include "platform/PushNotifications.h"

namespace qm {

// Remote notifications without a push service: a registration is answered on the
// main run loop with the scripted token (or error); a test delivers notifications.
class ScriptedPushNotifications : public PushNotifications {
public:
    void answerWithToken(std::string token) {
        token_ = std::move(token);
        error_.reset();
    }
    void answerWithError(std::string error) { error_ = std::move(error); }

protected:
    void registrationAsked() override;

private:
    std::string token_ = "0f1e2d3c4b5a69788796a5b4c3d2e1f00f1e2d3c4b5a69788796a5b4c3d2e1f0";
    std::optional<std::string> error_;
};

}  // namespace qm
