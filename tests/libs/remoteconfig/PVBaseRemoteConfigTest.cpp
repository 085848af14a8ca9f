/*
 * Checks the stateless helpers behind the remote configuration: walking key paths, dropping nulls
 * before storing, decrypting text, and turning hexadecimal and XML input into bytes and values.
 * Each test builds its input in memory and stands alone, with no fixture, server or order between
 * them. Bad input is expected to give null or an empty result, with an error text where the caller
 * passes a string for it, and the hexadecimal decoder returns the bytes it can.
 */
#include "libs/remoteconfig/PVBaseRemoteConfig.h"

#include <gtest/gtest.h>

#include "libs/remoteconfig/HexadecimalConversions.h"
#include "libs/remoteconfig/PVXMLRemoteConfig.h"

namespace qm {
namespace {

TEST(PVBaseRemoteConfigHelpers, KeyPathsWalkNestedDictionaries) {
    Value document = Value::dictionary();
    document["ads"]["interstitial"]["interval"] = Value(90);
    document["flat.key"] = Value("whole");
    ASSERT_NE(PVBaseRemoteConfig::valueForKeyPath(document, "ads.interstitial.interval"), nullptr);
    EXPECT_EQ(PVBaseRemoteConfig::valueForKeyPath(document, "ads.interstitial.interval")->asInt(), 90);
    EXPECT_EQ(PVBaseRemoteConfig::valueForKeyPath(document, "ads.banner"), nullptr);
    // The walk reaches the number 90 with a part of the path left over; a plain value has no
    // children, so the result is null.
    EXPECT_EQ(PVBaseRemoteConfig::valueForKeyPath(document, "ads.interstitial.interval.more"), nullptr);
    // Dots always separate keys, so a key that itself contains a dot cannot be reached.
    EXPECT_EQ(PVBaseRemoteConfig::valueForKeyPath(document, "flat.key"), nullptr);
}

TEST(PVBaseRemoteConfigHelpers, NullsAreLeftOutOfTheStoredForm) {
    Value document = Value::dictionary();
    document["gone"] = Value();
    document["list"] = Value(Value::Array{Value(1), Value(), Value(2)});
    Value clean = PVBaseRemoteConfig::withoutNulls(document);
    EXPECT_FALSE(clean.contains("gone"));
    // The array closes up where the null was: the 2 moves from index 2 to index 1, so positions
    // may change in the stored form.
    EXPECT_EQ(clean["list"], Value(Value::Array{Value(1), Value(2)}));
}

TEST(PVBaseRemoteConfigHelpers, EncryptedTextRoundTripsForEachKeySize) {
    // 16, 24 and 32-byte AES keys; longer keys are cut to 32.
    for (std::string key : {std::string("short"), std::string(20, 'k'), std::string(30, 'k'), std::string(40, 'k')}) {
        class Plain : public PVBaseRemoteConfig {};
        auto config = PVBaseRemoteConfig::create<Plain>();
        config->configureCryptoKey(key);
        std::string secret = "ca-app-pub-1234/5678 ünïcode";
        auto cipher = config->encryptData(Value::Data(secret.begin(), secret.end()));
        ASSERT_TRUE(cipher);
        // AES works on 16-byte blocks, and the 30 bytes of this text do not fill them, so a whole
        // multiple shows that padding was added.
        EXPECT_EQ(cipher->size() % 16, 0u);
        // Base64 of the cipher text, as the server sends it.
        static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        std::string base64;
        // Three bytes form a 24-bit number that is cut into four 6-bit indexes. Missing bytes
        // count as zero and their letters become '='. For 32 bytes the last group holds two, which
        // gives three letters and one '=', 44 characters in all.
        for (size_t i = 0; i < cipher->size(); i += 3) {
            uint32_t n = (*cipher)[i] << 16 | (i + 1 < cipher->size() ? (*cipher)[i + 1] << 8 : 0) |
                         (i + 2 < cipher->size() ? (*cipher)[i + 2] : 0);
            base64 += alphabet[n >> 18 & 63];
            base64 += alphabet[n >> 12 & 63];
            base64 += i + 1 < cipher->size() ? alphabet[n >> 6 & 63] : '=';
            base64 += i + 2 < cipher->size() ? alphabet[n & 63] : '=';
        }
        EXPECT_EQ(PVBaseRemoteConfig::decryptKeyError(base64, key), secret) << key.size();
        std::string error;
        // The wrong part goes in front because the 40-character key is cut to 32: a change at its
        // end would be lost and the key would still fit.
        EXPECT_FALSE(PVBaseRemoteConfig::decryptKeyError(base64, "wrong" + key, &error)) << key.size();
        EXPECT_FALSE(error.empty());
    }
    EXPECT_FALSE(PVBaseRemoteConfig::decryptKeyError("not base64!", "key"));
}

TEST(PVBaseRemoteConfigHelpers, HexadecimalConversions) {
    EXPECT_EQ(hexadecimalString({}), "");
    // Encoding writes two lower-case digits per byte, with a leading zero where needed; decoding
    // takes either case.
    EXPECT_EQ(hexadecimalString({0x00, 0x0f, 0xa0, 0xff}), "000fa0ff");
    struct Case {
        const char* text;
        Value::Data bytes;
    } cases[] = {
        {"000fa0FF", {0x00, 0x0f, 0xa0, 0xff}},
        {"abc", {0xab}},        // a last single character is ignored
        {"4g", {0x04}},         // the valid leading digit
        {"zz10", {0x00, 0x10}}, // no valid digit
        {"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(decodeFromHexadecimal(c.text), c.bytes) << c.text;
}

TEST(PVBaseRemoteConfigHelpers, XmlBecomesNestedDictionaries) {
    // The literal starts right at the declaration, since XML allows nothing before it.
    std::string xml = R"(<?xml version="1.0"?>
        <config version="2">
          <ads provider="house"><interval>90</interval></ads>
          <message>one</message><message>two</message>
        </config>)";
    auto document = PVXMLRemoteConfig::dictionaryFromXml(Value::Data(xml.begin(), xml.end()));
    ASSERT_TRUE(document);
    const Value& config = (*document)["config"];
    // Attributes are plain strings in the element's dictionary, while the content of an element
    // sits one level down under "text". A name that repeats, like message, becomes an array in
    // document order.
    EXPECT_EQ(config["version"].asString(), "2");
    EXPECT_EQ(config["ads"]["provider"].asString(), "house");
    EXPECT_EQ(config["ads"]["interval"]["text"].asString(), "90");
    ASSERT_TRUE(config["message"].isArray());
    EXPECT_EQ(config["message"].at(1)["text"].asString(), "two");
}

TEST(PVBaseRemoteConfigHelpers, XmlEntitiesAreNotExpanded) {
    std::string xml = R"(<?xml version="1.0"?>
        <!DOCTYPE config [<!ENTITY secret SYSTEM "file:///etc/passwd">]>
        <config><value>&secret;</value></config>)";
    auto document = PVXMLRemoteConfig::dictionaryFromXml(Value::Data(xml.begin(), xml.end()));
    ASSERT_TRUE(document);
    // The document still parses, but the reference to the external file adds no text.
    EXPECT_EQ((*document)["config"]["value"]["text"].asString(), "");
    std::string broken = "<config><open></config>";
    std::string error;
    EXPECT_FALSE(PVXMLRemoteConfig::dictionaryFromXml(Value::Data(broken.begin(), broken.end()), &error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace qm
