/*
 * Sends a form POST that ties a device token to an alias and reports the outcome through one of
 * two callbacks. The network and the address are checked first, so the key and secret enter a
 * request only after both checks pass. Those refusals are reported before registerDeviceToken
 * returns, while the response is judged later in the completion handler.
 */
#include "libs/localpush/PushRegistrationClient.h"

#include <memory>

#include "core/Log.h"
#include "libs/http/OAuth1.h"
#include "platform/Http.h"
#include "platform/LinkOpener.h"
#include "platform/Platform.h"

namespace qm {

PushRegistrationClient::PushRegistrationClient(std::string baseUrl, std::optional<std::string> credential,
                                               std::string key, std::string secret)
    : baseUrl_(std::move(baseUrl)), credential_(std::move(credential)), key_(std::move(key)), secret_(std::move(secret)) {}

bool PushRegistrationClient::isSafeBaseUrl(const std::string& url) {
    if (url.rfind("https://", 0) == 0) return !LinkOpener::hostOf(url).empty();
    if (url.rfind("http://", 0) != 0) return false;
    const std::string host = LinkOpener::hostOf(url);
    return host == "127.0.0.1" || host == "[::1]" || host == "::1" || host == "localhost";
}

void PushRegistrationClient::registerDeviceToken(const std::string& token, const std::string& alias,
                                                 std::function<void()> success,
                                                 std::function<void(const std::string& error)> failure) {
    // Holds its own copy of the callback, so the completion handler can use it after this call has
    // returned. Without a callback the failure is still logged.
    auto fail = [failure](const std::string& error) {
        QM_LOG_WARN("push: the device is not registered with the push server (%s)", error.c_str());
        if (failure) failure(error);
    };
    const auto& http = Platform::shared().http;
    if (!http) return fail("no network");
    if (!isSafeBaseUrl(baseUrl_)) return fail("the push server's address is not https");
    Http::Request request;
    request.method = "POST";
    // A base ending in "/api" and one ending in "/api/" both give "/api/register".
    request.url = baseUrl_ + (baseUrl_.empty() || baseUrl_.back() != '/' ? "/" : "") + "register";
    const std::string pair = key_ + ":" + secret_;
    request.headers = {{"Content-Type", "application/x-www-form-urlencoded"},
                       {"Authorization", "Basic " + OAuth1::base64(reinterpret_cast<const unsigned char*>(pair.data()),
                                                                   pair.size())}};
    if (credential_) request.headers.emplace_back("X-Credential", *credential_);
    // Percent-encoding keeps an "&" or "=" inside a value from splitting the form into other
    // fields.
    const std::string body = "device_token=" + OAuth1::percentEncode(token) + "&alias=" + OAuth1::percentEncode(alias);
    request.body.assign(body.begin(), body.end());
    request.timeoutSeconds = 30;
    // The handler captures the callbacks and not this client, so it does not depend on the client
    // still existing when the response arrives.
    const Http::RequestId id = http->start(std::move(request), {nullptr, nullptr, [success, fail](Http::Result result) {
        if (!result.ok()) return fail(result.error->message);
        if (result.response.status < 200 || result.response.status >= 300)
            return fail("status " + std::to_string(result.response.status));
        QM_LOG_INFO("push: the device is registered with the push server");
        if (success) success();
    }});
    if (!id) fail("the request could not start");
}

}  // namespace qm
