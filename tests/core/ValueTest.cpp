/*
 * Checks Value from two sides: what survives a trip through each document format, and what the
 * lenient reads make of a value of another kind. valueTable() supplies the values for the round
 * trips, and each Format pairs a writer with its parser behind one signature. The parameterized
 * test runs the whole table once for each Format, so a new format needs just one more entry in the
 * list.
 */
#include "core/Value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <ostream>

#include "core/Json.h"
#include "core/KeyedArchive.h"
#include "core/PropertyList.h"

namespace qm {
namespace {

// Values whose kinds must survive every document format: integral reals stay
// reals, 1 and true stay apart, extremes keep their bits.
std::vector<std::pair<const char*, Value>> valueTable() {
    Value nested = Value::dictionary();
    nested.set("count", Value(1));
    nested.set("ratio", Value(1.0));
    nested.set("on", Value(true));
    // Text "1" stands beside 1, 1.0 and true: four kinds that a careless format could turn into
    // one another.
    nested.set("label", Value("1"));
    nested.set("list", Value(Value::Array{Value(false), Value(0), Value(0.0), Value("")}));
    // Puts -7 in a list within a list within a dictionary within a dictionary, so that a format
    // has to nest both kinds of container.
    nested.set("inner", Value(Value::Dictionary{{"deeper", Value(Value::Array{Value(Value::Array{Value(-7)})})}}));
    return {
        {"true", Value(true)},
        {"false", Value(false)},
        {"zero", Value(0)},
        {"negative", Value(-1)},
        {"smallest", Value(std::numeric_limits<int64_t>::min())},
        {"largest", Value(std::numeric_limits<int64_t>::max())},
        {"integral real", Value(3.0)},
        {"fraction", Value(0.1)},
        {"negative real", Value(-2.25)},
        {"tiny real", Value(1e-300)},
        {"huge real", Value(1.7976931348623157e308)},
        {"empty text", Value("")},
        {"unicode text", Value("Gatilho \xc3\xa9 \xe2\x9c\x93 \xf0\x9f\x8e\xaf")},
        {"empty list", Value::array()},
        {"empty dictionary", Value::dictionary()},
        {"mixed list", Value(Value::Array{Value(true), Value(1), Value(1.0), Value("1")})},
        {"nested dictionary", nested},
    };
}

struct Format {
    const char* name;
    // Writes the value and parses it again. A failed parse gives no value and leaves its reason in
    // the string.
    std::function<std::optional<Value>(const Value&, std::string*)> roundTrip;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Format. Without it a failure would show the parameter as raw bytes.
void PrintTo(const Format& f, std::ostream* os) { *os << f.name; }

class ValueRoundTrip : public ::testing::TestWithParam<Format> {};

TEST_P(ValueRoundTrip, KeepsKindsAndValues) {
    for (const auto& [name, value] : valueTable()) {
        std::string error;
        auto back = GetParam().roundTrip(value, &error);
        ASSERT_TRUE(back.has_value()) << name << ": " << error;
        // The kind is printed because two values such as 1 and 1.0 can look alike in the output.
        EXPECT_EQ(*back, value) << name << " came back as " << typeName(back->type());
    }
}

// The names end up in the test names, so they must differ from each other and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Formats, ValueRoundTrip,
    ::testing::Values(
        Format{"Json", [](const Value& v, std::string* e) { return parseJson(toJson(v), e); }},
        Format{"PrettyJson", [](const Value& v, std::string* e) { return parseJson(toJson(v, true), e); }},
        Format{"BinaryPlist", [](const Value& v, std::string* e) { return parsePropertyList(toBinaryPropertyList(v), e); }},
        Format{"XmlPlist", [](const Value& v, std::string* e) { return parsePropertyList(toXmlPropertyList(v), e); }},
        Format{"KeyedArchive",
               [](const Value& v, std::string* e) { return KeyedArchive::unarchive(KeyedArchive::archive(v), e); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Text is read as far as it makes sense, and each read has its own idea of that: "  -3.5e2x" is -3
// as an integer, which stops at the point, but -350.0 as a real. ".5" has no digit before the
// point, so asInt() falls back while asDouble() gives 0.5. Reals lose their fraction toward zero,
// -2.9 giving -2, and numbers too large for int64_t stop at its limit.
TEST(Value, LenientNumericReads) {
    struct Case {
        const char* name;
        Value value;
        bool asBool;
        int64_t asInt;
        double asDouble;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Fallbacks are true / -99 / -99.5 so a fallback is told apart from a real zero.
    const Case cases[] = {
        {"bool", Value(true), true, 1, 1.0},
        {"integer", Value(7), true, 7, 7.0},
        {"zero", Value(0), false, 0, 0.0},
        {"real truncates", Value(2.9), true, 2, 2.9},
        {"negative real truncates", Value(-2.9), true, -2, -2.9},
        {"real beyond integers saturates", Value(1e30), true, std::numeric_limits<int64_t>::max(), 1e30},
        {"not a number", Value(nan), true, -99, nan},
        {"numeric prefix", Value("42 coins"), true, 42, 42.0},
        {"signed exponent", Value("  -3.5e2x"), true, -3, -350.0},
        {"leading point", Value(".5"), true, -99, 0.5},
        {"zero text", Value("000"), false, 0, 0.0},
        {"yes", Value("YES"), true, -99, -99.5},
        {"no", Value("no"), false, -99, -99.5},
        {"words", Value("abc"), true, -99, -99.5},
        {"hex is not read", Value("0x10"), false, 0, 0.0},
        {"huge text saturates", Value("99999999999999999999"), true, std::numeric_limits<int64_t>::max(), 1e20},
        {"null", Value(), true, -99, -99.5},
        {"list", Value(Value::Array{Value(1)}), true, -99, -99.5},
    };
    for (const auto& c : cases) {
        // With true as the fallback, the rows that expect false ("no", "000", "0x10") show that
        // the text was really read.
        EXPECT_EQ(c.value.asBool(true), c.asBool) << c.name;
        EXPECT_EQ(c.value.asInt(-99), c.asInt) << c.name;
        // NaN is not equal even to itself, so an ordinary comparison would fail on the right
        // answer.
        if (std::isnan(c.asDouble))
            EXPECT_TRUE(std::isnan(c.value.asDouble(-99.5))) << c.name;
        else
            EXPECT_DOUBLE_EQ(c.value.asDouble(-99.5), c.asDouble) << c.name;
    }
}

TEST(Value, NumbersReadAsTextAndDates) {
    EXPECT_EQ(Value(12).asString(), "12");
    EXPECT_EQ(Value(0.1).asString(), "0.1");
    EXPECT_EQ(Value(true).asString(), "1");
    // A list has no text form, so the fallback is returned.
    EXPECT_EQ(Value(Value::array()).asString("none"), "none");
    // Documents without a date kind carry dates as seconds since 2001.
    EXPECT_EQ(Value(600000000.5).asDate(), Value::Date{600000000.5});
    // Only a number counts as seconds: the text "2020" is not converted, although asInt() would
    // read it.
    EXPECT_EQ(Value("2020").asDate(Value::Date{-1}), Value::Date{-1});
}

TEST(Value, MissingEntriesReadAsNull) {
    Value v = Value::dictionary();
    // The key does not exist yet: indexing it makes the entry, and push() makes that entry a list.
    v["list"].push(Value(1));
    EXPECT_TRUE(v["absent"].isNull());
    EXPECT_TRUE(v["list"].at(5).isNull());
    // Looking up a key in a number is no error either; it reads as null.
    EXPECT_TRUE(Value(3)["key"].isNull());
    EXPECT_EQ(v["list"].size(), 1u);

    Value text("not a container");
    text.set("now", Value(true));  // writing turns it into a dictionary
    EXPECT_TRUE(text.isDictionary());
    // The one entry is "now"; the old text is gone.
    EXPECT_EQ(text.size(), 1u);
}

}  // namespace
}  // namespace qm
