/*
 * Compares two ways of writing a Value as a binary property list: BinaryPlistWriter::write, which
 * may decline a value, and toBinaryPropertyListThroughLibplist, whose bytes are the reference. A
 * value the writer accepts has to match the reference exactly, from single leaves through a keyed
 * archive to a list of 70000 items. For a value it declines, toBinaryPropertyList has to give what
 * the libplist route gives.
 */
#include "core/BinaryPlistWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "core/KeyedArchive.h"
#include "core/PropertyList.h"

namespace qm {
namespace {

// The dictionary form in which a property list spells a keyed archive's object reference.
Value uid(int64_t n) { return Value(Value::Dictionary{{"CF$UID", Value(n)}}); }

// Byte for byte what libplist writes, so files stay what they were.
TEST(BinaryPlistWriter, WritesTheBytesLibplistWrites) {
    // The binary format keeps a length below 15 in the marker byte itself, so 15 is the first that
    // needs a separate count, and 300 needs a count of two bytes.
    const std::string fifteen(15, 'k'), long300(300, 'z');
    // The integers sit on both sides of a width change: 255 fits one byte and 256 needs two, 65535
    // fits two and 65536 needs four, 2^32 needs eight.
    const Value cases[] = {
        Value(true),
        Value(int64_t(0)),
        Value(Value::Array{Value(255), Value(256), Value(65535), Value(65536), Value(int64_t(1) << 24),
                           Value(int64_t(1) << 32), Value(-1), Value(std::numeric_limits<int64_t>::min())}),
        Value(Value::Array{Value(0.5), Value(0.1), Value(120.0f), Value(-0.0), Value(0.0), Value(1e300),
                           Value(std::nan(""))}),
        Value(Value::Array{Value("x"), Value(fifteen), Value(long300), Value("Zoë"), Value("日本"), Value("🎯 aim"),
                           Value("")}),
        Value(Value::Data{0, 1, 2, 255}),
        // Equal leaves are stored once; a key and a string of the same text are two objects.
        Value(Value::Dictionary{{"a", Value("a")}, {"b", Value("a")}, {"c", Value(Value::Array{Value(1), Value(1)})},
                                {"d", Value(Value::Array{Value(true), Value(false), Value(true)})},
                                {"e", Value(Value::Array{Value(1.5), Value(1.5), Value(Value::Data{7}), Value(Value::Data{7})})},
                                {"skipped", Value()}}),
        Value(Value::Array{uid(0), uid(3), uid(3), uid(70000), uid(int64_t(1) << 31), Value(Value::Dictionary{{"CF$UID", Value(-1)}})}),
        Value(Value::Array{Value::array(), Value::dictionary(), Value(Value::Array{Value::array()})}),
        KeyedArchive::object("Contact", {{"name", Value("Ann")}, {"score", Value(3)}}),
    };
    for (const Value& v : cases) {
        auto direct = BinaryPlistWriter::write(v);
        ASSERT_TRUE(direct);
        EXPECT_EQ(*direct, toBinaryPropertyListThroughLibplist(v));
    }
}

TEST(BinaryPlistWriter, KeyedArchivesAreUnchanged) {
    Value::Array chapters;
    for (int i = 1; i <= 19; ++i)
        chapters.push_back(Value(Value::Dictionary{{"number", Value(i)}, {"nStars", Value(i % 4)}, {"isUnlocked", Value(i < 5)}}));
    Value::Array friends;
    for (int i = 0; i < 20; ++i)
        friends.push_back(KeyedArchive::object("Contact", {{"id", Value("G:" + std::to_string(i))}, {"rank", Value(i)}}));
    const Value record(Value::Dictionary{{"money", Value(1200)},
                                         {"chapters", Value(std::move(chapters))},
                                         {"addedFriendsContactList", Value(std::move(friends))},
                                         {"multiplayer_ratingsystem_FABAngularCoefficient", Value(0.04f)},
                                         {"bonusTime", Value(Value::Date{86400.25})},
                                         {"alias", Value("Sniper Zoë")}});
    const std::string archived = KeyedArchive::archive(record);
    // Parsing the archive gives its stored form, not the record, so both encodings start from the
    // same tree.
    auto plist = parsePropertyList(archived);
    ASSERT_TRUE(plist);
    EXPECT_EQ(archived, toBinaryPropertyListThroughLibplist(*plist));
    EXPECT_EQ(KeyedArchive::unarchive(archived), record);
}

// Past 2^16 objects and bytes the references and offsets take three bytes.
TEST(BinaryPlistWriter, LargeListsKeepLibplistsSizes) {
    Value::Array items;
    // Items 0, 1000, up to 69000 are 70 different strings and the other 69930 are empty arrays;
    // with the list itself that makes 70001 objects, past 65536.
    for (int i = 0; i < 70000; ++i) items.push_back(i % 1000 ? Value::array() : Value("item " + std::to_string(i)));
    const Value v(std::move(items));
    auto direct = BinaryPlistWriter::write(v);
    ASSERT_TRUE(direct);
    EXPECT_EQ(*direct, toBinaryPropertyListThroughLibplist(v));
}

// What libplist would change or refuse is left to it.
TEST(BinaryPlistWriter, LeavesToLibplistWhatItWouldMend) {
    // The length 10 keeps the text after the NUL (3 + 1 + 6), which a plain C string would lose.
    // An empty Value is declined inside an array, though the first test accepts one under a
    // dictionary key.
    const Value cases[] = {
        Value(std::string("bad \xff text")),
        Value(Value::Dictionary{{std::string("key\xc3"), Value(1)}}),
        Value(std::string("nul\0inside", 10)),
        Value(Value::Date{12.5}),
        Value(Value::Array{Value(1), Value()}),
    };
    for (const Value& v : cases) {
        EXPECT_FALSE(BinaryPlistWriter::write(v));
        EXPECT_EQ(toBinaryPropertyList(v), toBinaryPropertyListThroughLibplist(v));
    }
}

}  // namespace
}  // namespace qm
