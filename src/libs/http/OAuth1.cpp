/*
 * Signs a request in the OAuth 1.0a manner and reads such a header back. authorizationHeader
 * formats what signedParameters returns; that one hashes the body, has signatureBaseString build
 * the text to sign and appends the signature over it. baseStringUri splits the URL, so that the
 * query's parameters are signed along with the oauth_* ones. The functions keep no state between
 * calls: time and nonce come in as arguments, and equal input gives an equal header.
 */
#include "libs/http/OAuth1.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <random>

namespace qm {

namespace {

// Takes an unsigned char because std::isalnum is undefined for negative values, which a plain char
// above 0x7F can have.
bool unreserved(unsigned char c) { return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~'; }

// Returns -1 for anything but a hex digit, which tells percentDecode to leave the escape as it
// stands.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

}  // namespace

std::string OAuth1::percentEncode(std::string_view text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        if (unreserved(c)) {
            out += char(c);
        } else {
            // A space becomes "%20", not a plus sign, and "/" (0x2F) becomes "%2F".
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string OAuth1::percentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // An escape that is cut short or not hex, such as "%4" or "%zz", passes through as plain
        // text.
        if (text[i] == '%' && i + 2 < text.size()) {
            const int h = hexValue(text[i + 1]), l = hexValue(text[i + 2]);
            if (h >= 0 && l >= 0) {
                out += char(h * 16 + l);
                i += 2;
                continue;
            }
        }
        // A plus sign reads as a space, as in form-encoded queries; a literal plus has to arrive
        // as "%2B".
        out += text[i] == '+' ? ' ' : text[i];
    }
    return out;
}

std::string OAuth1::base64(const unsigned char* data, size_t size) {
    // Four characters for each started group of three bytes: a 20-byte SHA-1 digest gives 4 * 7 =
    // 28. EVP_EncodeBlock also writes a closing NUL, which falls on the string's own terminator.
    std::string out(4 * ((size + 2) / 3), '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data, int(size));
    out.resize(size_t(std::max(n, 0)));
    return out;
}

std::string OAuth1::hmacSha1Base64(std::string_view key, std::string_view text) {
    // Room for the largest digest OpenSSL knows; HMAC reports the length in use, 20 bytes for
    // SHA-1.
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha1(), key.data(), int(key.size()), reinterpret_cast<const unsigned char*>(text.data()), text.size(),
         digest, &length);
    return base64(digest, length);
}

std::string OAuth1::sha1Base64(std::string_view data) {
    unsigned char digest[SHA_DIGEST_LENGTH];
    SHA1(reinterpret_cast<const unsigned char*>(data.data()), data.size(), digest);
    return base64(digest, sizeof digest);
}

std::string OAuth1::makeNonce() {
    unsigned char bytes[16];
    // RAND_bytes returns 1 on success; on any other result the bytes come from std::random_device.
    if (RAND_bytes(bytes, sizeof bytes) != 1) {
        std::random_device device;
        for (unsigned char& b : bytes) b = static_cast<unsigned char>(device());
    }
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned char b : bytes) {
        out += hex[b >> 4];
        out += hex[b & 15];
    }
    return out;
}

int64_t OAuth1::currentTimestamp() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::string OAuth1::baseStringUri(const std::string& url, Params* queryParams) {
    std::string rest = url;
    std::string query;
    // The fragment goes first, so a question mark behind the "#" doesn't start a query.
    if (size_t hash = rest.find('#'); hash != std::string::npos) rest.resize(hash);
    if (size_t q = rest.find('?'); q != std::string::npos) {
        query = rest.substr(q + 1);
        rest.resize(q);
    }
    std::string scheme, authority, path = "/";
    if (size_t colon = rest.find("://"); colon != std::string::npos) {
        scheme = lower(rest.substr(0, colon));
        std::string afterScheme = rest.substr(colon + 3);
        size_t slash = afterScheme.find('/');
        // Without a slash the position is npos and substr takes all the rest. The path keeps its
        // case, since only scheme and host ignore it.
        authority = lower(afterScheme.substr(0, slash));
        if (slash != std::string::npos) path = afterScheme.substr(slash);
    } else {
        // Text without "://" is taken as a bare path and comes back without scheme or host.
        path = rest.empty() ? "/" : rest;
    }
    // User info in front of the host is no part of the signed address.
    if (size_t at = authority.rfind('@'); at != std::string::npos) authority = authority.substr(at + 1);
    if ((scheme == "http" && authority.ends_with(":80")) || (scheme == "https" && authority.ends_with(":443")))
        authority.resize(authority.rfind(':'));
    // Pairs are appended, not replaced; signatureBaseString relies on this to join them to the
    // oauth_* parameters.
    if (queryParams) {
        size_t start = 0;
        while (start < query.size()) {
            size_t end = query.find('&', start);
            if (end == std::string::npos) end = query.size();
            std::string pair = query.substr(start, end - start);
            // "a=1&&b" yields a with "1" and b with an empty value; the empty piece between the
            // two ampersands is skipped.
            if (!pair.empty()) {
                size_t eq = pair.find('=');
                // Split first, decode after: an encoded "%26" or "%3D" inside a value must not act
                // as a separator.
                queryParams->emplace_back(percentDecode(pair.substr(0, eq)),
                                          eq == std::string::npos ? std::string() : percentDecode(pair.substr(eq + 1)));
            }
            start = end + 1;
        }
    }
    return scheme.empty() ? path : scheme + "://" + authority + path;
}

std::string OAuth1::signatureBaseString(const std::string& method, const std::string& url, Params params) {
    // The parameters came in by value, so adding the query's pairs leaves the caller's list as it
    // was.
    const std::string uri = baseStringUri(url, &params);
    std::vector<std::pair<std::string, std::string>> encoded;
    encoded.reserve(params.size());
    for (const auto& [k, v] : params) encoded.emplace_back(percentEncode(k), percentEncode(v));
    // The order is that of the encoded text, by name and then by value, so both sides get the same
    // string even when a name occurs twice.
    std::sort(encoded.begin(), encoded.end());
    std::string normalized;
    for (const auto& [k, v] : encoded) {
        if (!normalized.empty()) normalized += '&';
        normalized += k + "=" + v;
    }
    std::string upperMethod = method;
    std::transform(upperMethod.begin(), upperMethod.end(), upperMethod.begin(),
                   [](unsigned char c) { return char(std::toupper(c)); });
    // The parameters are encoded a second time here: "=" turns into "%3D", and a space in a value
    // ends up as "%2520".
    return upperMethod + "&" + percentEncode(uri) + "&" + percentEncode(normalized);
}

std::string OAuth1::signature(const std::string& baseString, const std::string& consumerSecret) {
    // No token: the key is the encoded consumer secret and an empty token secret.
    return hmacSha1Base64(percentEncode(consumerSecret) + "&", baseString);
}

OAuth1::Params OAuth1::signedParameters(const std::string& method, const std::string& url, std::string_view body,
                                        const Credentials& credentials, int64_t timestamp, const std::string& nonce) {
    Params oauth{{"oauth_body_hash", sha1Base64(body)},
                 {"oauth_consumer_key", credentials.consumerKey},
                 {"oauth_nonce", nonce},
                 {"oauth_signature_method", "HMAC-SHA1"},
                 {"oauth_timestamp", std::to_string(timestamp)},
                 {"oauth_version", "1.0"}};
    // Built before oauth_signature joins the list, because a signature can't cover itself. The
    // body takes part through its hash alone.
    const std::string base = signatureBaseString(method, url, oauth);
    oauth.emplace_back("oauth_signature", signature(base, credentials.consumerSecret));
    return oauth;
}

std::string OAuth1::authorizationHeader(const std::string& method, const std::string& url, std::string_view body,
                                        const Credentials& credentials, int64_t timestamp, const std::string& nonce) {
    std::string header = "OAuth ";
    bool first = true;
    for (const auto& [k, v] : signedParameters(method, url, body, credentials, timestamp, nonce)) {
        if (!first) header += ", ";
        first = false;
        // Encoding turns a quote inside a value into "%22", so the next quote always closes the
        // value for a reader.
        header += percentEncode(k) + "=\"" + percentEncode(v) + "\"";
    }
    return header;
}

// On false the list may hold the pairs read before the bad one, so it counts only after true.
bool OAuth1::parseAuthorizationHeader(std::string_view header, Params& params) {
    params.clear();
    if (header.size() < 6 || lower(std::string(header.substr(0, 6))) != "oauth ") return false;
    std::string_view rest = header.substr(6);
    while (!rest.empty()) {
        while (!rest.empty() && (rest.front() == ' ' || rest.front() == ',')) rest.remove_prefix(1);
        if (rest.empty()) break;
        const size_t eq = rest.find('=');
        // The opening quote must follow the equals sign directly; unquoted values are refused.
        if (eq == std::string_view::npos || eq + 1 >= rest.size() || rest[eq + 1] != '"') return false;
        const std::string key = percentDecode(rest.substr(0, eq));
        const size_t close = rest.find('"', eq + 2);
        if (close == std::string_view::npos) return false;
        // For k="v" the equals sign is at 1 and the closing quote at 4, so the value has 4 - 1 - 2
        // = 1 character.
        params.emplace_back(key, percentDecode(rest.substr(eq + 2, close - eq - 2)));
        rest.remove_prefix(close + 1);
    }
    // The scheme word alone, with no parameter behind it, is not accepted.
    return !params.empty();
}

}  // namespace qm
