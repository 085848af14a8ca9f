/*
 * Tests the conversion between Value trees and the keyed archive layout, a property list whose
 * objects sit in one table and point to each other by index. Hand-built archives go to the reader,
 * both well-formed ones and ones that must be refused with an error. The writer is checked by
 * round trips, by following references through its parsed output, and by comparison with stored
 * files byte for byte. The builder that lays out archives owns its object table, and nodes handed
 * to it or to its static helpers pass into the tree being built.
 */
#include "core/KeyedArchive.h"

#include <gtest/gtest.h>
#include <plist/plist.h>

#include <initializer_list>
#include <utility>

#include "core/FileUtil.h"
#include "core/PropertyList.h"

namespace qm {
namespace {

using Fields = std::initializer_list<std::pair<const char*, plist_t>>;

// Lays out an archive by hand as the phone's archiver does: "$null" first,
// objects refer to each other and to their class records by number.
class ArchiveBuilder {
public:
    // The null marker takes index 0, so the first object added by a test gets index 1.
    ArchiveBuilder() : objects_(plist_new_array()) { add(plist_new_string("$null")); }
    ~ArchiveBuilder() { plist_free(objects_); }

    // Returns the index under which other objects can refer to the node. The table takes the node
    // over, so the caller must not free it.
    size_t add(plist_t node) {
        plist_array_append_item(objects_, node);
        return plist_array_get_size(objects_) - 1;
    }
    // Replaces an entry that must already exist and frees the old one, which lets a test fill the
    // table in any order once it has been given its size.
    void set(size_t index, plist_t node) { plist_array_set_item(objects_, node, uint32_t(index)); }

    static plist_t uid(uint64_t index) { return plist_new_uid(index); }
    static plist_t uids(std::initializer_list<uint64_t> indices) {
        plist_t a = plist_new_array();
        for (auto i : indices) plist_array_append_item(a, uid(i));
        return a;
    }
    // The dictionary takes over every node in fields, so a node may be put into one place only.
    static plist_t dict(Fields fields) {
        plist_t d = plist_new_dict();
        for (const auto& [k, v] : fields) plist_dict_set_item(d, k, v);
        return d;
    }
    // The class is stored as a reference, so the record with that index can be added after the
    // object itself.
    static plist_t object(size_t classIndex, Fields fields) {
        plist_t d = dict(fields);
        plist_dict_set_item(d, "$class", uid(classIndex));
        return d;
    }
    // The chain runs from the object's own class up to its root class. It must not be empty,
    // because its first name also becomes "$classname".
    static plist_t classRecord(std::initializer_list<const char*> chain) {
        plist_t names = plist_new_array();
        for (auto n : chain) plist_array_append_item(names, plist_new_string(n));
        return dict({{"$classname", plist_new_string(*chain.begin())}, {"$classes", names}});
    }

    // Serialises the table together with a top entry, which is taken over and freed here. Without
    // one, "root" points to index 1, so the first object added is the one that gets read.
    std::string bytes(plist_t top = nullptr, const char* archiver = "NSKeyedArchiver") {
        plist_t root = plist_new_dict();
        plist_dict_set_item(root, "$archiver", plist_new_string(archiver));
        plist_dict_set_item(root, "$version", plist_new_uint(100000));
        plist_dict_set_item(root, "$top", top ? top : dict({{"root", uid(1)}}));
        // The copy leaves objects_ with the builder; otherwise plist_free(root) would free it and
        // the destructor would free it again.
        plist_dict_set_item(root, "$objects", plist_copy(objects_));
        char* out = nullptr;
        uint32_t length = 0;
        plist_to_bin(root, &out, &length);
        // The binary form holds NUL bytes, so the length has to be passed along.
        std::string b(out, length);
        plist_to_bin_free(out);
        plist_free(root);
        return b;
    }

private:
    plist_t objects_;
};

using B = ArchiveBuilder;

TEST(KeyedArchive, ReadsThePhonesForm) {
    // A record as the phone writes it: mutable collections and strings, a
    // contact object shared by two places in a list, the null object.
    ArchiveBuilder a;
    // Reserves indices 1 to 23, so that the references below can be written as fixed numbers
    // before their targets are filled in.
    for (int i = 1; i <= 23; ++i) a.add(plist_new_string("placeholder"));
    // Keys and objects pair up by position: key 2 ("money") goes with object 8 (1500), and key 22
    // ("title") with object 23.
    a.set(1, B::object(14, {{"NS.keys", B::uids({2, 3, 4, 5, 6, 7, 22})},
                            {"NS.objects", B::uids({8, 9, 10, 11, 12, 13, 23})}}));
    const char* keys[] = {"money", "name", "friends", "installDate", "avatar", "isVip"};
    for (int i = 0; i < 6; ++i) a.set(2 + i, plist_new_string(keys[i]));
    a.set(8, plist_new_uint(1500));
    a.set(9, B::object(15, {{"NS.string", plist_new_string("Agente")}}));
    // Contact 16 is listed twice and followed by reference 0, which must read as contact, contact,
    // null.
    a.set(10, B::object(17, {{"NS.objects", B::uids({16, 16, 0})}}));
    a.set(11, B::object(18, {{"NS.time", plist_new_real(600000000.5)}}));
    a.set(12, B::object(19, {{"NS.data", plist_new_data("\x00\x01\xff", 3)}}));
    a.set(13, plist_new_bool(1));
    a.set(14, B::classRecord({"NSMutableDictionary", "NSDictionary", "NSObject"}));
    a.set(15, B::classRecord({"NSMutableString", "NSString", "NSObject"}));
    // An object of an ordinary class keeps its fields under their own names; here the text is a
    // reference while the two numbers stand in place.
    a.set(16, B::object(21, {{"name", B::uid(20)}, {"level", plist_new_uint(3)}, {"rating", plist_new_real(4.5)}}));
    a.set(17, B::classRecord({"NSMutableArray", "NSArray", "NSObject"}));
    a.set(18, B::classRecord({"NSDate", "NSObject"}));
    a.set(19, B::classRecord({"NSMutableData", "NSData", "NSObject"}));
    a.set(20, plist_new_string("Bob"));
    a.set(21, B::classRecord({"Contact", "NSObject"}));
    a.set(22, plist_new_string("title"));
    // This text is held as raw bytes under "NS.bytes" instead of "NS.string" and must still read
    // as text.
    a.set(23, B::object(15, {{"NS.bytes", plist_new_data("Sniper", 6)}}));

    std::string error;
    auto v = KeyedArchive::unarchive(a.bytes(), &error);
    ASSERT_TRUE(v) << error;

    // The expected contact carries its class name as well as its fields, so the comparison also
    // covers the class.
    Value contact = KeyedArchive::object("Contact", {{"name", Value("Bob")}, {"level", Value(3)}, {"rating", Value(4.5)}});
    Value expected = Value::dictionary();
    expected.set("money", Value(1500));
    expected.set("name", Value("Agente"));
    // A shared object is expected as two equal values, since the tree that was read is compared by
    // content.
    expected.set("friends", Value(Value::Array{contact, contact, Value()}));
    expected.set("installDate", Value(Value::Date{600000000.5}));
    expected.set("avatar", Value(Value::Data{0x00, 0x01, 0xff}));
    expected.set("isVip", Value(true));
    expected.set("title", Value("Sniper"));
    EXPECT_EQ(*v, expected);
    EXPECT_EQ(KeyedArchive::className((*v)["friends"].at(1)), "Contact");
}

TEST(KeyedArchive, NestedValuesAndOwnClassesRoundTrip) {
    Value buddy = KeyedArchive::object("Contact", {{"name", Value("Ana")}, {"level", Value(12)}});
    // "$notes" begins with the sign that marks the archive's own keys such as "$class", so it must
    // come back under its own name and not be mixed up with them.
    Value contact = KeyedArchive::object("Contact", {{"name", Value("Bob")},
                                                     {"level", Value(3)},
                                                     {"vip", Value(true)},
                                                     {"score", Value(2.0)},
                                                     {"$notes", Value("kept under a doubled $")},
                                                     {"buddy", buddy},
                                                     {"nothing", Value()}});
    // The "$classes" entry gives a chain with a class between Campaign and NSObject, which has to
    // survive the round trip.
    Value campaign = KeyedArchive::object(
        "Campaign", {{"$classes", Value(Value::Array{Value("Campaign"), Value("Promotion"), Value("NSObject")})},
                     {"ends", Value(Value::Date{700000000.125})},
                     {"image", Value(Value::Data{1, 2, 3})},
                     {"tags", Value(Value::Array{Value("a"), Value("a")})}});
    Value root = Value::dictionary();
    // The same buddy appears here and inside contact, and the list ends in a null that must keep
    // its place.
    root.set("contacts", Value(Value::Array{contact, buddy, Value()}));
    root.set("campaign", campaign);
    root.set("nested", Value(Value::Dictionary{{"a", Value(Value::Dictionary{{"b", Value(Value::Array{Value(1), Value(2.5), Value(false)})}})}}));
    root.set("$null", Value("$null"));  // a text that looks like the null marker is still text

    std::string bytes = KeyedArchive::archive(root);
    std::string error;
    auto back = KeyedArchive::unarchive(bytes, &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, root);
}

TEST(KeyedArchive, WritesTheKeyedArchiverLayout) {
    Value root(Value::Dictionary{{"money", Value(10)}, {"who", KeyedArchive::object("Contact", {{"level", Value(2)}})}});
    // Reading the output as a plain property list shows the table itself, which unarchive would
    // already have resolved.
    auto plist = parsePropertyList(KeyedArchive::archive(root));
    ASSERT_TRUE(plist);
    const Value& p = *plist;
    EXPECT_EQ(p["$archiver"], Value("NSKeyedArchiver"));
    EXPECT_EQ(p["$version"], Value(100000));
    const Value& objects = p["$objects"];
    EXPECT_EQ(objects.at(0), Value("$null"));
    // A reference parses as a dictionary with the single number "CF$UID", the index into the
    // table. The result points into *plist, which stays alive for the whole test.
    auto deref = [&](const Value& ref) -> const Value& { return objects.at(size_t(ref["CF$UID"].asInt())); };
    const Value& top = deref(p["$top"]["root"]);
    EXPECT_EQ(deref(top["$class"])["$classname"], Value("NSDictionary"));
    ASSERT_EQ(top["NS.keys"].size(), 2u);
    EXPECT_EQ(deref(top["NS.keys"].at(0)), Value("money"));
    EXPECT_EQ(deref(top["NS.objects"].at(0)), Value(10));
    const Value& who = deref(top["NS.objects"].at(1));
    EXPECT_EQ(who["level"], Value(2));  // the object's own numbers are kept in place
    // No "$classes" was given for this object, so the chain is its class name followed by
    // NSObject.
    EXPECT_EQ(deref(who["$class"])["$classes"], Value(Value::Array{Value("Contact"), Value("NSObject")}));
}

TEST(KeyedArchive, TopWithoutRootReadsAsItsEntries) {
    ArchiveBuilder a;
    a.add(B::object(2, {{"installDate", B::uid(3)}}));
    a.add(B::classRecord({"UserRetentionManager", "NSObject"}));
    a.add(B::object(4, {{"NS.time", plist_new_real(5.0)}}));
    a.add(B::classRecord({"NSDate", "NSObject"}));
    // The top holds "self" and no "root", so the result is a dictionary with the key "self" and
    // not the object itself.
    auto v = KeyedArchive::unarchive(a.bytes(B::dict({{"self", B::uid(1)}})));
    ASSERT_TRUE(v);
    EXPECT_EQ(KeyedArchive::className((*v)["self"]), "UserRetentionManager");
    EXPECT_EQ((*v)["self"]["installDate"], Value(Value::Date{5.0}));
}

TEST(KeyedArchive, HostileArchivesAreRefused) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    std::vector<Case> cases;
    // Objects get the indices 1, 2, 3 and so on in the order given, which the references in the
    // cases below count on. With no top passed, reading starts at the first of them.
    auto withObjects = [](std::initializer_list<plist_t> objects, plist_t top = nullptr,
                          const char* archiver = "NSKeyedArchiver") {
        ArchiveBuilder a;
        for (auto o : objects) a.add(o);
        return a.bytes(top, archiver);
    };
    auto arrayClass = [] { return B::classRecord({"NSArray", "NSObject"}); };
    auto dictClass = [] { return B::classRecord({"NSDictionary", "NSObject"}); };

    // The table ends at index 1 here, after the null marker and "x", so 99 points to nothing.
    cases.push_back({"root past the table", withObjects({plist_new_string("x")}, B::dict({{"root", B::uid(99)}}))});
    cases.push_back({"element past the table", withObjects({B::object(2, {{"NS.objects", B::uids({50})}}), arrayClass()})});
    // The list is object 1 and its only element is reference 1; following it without a check would
    // never end.
    cases.push_back({"list inside itself", withObjects({B::object(2, {{"NS.objects", B::uids({1})}}), arrayClass()})});
    // Object 1 refers to 2 and 2 back to 1, so the loop shows only after two steps and runs
    // through fields instead of list elements.
    cases.push_back({"objects inside each other",
                     withObjects({B::object(3, {{"other", B::uid(2)}}), B::object(3, {{"other", B::uid(1)}}),
                                  B::classRecord({"Node", "NSObject"})})});
    cases.push_back({"class past the table", withObjects({B::object(40, {{"NS.objects", B::uids({})}})})});
    cases.push_back({"class record without a name",
                     withObjects({B::object(2, {{"NS.objects", B::uids({})}}), B::dict({{"$classes", B::uids({})}})})});
    // Two keys stand against one object, so the second key has no partner.
    cases.push_back({"more keys than objects",
                     withObjects({B::object(2, {{"NS.keys", B::uids({3, 4})}, {"NS.objects", B::uids({3})}}),
                                  dictClass(), plist_new_string("a"), plist_new_string("b")})});
    // Reference 3 serves as key and as value; it holds data, which is allowed as a value but not
    // as a key.
    cases.push_back({"key that is no text",
                     withObjects({B::object(2, {{"NS.keys", B::uids({3})}, {"NS.objects", B::uids({3})}}), dictClass(),
                                  plist_new_data("\x01", 1)})});
    cases.push_back({"text object holding a number",
                     withObjects({B::object(2, {{"NS.string", plist_new_uint(5)}}),
                                  B::classRecord({"NSMutableString", "NSString", "NSObject"})})});
    cases.push_back({"date without a time", withObjects({B::object(2, {}), B::classRecord({"NSDate", "NSObject"})})});
    cases.push_back({"object without a class", withObjects({B::dict({{"level", plist_new_uint(1)}})})});
    cases.push_back({"other archiver", withObjects({plist_new_string("x")}, nullptr, "NSArchiver")});
    cases.push_back({"not a property list", "certainly not an archive"});
    // This one parses well as a property list but has none of the archive's own entries.
    cases.push_back({"plain property list", toBinaryPropertyList(Value(Value::Dictionary{{"a", Value(1)}}))});

    {  // every list holds the next twice: 2^40 values once expanded
        ArchiveBuilder a;
        // Lists 1 to 40 each point to the next index, so list 40 points to 41, the text, and 42 is
        // the class they share. The table stays tiny while the expanded tree would not fit in
        // memory.
        for (uint64_t i = 1; i <= 40; ++i) a.add(B::object(42, {{"NS.objects", B::uids({i + 1, i + 1})}}));
        a.add(plist_new_string("x"));
        a.add(arrayClass());
        cases.push_back({"expansion bomb", a.bytes()});
    }
    {  // 300 lists, each inside the one before
        ArchiveBuilder a;
        // The same layout with one element each: the lists fill 1 to 300, the text is 301 and the
        // class 302. Nothing repeats or loops here, so only the depth can cause the refusal.
        for (uint64_t i = 1; i <= 300; ++i) a.add(B::object(302, {{"NS.objects", B::uids({i + 1})}}));
        a.add(plist_new_string("x"));
        a.add(arrayClass());
        cases.push_back({"too deep", a.bytes()});
    }

    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(KeyedArchive::unarchive(c.bytes, &error).has_value()) << c.name;
        // A refusal must also give a reason, not just an empty result.
        EXPECT_FALSE(error.empty()) << c.name;
    }
}

// Every kind the archive writes: the file's bytes are those the game has always written.
Value everyKindOfValue() {
    // The three contacts differ in rank, date and flag but share a class, and only the middle one
    // has a name outside ASCII.
    Value::Array friends;
    for (int i = 0; i < 3; ++i)
        friends.push_back(KeyedArchive::object("Contact", {{"id", Value("G:" + std::to_string(i))},
                                                           {"name", Value(i == 1 ? "Zoë 🎯" : "Ann")},
                                                           {"rank", Value(i)},
                                                           {"$secret", Value(i % 2 == 0)},
                                                           {"seen", Value(Value::Date{7200.5 * i})},
                                                           {"note", Value()}}));
    Value::Array chapters;
    for (int i = 1; i <= 19; ++i)
        chapters.push_back(Value(Value::Dictionary{{"number", Value(i)}, {"nStars", Value(i % 4)},
                                                   {"isUnlocked", Value(i < 5)}, {"rewarded1", Value(false)}}));
    // Some entries are here for their size: the 19 chapters and the 40-letter text exceed 14, the
    // most a binary property list can count in an object's marker byte, and 2^40 does not fit into
    // 32 bits. Repeated texts such as "a" and "money", which is also a key, make the stored bytes
    // depend on how equal values are placed in the table.
    return Value(Value::Dictionary{
        {"money", Value(1200)},
        {"chapters", Value(std::move(chapters))},
        {"addedFriendsContactList", Value(std::move(friends))},
        {"campaign", KeyedArchive::object("Campaign", {{"$classes", Value(Value::Array{Value("Campaign"), Value("Promotion"), Value("NSObject")})},
                                                       {"image", Value(Value::Data{1, 2, 3})},
                                                       {"tags", Value(Value::Array{Value("a"), Value("money"), Value("a")})}})},
        {"coefficient", Value(0.04f)},
        {"price", Value(0.1)},
        {"installed", Value(Value::Date{-86400.25})},
        {"tiers", Value(Value::Array{Value("500"), Value("900"), Value("1200"), Value("10000"), Value()})},
        {"pending", Value(Value::Array{Value(Value::Dictionary{{"friendID", Value("G:1")}, {"result", Value(1)}, {"gone", Value()}})})},
        {"empty", Value::dictionary()},
        {"$null", Value("$null")},
        {"long", Value(std::string(40, 'w'))},
        {"big", Value(int64_t(1) << 40)},
        {"negative", Value(-5)},
    });
}

TEST(KeyedArchive, WritesTheBytesItAlwaysWrote) {
    auto golden = readFile(std::filesystem::path(QM_FIXTURE_DIR) / "archive" / "every-kind.plist");
    ASSERT_TRUE(golden);
    // An exact comparison also fixes the order of objects and the widths of numbers, which a round
    // trip would not notice.
    EXPECT_EQ(KeyedArchive::archive(everyKindOfValue()), *golden);
    EXPECT_EQ(KeyedArchive::unarchive(*golden), everyKindOfValue());

    // Text that is no UTF-8 is mended as before (the whole archive takes libplist's way).
    Value mended = everyKindOfValue();
    // 0xff occurs nowhere in UTF-8; it comes back as U+FFFD, with the text around it kept.
    mended.set("bad", Value(std::string("bad \xff text")));
    golden = readFile(std::filesystem::path(QM_FIXTURE_DIR) / "archive" / "every-kind-mended-text.plist");
    ASSERT_TRUE(golden);
    EXPECT_EQ(KeyedArchive::archive(mended), *golden);
    // value_or keeps a failed read from dereferencing an empty optional.
    EXPECT_EQ(KeyedArchive::unarchive(*golden).value_or(Value())["bad"], Value("bad \uFFFD text"));
}

}  // namespace
}  // namespace qm
