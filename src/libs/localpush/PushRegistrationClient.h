#pragma once
#include <functional>
#include <optional>
#include <string>

namespace qm {

// Registers the device's token for remote notifications with the game's push
// server, under an alias (the player's social-network id), so that the server
// can reach the player. One POST of "device_token" and "alias" (a form) to the
// base URL + "register", the key and secret as HTTP basic authentication. They
// travel only over https (plain http only to a loopback test server).
class PushRegistrationClient {
public:
    PushRegistrationClient(std::string baseUrl, std::optional<std::string> credential, std::string key,
                           std::string secret);
    void registerDeviceToken(const std::string& token, const std::string& alias, std::function<void()> success,
                             std::function<void(const std::string& error)> failure);
    // https, or http to 127.0.0.1, ::1 or localhost.
    static bool isSafeBaseUrl(const std::string& url);

private:
    std::string baseUrl_;
    std::optional<std::string> credential_;
    std::string key_, secret_;
};

}  // namespace qm
