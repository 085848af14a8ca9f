/*
 * Pins down the OAuth 1 signing chain from the inside out: percent-encoding first, then the base
 * string URI built with it, then the signed parameters, and last the Authorization header that
 * carries them. Timestamps and nonces are passed in as fixed values, which makes the signatures
 * repeatable.
 */
#include "libs/http/OAuth1.h"

#include <gtest/gtest.h>

#include <map>

namespace qm {
namespace {

TEST(OAuth1Test, PercentEncodingKeepsOnlyTheUnreservedCharacters) {
    struct Case {
        const char* text;
        const char* encoded;
    };
    for (const Case& c : {Case{"abcXYZ019-._~", "abcXYZ019-._~"}, Case{"G:1 2", "G%3A1%202"}, Case{"a/b?c=d&e", "a%2Fb%3Fc%3Dd%26e"},
                          Case{"+%", "%2B%25"}, Case{"\xC3\xA9", "%C3%A9"}}) {
        // Each row is tried in both directions, so decoding has to undo encoding exactly.
        EXPECT_EQ(OAuth1::percentEncode(c.text), c.encoded) << c.text;
        EXPECT_EQ(OAuth1::percentDecode(c.encoded), c.text) << c.encoded;
    }
}

TEST(OAuth1Test, TheBaseStringUriDropsDefaultPortsAndLowersSchemeAndHost) {
    OAuth1::Params query;
    EXPECT_EQ(OAuth1::baseStringUri("HTTP://Example.COM:80/api/v1/Players?b=2&a=x%20y", &query),
              "http://example.com/api/v1/Players");
    // Query parameters come back decoded and in the order they were written, b before a; sorting
    // is not done at this stage.
    EXPECT_EQ(query, (OAuth1::Params{{"b", "2"}, {"a", "x y"}}));
    EXPECT_EQ(OAuth1::baseStringUri("https://h:443/p"), "https://h/p");
    EXPECT_EQ(OAuth1::baseStringUri("http://127.0.0.1:8080/p"), "http://127.0.0.1:8080/p");
}

// Worked out by hand with another HMAC-SHA1 implementation.
TEST(OAuth1Test, AKnownRequestSignsToTheKnownValue) {
    const std::string body = R"({"player":{"score":1021}})";
    const auto params = OAuth1::signedParameters("PUT", "HTTP://127.0.0.1:8080/api/v1/players/42?page=2%203", body,
                                                 {"abcdefghijklmn", "secretx"}, 1700000000,
                                                 "0123456789abcdef0123456789abcdef");
    // Indexing a map inserts an empty string for a missing name, so the absence of oauth_token is
    // tested with count instead.
    std::map<std::string, std::string> byName(params.begin(), params.end());
    EXPECT_EQ(byName["oauth_body_hash"], "DfA32JE88xHlYD82DSlTh15N0bI=");
    EXPECT_EQ(byName["oauth_signature"], "xwqiXKiSdqoAKTKgh2/k9mmfvnM=");
    EXPECT_EQ(byName["oauth_signature_method"], "HMAC-SHA1");
    EXPECT_EQ(byName.count("oauth_token"), 0u);
}

TEST(OAuth1Test, TheHeaderParsesBackAndNeverHoldsTheSecret) {
    const std::string header =
        OAuth1::authorizationHeader("POST", "http://h/api/v1/players/", "{}", {"key", "topsecret"}, 12, "n1");
    EXPECT_EQ(header.rfind("OAuth ", 0), 0u);
    EXPECT_EQ(header.find("topsecret"), std::string::npos);
    OAuth1::Params parsed;
    ASSERT_TRUE(OAuth1::parseAuthorizationHeader(header, parsed));
    // Signing the same input again gives equal parameters because time 12 and nonce "n1" are
    // fixed.
    EXPECT_EQ(parsed, OAuth1::signedParameters("POST", "http://h/api/v1/players/", "{}", {"key", "topsecret"}, 12, "n1"));
    EXPECT_FALSE(OAuth1::parseAuthorizationHeader("Basic abc", parsed));
    EXPECT_NE(OAuth1::makeNonce(), OAuth1::makeNonce());
    EXPECT_EQ(OAuth1::makeNonce().size(), 32u);
}

}  // namespace
}  // namespace qm
