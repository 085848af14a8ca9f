/*
 * Checks the JSON reader and writer against the kinds a Value can hold. Malformed text must give
 * no value and a filled error, numbers must come back as the right kind, and bytes and dates,
 * which JSON has no form for, must follow a fixed encoding.
 */
#include "core/Json.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

TEST(Json, MalformedDocumentsGiveAnError) {
    // The brackets balance, so only the depth of 600 can make this text fail.
    const std::string tooDeep = std::string(600, '[') + std::string(600, ']');
    const std::string cases[] = {"", "   ", "{", "[1,]", "{\"a\":}", "tru", "1 2", "{\"a\" 1}", "\"\xff\"", tooDeep};
    for (const auto& text : cases) {
        std::string error;
        auto v = parseJson(text, &error);
        EXPECT_FALSE(v.has_value()) << text.substr(0, 20);
        EXPECT_FALSE(error.empty()) << text.substr(0, 20);
    }
}

TEST(Json, DataBecomesBase64AndDatesSecondsSince2001) {
    struct Case {
        Value::Data bytes;
        const char* text;
    };
    // The lengths cover both paddings and none; the last row needs + and /, the two signs of the
    // base64 alphabet that are not letters or digits.
    const Case cases[] = {
        {{}, "\"\""},
        {{'f'}, "\"Zg==\""},
        {{'f', 'o'}, "\"Zm8=\""},
        {{'f', 'o', 'o'}, "\"Zm9v\""},
        {{0xfb, 0xff, 0x00, 0x10}, "\"+/8AEA==\""},
    };
    for (const auto& c : cases) EXPECT_EQ(toJson(Value(c.bytes)), c.text);

    // The date travels as a plain number, so it reads back as a real and becomes a date only
    // through asDate.
    auto back = parseJson(toJson(Value(Value::Date{600000000.25})));
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->isReal());
    EXPECT_EQ(back->asDate(), Value::Date{600000000.25});
}

TEST(Json, NumbersKeepTheirKinds) {
    auto v = parseJson(R"({"i": 3, "r": 3.0, "e": 1e2, "b": true, "u": 18446744073709551615, "n": null})");
    ASSERT_TRUE(v);
    EXPECT_TRUE((*v)["i"].isInteger());
    EXPECT_TRUE((*v)["r"].isReal());
    EXPECT_TRUE((*v)["e"].isReal());
    EXPECT_TRUE((*v)["b"].isBool());
    // Beyond 64-bit signed integers only a real can hold it.
    EXPECT_TRUE((*v)["u"].isReal());
    // Both sides round to the nearest double, 2^64, so they compare equal.
    EXPECT_DOUBLE_EQ((*v)["u"].asDouble(), 18446744073709551615.0);
    EXPECT_TRUE(v->contains("n"));
    EXPECT_TRUE((*v)["n"].isNull());
}

TEST(Json, BrokenTextIsWrittenWithoutFailing) {
    // 0xc3 opens a two-byte UTF-8 sequence that never ends; the output must still parse.
    std::string out = toJson(Value(Value::Array{Value("ok"), Value(std::string("bad \xc3"))}));
    EXPECT_TRUE(parseJson(out).has_value()) << out;
}

}  // namespace
}  // namespace qm
