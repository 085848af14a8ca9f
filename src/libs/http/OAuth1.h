#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qm {

// OAuth 1.0a request signing with HMAC-SHA1 for a consumer alone (no user
// token): the "Authorization: OAuth ..." header of one request. The JSON body
// is covered by an oauth_body_hash (SHA-1, base64), so neither path, query nor
// body can be changed without breaking the signature.
class OAuth1 {
public:
    struct Credentials {
        std::string consumerKey;
        std::string consumerSecret;
    };
    using Params = std::vector<std::pair<std::string, std::string>>;

    // RFC 3986 percent-encoding: everything but A-Z a-z 0-9 - . _ ~ (upper-case hex).
    static std::string percentEncode(std::string_view text);
    static std::string percentDecode(std::string_view text);
    static std::string base64(const unsigned char* data, size_t size);
    static std::string hmacSha1Base64(std::string_view key, std::string_view text);
    static std::string sha1Base64(std::string_view data);
    // 32 hex digits from the system's random source.
    static std::string makeNonce();
    static int64_t currentTimestamp();

    // "scheme://host[:port]/path" with scheme and host lower-cased and a default
    // port dropped, and the query's parameters decoded.
    static std::string baseStringUri(const std::string& url, Params* queryParams = nullptr);
    // METHOD&uri&params, the parameters encoded, sorted and joined as the standard says.
    static std::string signatureBaseString(const std::string& method, const std::string& url, Params params);
    static std::string signature(const std::string& baseString, const std::string& consumerSecret);

    // The oauth_* parameters (signature included) of the request.
    static Params signedParameters(const std::string& method, const std::string& url, std::string_view body,
                                   const Credentials& credentials, int64_t timestamp, const std::string& nonce);
    static std::string authorizationHeader(const std::string& method, const std::string& url, std::string_view body,
                                           const Credentials& credentials, int64_t timestamp,
                                           const std::string& nonce);
    static std::string authorizationHeader(const std::string& method, const std::string& url, std::string_view body,
                                           const Credentials& credentials) {
        return authorizationHeader(method, url, body, credentials, currentTimestamp(), makeNonce());
    }
    // The parameters of an "OAuth k="v", ..." header, decoded; false when it is not one.
    static bool parseAuthorizationHeader(std::string_view header, Params& params);
};

}  // namespace qm
