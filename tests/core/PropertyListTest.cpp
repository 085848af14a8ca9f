/*
 * Tests the property list reader and writer, in binary and XML form. Small helpers assemble binary
 * files byte by byte, which allows broken references, loops and extreme nesting that a proper
 * writer would not produce. Such input must give no value and a filled error. The remaining tests
 * write a Value and read it back to pin down dates, data, nulls and broken text.
 */
#include "core/PropertyList.h"

#include <gtest/gtest.h>

#include <vector>

namespace qm {
namespace {

// Hand-made binary property lists: every object is given as its bytes; offsets
// and references are two bytes wide.
std::string be16(size_t v) { return {char(v >> 8 & 0xff), char(v & 0xff)}; }

// The low half of the marker byte holds the count, and 15 there announces a separate length, so
// this works for at most 14 references.
std::string arrayObject(const std::vector<size_t>& refs) {
    std::string o(1, char(0xA0 | refs.size()));
    for (size_t r : refs) o += be16(r);
    return o;
}

// 0xD1 marks a dictionary with one entry; the key reference comes before the value reference.
std::string oneEntryDictionary(size_t key, size_t value) {
    std::string o(1, char(0xD1));
    o += be16(key);
    o += be16(value);
    return o;
}

// Joins header, objects, offset table and the 32-byte trailer. With arrayObject({1}) and kLeaf,
// the objects start at 8 and 11, the table at 13 and the trailer at 17, 49 bytes in all. Offsets
// take two bytes, so the objects must start below 65536.
std::string bplist(const std::vector<std::string>& objects, size_t top = 0) {
    std::string b = "bplist00";
    std::vector<size_t> offsets;
    for (const auto& o : objects) {
        offsets.push_back(b.size());
        b += o;
    }
    size_t table = b.size();
    for (size_t off : offsets) b += be16(off);
    std::string trailer(32, '\0');
    // Bytes 6 and 7 give the widths of an offset and of a reference; they must match what be16
    // writes.
    trailer[6] = 2;
    trailer[7] = 2;
    // Three eight-byte numbers follow, filled from their last byte backwards: object count, top
    // object and start of the offset table.
    for (int i = 0; i < 8; ++i) {
        trailer[15 - i] = char(objects.size() >> (8 * i) & 0xff);
        trailer[23 - i] = char(top >> (8 * i) & 0xff);
        trailer[31 - i] = char(table >> (8 * i) & 0xff);
    }
    return b + trailer;
}

const std::string kLeaf = "\x51x";  // the one-letter text "x"

TEST(PropertyList, HandMadeBinaryReads) {
    auto v = parsePropertyList(bplist({arrayObject({1, 2, 1}), kLeaf, "\x09"}));
    ASSERT_TRUE(v);
    EXPECT_EQ(*v, Value(Value::Array{Value("x"), Value(true), Value("x")}));
}

TEST(PropertyList, MalformedAndHostileInputGivesAnError) {
    std::vector<std::string> bomb;  // each list holds the next one twice: 2^40 copies
    for (size_t i = 0; i < 40; ++i) bomb.push_back(arrayObject({i + 1, i + 1}));
    bomb.push_back(kLeaf);
    std::vector<std::string> deep;  // 600 lists, each inside the one before
    for (size_t i = 0; i < 600; ++i) deep.push_back(arrayObject({i + 1}));
    deep.push_back(kLeaf);
    std::string valid = bplist({arrayObject({1}), kLeaf});
    std::string badTop = valid;
    // Nine bytes before the end is trailer byte 23, the lowest byte of the top object number; the
    // table has only objects 0 and 1.
    badTop[badTop.size() - 9] = 5;  // top object number past the table

    std::string deepXml = "<plist>";
    for (int i = 0; i < 100000; ++i) deepXml += "<array>";
    std::string closedDeepXml = deepXml;
    for (int i = 0; i < 100000; ++i) closedDeepXml += "</array>";

    // In "objects cut off" the trailer still places the table at 13, though only 10 bytes remain
    // ahead of it. The NUL cases give their length, since a plain C string would end at the NUL,
    // and "\x53" is kept apart from "a", which would count as another hex digit.
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"text", "hello"},
        {"header only", "bplist00"},
        {"truncated", valid.substr(0, valid.size() - 5)},
        {"objects cut off", valid.substr(0, 10) + valid.substr(valid.size() - 32)},
        {"bad top", badTop},
        {"reference past the table", bplist({arrayObject({7}), kLeaf})},
        {"list inside itself", bplist({arrayObject({0})})},
        {"key holding NUL", bplist({oneEntryDictionary(1, 2), std::string("\x53" "a\0b", 4), "\x09"})},
        {"XML holding NUL", std::string("<plist><dict><key>a\0b</key><true/></dict></plist>", 49)},
        {"expansion bomb", bplist(bomb)},
        {"too deep", bplist(deep)},
        {"unclosed XML", "<plist><dict><key>a</key>"},
        {"deep XML", deepXml},
        {"deep closed XML", closedDeepXml},
    };
    for (const auto& [name, bytes] : cases) {
        std::string error;
        EXPECT_FALSE(parsePropertyList(bytes, &error).has_value()) << name;
        EXPECT_FALSE(error.empty()) << name;
    }
}

TEST(PropertyList, DataAndDatesRoundTrip) {
    Value v = Value::dictionary();
    v.set("bytes", Value(Value::Data{0, 1, 127, 128, 255}));
    v.set("none", Value(Value::Data{}));
    v.set("installed", Value(Value::Date{600000000}));
    // One day before the 2001 reference date, so the seconds are negative.
    v.set("before2001", Value(Value::Date{-86400}));
    // Up to this point the dates hold whole seconds; the fractions are added only for the binary
    // form.
    auto xml = parsePropertyList(toXmlPropertyList(v));
    ASSERT_TRUE(xml);
    EXPECT_EQ(*xml, v);

    // The binary form keeps fractions of a second, also before 2001.
    v.set("fraction", Value(Value::Date{600000000.25}));
    v.set("negativeFraction", Value(Value::Date{-1.5}));
    auto binary = parsePropertyList(toBinaryPropertyList(v));
    ASSERT_TRUE(binary);
    EXPECT_EQ(*binary, v);
}

TEST(PropertyList, NullHasNoPropertyListForm) {
    // A dictionary entry holding null is simply absent.
    Value d(Value::Dictionary{{"gone", Value()}, {"kept", Value(1)}});
    auto back = parsePropertyList(toBinaryPropertyList(d));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, Value(Value::Dictionary{{"kept", Value(1)}}));
    // A list cannot skip a place, so nothing is written at all.
    EXPECT_EQ(toBinaryPropertyList(Value(Value::Array{Value(1), Value()})), "");
    EXPECT_EQ(toXmlPropertyList(Value()), "");
}

TEST(PropertyList, InvalidUtf8IsReplacedNotGarbled) {
    // A cut-off sequence in the key and an impossible byte in the value each become U+FFFD, the
    // bytes ef bf bd, in both forms.
    Value v(Value::Dictionary{{"name \xc3", Value(std::string("bad \xff end"))}});
    Value expected(Value::Dictionary{{"name \xef\xbf\xbd", Value("bad \xef\xbf\xbd end")}});
    for (const auto& bytes : {toBinaryPropertyList(v), toXmlPropertyList(v)}) {
        auto back = parsePropertyList(bytes);
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, expected);
    }
}

}  // namespace
}  // namespace qm
