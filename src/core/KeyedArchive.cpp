/*
 * Turns a tree of values into a keyed archive and back. For writing, Archiver flattens the tree
 * into a numbered table, then streams it into a sink: the direct binary writer or, if that yields
 * nothing, a property-list tree. For reading, Unarchiver follows references from the top entry,
 * decoding a table object once and copying it wherever it is referred to again. Index 0 stands for
 * null in both directions. The entries point into the tree being written and the reader refers to
 * the parsed table, so both must stay alive and unchanged meanwhile.
 */
#include "core/KeyedArchive.h"

#include <algorithm>
#include <exception>
#include <map>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/BinaryPlistWriter.h"
#include "core/PropertyList.h"

namespace qm {
namespace KeyedArchive {
namespace {

// A hostile archive can share one object from many places (each reference
// becomes its own copy here) or nest objects without end; both are bounded.
constexpr size_t kMaxDepth = 256;
// Counts values after expansion, not table entries. Take six arrays, each holding ten references
// to the next, the innermost pointing ten times at one string: from the inside out they cost 11,
// 111, 1,111 and so on up to 1,111,111, which is refused though the table is tiny.
constexpr uint64_t kMaxValues = 1'000'000;

constexpr const char* kClassesKey = "$classes";

// Property lists carry object references as {"CF$UID": n}.
Value reference(uint64_t index) { return Value(Value::Dictionary{{"CF$UID", Value(int64_t(index))}}); }

// The size test matters: a dictionary with other keys beside "CF$UID" is plain data and is not
// followed.
bool isReference(const Value& v) { return v.isDictionary() && v.size() == 1 && v["CF$UID"].isInteger(); }

// The superclass chain assumed when a class record lists none. Unarchiver::custom() leaves out a
// chain equal to it, so only differing chains appear as "$classes" in a decoded value.
Value defaultClassChain(const std::string& name) { return Value(Value::Array{Value(name), Value("NSObject")}); }

// Foundation classes the archive maps onto plain values.
enum class Kind { Custom, Dictionary, Array, String, Data, Date, Null };

// Mutable and immutable variants fall together here, and sets with arrays, so a decoded
// NSMutableSet is archived again as an NSArray. An unknown name is Custom, which makes classInfo()
// look further up the chain.
Kind kindOfClass(const std::string& name) {
    static const std::map<std::string, Kind> kinds = {
        {"NSDictionary", Kind::Dictionary}, {"NSMutableDictionary", Kind::Dictionary},
        {"NSArray", Kind::Array},           {"NSMutableArray", Kind::Array},
        {"NSSet", Kind::Array},             {"NSMutableSet", Kind::Array},
        {"NSOrderedSet", Kind::Array},      {"NSMutableOrderedSet", Kind::Array},
        {"NSString", Kind::String},         {"NSMutableString", Kind::String},
        {"NSData", Kind::Data},             {"NSMutableData", Kind::Data},
        {"NSDate", Kind::Date},             {"NSNull", Kind::Null},
    };
    auto it = kinds.find(name);
    return it == kinds.end() ? Kind::Custom : it->second;
}

// Decodes one object table. After a failure the objects on the failed path stay Open and the
// budget stays spent, so another attempt needs a new instance.
class Unarchiver {
public:
    // Keeps a reference to the table, so the parsed property list must outlive the reader. The two
    // lists match the table in length, which makes an index checked against one valid for all
    // three.
    explicit Unarchiver(const Value::Array& objects)
        : objects_(objects), state_(objects.size(), State::Unvisited), decoded_(objects.size()) {}

    std::string error;

    // A value found in an object: a reference to another object or a value stored in place.
    std::optional<Value> field(const Value& v, size_t depth) {
        if (isReference(v)) return object(v["CF$UID"].asInt(), depth);
        // The container is charged here and its elements charge themselves: an in-place list of
        // three numbers costs 4.
        if (!spend(1)) return std::nullopt;
        if (v.isArray()) {
            Value out = Value::array();
            for (const auto& e : v.asArray()) {
                auto d = field(e, depth + 1);
                if (!d) return std::nullopt;
                out.push(std::move(*d));
            }
            return out;
        }
        if (v.isDictionary()) {
            Value out = Value::dictionary();
            for (const auto& [k, e] : v.asDictionary()) {
                auto d = field(e, depth + 1);
                if (!d) return std::nullopt;
                out.set(k, std::move(*d));
            }
            return out;
        }
        return v;
    }

private:
    // Open marks an object whose decoding has begun but not ended. Meeting it again in that state
    // means a cycle, while a Done object may be referred to repeatedly within the budget.
    enum class State : uint8_t { Unvisited, Open, Done };
    // `cost` is what the first decoding took from the budget, the whole subtree included, so that
    // a further copy is charged the same.
    struct Decoded {
        Value value;
        uint64_t cost = 0;
    };
    struct ClassInfo {
        std::string name;
        Value chain;
        Kind kind = Kind::Custom;
    };

    const Value::Array& objects_;
    std::vector<State> state_;
    std::vector<Decoded> decoded_;
    // Keyed by the record's index in the table. A std::map leaves its elements in place as others
    // are added; the pointers from classInfo() rely on this while nested objects bring in new
    // classes.
    std::map<int64_t, ClassInfo> classes_;
    uint64_t budget_ = kMaxValues;

    // Keeps the first message, the one from where the trouble arose. Returning nullopt lets the
    // decoding methods report and leave in one statement.
    std::nullopt_t fail(std::string message) {
        if (error.empty()) error = std::move(message);
        return std::nullopt;
    }

    // Compares before subtracting, because the unsigned budget would otherwise wrap round to a
    // huge number. A charge equal to what is left still passes.
    bool spend(uint64_t n) {
        if (n > budget_) {
            fail("archive expands to more than " + std::to_string(kMaxValues) + " values");
            return false;
        }
        budget_ -= n;
        return true;
    }

    std::optional<Value> object(int64_t index, size_t depth) {
        if (index == 0) return spend(1) ? std::optional<Value>(Value()) : std::nullopt;  // "$null"
        if (index < 0 || uint64_t(index) >= objects_.size())
            return fail("reference " + std::to_string(index) + " is outside the object table");
        // The root sits at depth 0, so depth 256 is still decoded and 257 is refused. The test
        // comes before the state lookup and therefore covers finished objects too.
        if (depth > kMaxDepth) return fail("archive nested too deeply");
        switch (state_[index]) {
            case State::Open: return fail("object " + std::to_string(index) + " contains itself");
            case State::Done:
                // Charged before the copy is made, so the limit is reached before the memory is
                // used.
                if (!spend(decoded_[index].cost)) return std::nullopt;
                return decoded_[index].value;
            case State::Unvisited: break;
        }
        state_[index] = State::Open;
        // Whatever is spent from here until decode() returns belongs to this object. An array of
        // two references to one string takes 1 for itself and 1 for each reference, a cost of 3.
        uint64_t before = budget_;
        auto v = decode(objects_[index], depth);
        if (!v) return std::nullopt;
        state_[index] = State::Done;
        decoded_[index] = {*v, before - budget_};
        return v;
    }

    // Decodes one table entry, which must be a bare scalar or a dictionary with a "$class"
    // reference. The methods chosen below go back through field() for nested content, one level
    // deeper each time.
    std::optional<Value> decode(const Value& o, size_t depth) {
        switch (o.type()) {
            case Value::Type::Array: return fail("bare array in the object table");
            case Value::Type::Dictionary: break;
            case Value::Type::Null: return fail("empty object in the object table");
            default:  // strings and numbers are stored as themselves
                if (!spend(1)) return std::nullopt;
                return o;
        }
        const Value& classRef = o[kClassKey];
        if (!isReference(classRef)) return fail("object without a class");
        const ClassInfo* info = classInfo(classRef["CF$UID"].asInt());
        if (!info) return std::nullopt;
        switch (info->kind) {
            case Kind::Dictionary: return dictionary(o, depth);
            case Kind::Array: return array(o["NS.objects"], depth);
            case Kind::String: return string(o, depth);
            case Kind::Data: return data(o, depth);
            case Kind::Date: {
                const Value& time = o["NS.time"];
                if (!time.isReal() && !time.isInteger()) return fail("date without a time");
                if (!spend(1)) return std::nullopt;
                return Value(Value::Date{time.asDouble()});
            }
            case Kind::Null: return spend(1) ? std::optional<Value>(Value()) : std::nullopt;
            case Kind::Custom: return custom(o, *info, depth);
        }
        return std::nullopt;
    }

    // Reads a class record once and caches it by index. The result is null after an error has been
    // recorded. Index 0 is refused because it is the null entry.
    const ClassInfo* classInfo(int64_t index) {
        if (auto it = classes_.find(index); it != classes_.end()) return &it->second;
        if (index <= 0 || uint64_t(index) >= objects_.size()) {
            fail("class reference " + std::to_string(index) + " is outside the object table");
            return nullptr;
        }
        const Value& record = objects_[index];
        const Value& name = record["$classname"];
        if (!name.isString() || name.asString().empty()) {
            fail("class record without a class name");
            return nullptr;
        }
        // Starts from the default chain, which only a non-empty list in the record replaces.
        ClassInfo info{name.asString(), defaultClassChain(name.asString()), Kind::Custom};
        const Value& chain = record[kClassesKey];
        if (chain.isArray()) {
            Value names = Value::array();
            for (const auto& c : chain.asArray()) {
                if (!c.isString()) {
                    fail("class record with a non-text class name");
                    return nullptr;
                }
                names.push(c);
            }
            if (names.size() > 0) info.chain = std::move(names);
        }
        // A subclass of a Foundation collection reads as that collection.
        info.kind = kindOfClass(info.name);
        // The class's own name was tried first; now the chain is searched in its order and the
        // first known name decides. For Foo with the chain Foo, NSMutableArray, NSArray, NSObject
        // the kind becomes Array. If no name is known it stays Custom.
        for (const auto& c : info.chain.asArray()) {
            if (info.kind != Kind::Custom) break;
            info.kind = kindOfClass(c.asString());
        }
        return &classes_.emplace(index, std::move(info)).first->second;
    }

    // Serves the set classes as well as the arrays. A missing list passes the test; a value of
    // another type is an error.
    std::optional<Value> array(const Value& items, size_t depth) {
        if (!items.isNull() && !items.isArray()) return fail("collection whose objects are no list");
        if (!spend(1)) return std::nullopt;
        Value out = Value::array();
        for (const auto& item : items.asArray()) {
            auto v = field(item, depth + 1);
            if (!v) return std::nullopt;
            out.push(std::move(*v));
        }
        return out;
    }

    std::optional<Value> dictionary(const Value& o, size_t depth) {
        const Value& keys = o["NS.keys"];
        const Value& values = o["NS.objects"];
        if ((!keys.isNull() && !keys.isArray()) || (!values.isNull() && !values.isArray()))
            return fail("dictionary whose keys or objects are no list");
        // The lists are parallel: the key at position i belongs to the value at position i, so
        // unequal lengths would leave one without its partner.
        if (keys.size() != values.size()) return fail("dictionary with a different number of keys and objects");
        // Pays for the dictionary alone. Keys are charged like values, so two entries of plain
        // strings bring the total to 5.
        if (!spend(1)) return std::nullopt;
        Value out = Value::dictionary();
        for (size_t i = 0; i < keys.size(); ++i) {
            auto key = field(keys.at(i), depth + 1);
            if (!key) return std::nullopt;
            // Integer keys are let through as well and stored under what asString() makes of them,
            // since a Value dictionary is keyed by strings.
            if (!key->isString() && !key->isInteger()) return fail("dictionary key is not text");
            auto value = field(values.at(i), depth + 1);
            if (!value) return std::nullopt;
            out.set(key->asString(), std::move(*value));
        }
        return out;
    }

    // The content may sit under either key, in place or as a reference. field() handles both forms
    // and charges for the text, so nothing is spent here.
    std::optional<Value> string(const Value& o, size_t depth) {
        const Value& inner = o.contains("NS.string") ? o["NS.string"] : o["NS.bytes"];
        auto v = field(inner, depth + 1);
        if (!v) return std::nullopt;
        if (v->isString()) return v;
        if (v->isData()) {
            const auto& d = v->asData();
            return Value(std::string(d.begin(), d.end()));
        }
        return fail("text object without text");
    }

    std::optional<Value> data(const Value& o, size_t depth) {
        const Value& inner = o.contains("NS.data") ? o["NS.data"] : o["NS.bytes"];
        auto v = field(inner, depth + 1);
        if (!v) return std::nullopt;
        if (v->isData()) return v;
        // With neither key present `inner` is null, which counts as empty data here, whereas
        // string() reports an error in the same case.
        if (v->isNull()) return Value(Value::Data{});
        return fail("data object without data");
    }

    // Yields the fields plus the class name under "$class", the form that Archiver::custom()
    // takes, so a decoded object can be archived again. `info` points into classes_ and stays
    // valid through the recursion.
    std::optional<Value> custom(const Value& o, const ClassInfo& info, size_t depth) {
        if (!spend(1)) return std::nullopt;
        Value out = Value::dictionary();
        for (const auto& [k, e] : o.asDictionary()) {
            if (k == kClassKey) continue;
            auto v = field(e, depth + 1);
            if (!v) return std::nullopt;
            // The archiver doubles a leading "$" of an object's own keys.
            out.set(k.starts_with("$$") ? k.substr(1) : k, std::move(*v));
        }
        out.set(kClassKey, Value(info.name));
        // Kept only when it says more than the default, so that archiving can restore it: B, A,
        // NSObject is kept for class B, while B, NSObject is left out.
        if (info.chain != defaultClassChain(info.name)) out.set(kClassesKey, info.chain);
        return out;
    }
};

// The archiver's object table, kept light: each entry says what the object is
// and which others it refers to, so the file can be written without a tree of
// dictionaries for every object.
struct Entry {
    enum class Kind : uint8_t { Text, Leaf, Date, Array, Dictionary, ClassRecord, Custom };
    struct Field {
        std::string key;
        const Value* number = nullptr;  // kept in place; otherwise a reference
        uint64_t ref = 0;
    };
    Kind kind;
    // Not owned by the entry: it views a string of the source tree, a literal, or the name held as
    // a key in Archiver::classes_.
    std::string_view text{};  // Text; ClassRecord: the class name
    const Value* value = nullptr;  // Leaf
    double time = 0;               // Date
    uint64_t classRef = 0;
    std::vector<uint64_t> refs{};  // Array: items; Dictionary: the keys, then the values
    std::vector<std::string> chain{};  // ClassRecord
    std::vector<Field> fields{};       // Custom, in key order
};

// Call encode() on the root first, then pass the index it returns to write() as `top`. References
// are positions in `objects`, so entries are only appended, never removed or reordered.
class Archiver {
public:
    std::vector<Entry> objects;

    Archiver() {
        objects.reserve(1024);
        strings_.reserve(512);
        // Added directly and not through text(), so a real string "$null" in the data gets an
        // entry of its own and is not confused with index 0.
        objects.push_back(Entry{Entry::Kind::Text, "$null"});
    }

    // Returns the table index of the value. For ["a", "a"] the array becomes entry 1, the string
    // entry 2 and the NSArray record entry 3, and the array's refs are {2, 2}.
    uint64_t encode(const Value& v) {
        switch (v.type()) {
            case Value::Type::Null: return 0;
            case Value::Type::String: return text(v.text());
            case Value::Type::Bool:
            case Value::Type::Integer:
            case Value::Type::Real:
            // Unlike strings, equal leaves are not shared. The entry keeps the address of `v`,
            // which must therefore be part of the source tree and not a temporary.
            case Value::Type::Data: return append(Entry{Entry::Kind::Leaf, {}, &v});
            case Value::Type::Date: {
                const uint64_t classRef = classRecord("NSDate");
                return append(Entry{Entry::Kind::Date, {}, nullptr, v.asDate().sinceReferenceDate, classRef});
            }
            case Value::Type::Array: {
                // The array takes its index before its items take theirs. From then on it is
                // reached by index only, because encoding the items can grow `objects` and move
                // its entries.
                const uint64_t index = append(Entry{Entry::Kind::Array});
                std::vector<uint64_t> refs;
                refs.reserve(v.asArray().size());
                for (const auto& e : v.asArray()) refs.push_back(encode(e));
                objects[index].refs = std::move(refs);
                // Since C++17 the right side of an assignment is evaluated first, so
                // `objects[index]` is looked up only after classRecord() may have moved the table.
                objects[index].classRef = classRecord("NSArray");
                return index;
            }
            case Value::Type::Dictionary: return className(v).empty() ? dictionary(v) : custom(v);
        }
        return 0;
    }

    // The table as the property list of the archive, into any writer of pieces.
    template <class Sink>
    void write(Sink& out, uint64_t top) const {
        // The table is only read, which lets archive() run this a second time into another sink.
        // The keys go out in sorted order.
        out.openDictionary();
        out.key("$archiver");
        out.string("NSKeyedArchiver");
        out.key("$objects");
        out.openArray();
        for (const Entry& e : objects) writeEntry(out, e);
        out.close();
        out.key("$top");
        out.openDictionary();
        out.key("root");
        out.reference(top);
        out.close();
        out.key("$version");
        out.value(Value(100000));
        out.close();
    }

private:
    std::unordered_map<std::string_view, uint64_t> strings_;
    std::map<std::string, uint64_t> classes_;

    uint64_t append(Entry e) {
        objects.push_back(std::move(e));
        return objects.size() - 1;
    }

    uint64_t text(std::string_view s) {
        // objects.size() is the index that append() will give the new entry, so nothing may be
        // added to the table between these two lines.
        auto [it, added] = strings_.try_emplace(s, objects.size());
        if (added) append(Entry{Entry::Kind::Text, s});
        return it->second;
    }

    // A class gets one record, found by name alone: the chain that comes with its first object
    // holds for the later ones too.
    uint64_t classRecord(const std::string& name, const Value& chain = Value()) {
        if (auto it = classes_.find(name); it != classes_.end()) return it->second;
        std::vector<std::string> names;
        // The list has to begin with the class itself. For B, the chain A, NSObject becomes B, A,
        // NSObject, while B, A, NSObject stays as it is.
        bool ownNameFirst = chain.at(0).isString() && chain.at(0).asString() == name;
        if (!ownNameFirst) names.push_back(name);
        for (const auto& c : chain.asArray())
            if (c.isString()) names.push_back(c.asString());
        if (names.size() == 1) names = {name, "NSObject"};
        auto [it, added] = classes_.emplace(name, objects.size());
        // Views the map's own key, because `name` may refer to a temporary, as it does when
        // custom() calls.
        Entry record{Entry::Kind::ClassRecord, it->first};
        record.chain = std::move(names);
        return append(std::move(record));
    }

    uint64_t dictionary(const Value& v) {
        const uint64_t index = append(Entry{Entry::Kind::Dictionary});
        std::vector<uint64_t> refs;
        refs.reserve(v.size() * 2);
        // All keys come before all values, the layout that writeEntry() splits in the middle.
        // {"x": 1, "y": 2} as the root gives refs {2, 3, 4, 5}.
        for (const auto& entry : v.asDictionary()) refs.push_back(text(entry.first));
        for (const auto& entry : v.asDictionary()) refs.push_back(encode(entry.second));
        objects[index].refs = std::move(refs);
        objects[index].classRef = classRecord("NSDictionary");
        return index;
    }

    // The game's own objects keep numbers in place, as their coders encode them
    // by kind, and refer to everything else.
    uint64_t custom(const Value& v) {
        // An object with level 3 and name "a" as the root takes entry 1, its name entry 2 and its
        // class record entry 3; the level stays inside entry 1.
        const uint64_t index = append(Entry{Entry::Kind::Custom});
        std::vector<Entry::Field> fields;
        for (const auto& [k, e] : v.asDictionary()) {
            // These two are not fields: the class goes out as a reference, added below, and the
            // chain goes into the class record.
            if (k == kClassKey || k == kClassesKey) continue;
            // Doubling a leading "$" keeps such a field apart from the format's own "$class": "$x"
            // is stored as "$$x", and Unarchiver::custom() takes one "$" off again.
            Entry::Field f{k.starts_with("$") ? "$" + k : k};
            if (e.isNumber()) f.number = &e;
            else f.ref = encode(e);
            fields.push_back(std::move(f));
        }
        const uint64_t classRef = classRecord(className(v), v[kClassesKey]);
        fields.push_back(Entry::Field{kClassKey, nullptr, classRef});
        // Needed because the class key was added last and a doubled "$" can change a key's place.
        std::sort(fields.begin(), fields.end(), [](const auto& a, const auto& b) { return a.key < b.key; });
        objects[index].fields = std::move(fields);
        return index;
    }

    template <class Sink>
    static void classed(Sink& out, uint64_t classRef) {
        out.key(kClassKey);
        out.reference(classRef);
    }

    template <class Sink>
    static void references(Sink& out, const uint64_t* first, size_t count) {
        out.openArray();
        for (size_t i = 0; i < count; ++i) out.reference(first[i]);
        out.close();
    }

    // Each object as the keyed archiver lays it out, its keys in sorted order.
    template <class Sink>
    static void writeEntry(Sink& out, const Entry& e) {
        // Text and leaves open no container and so return at once; the other kinds break out to
        // the shared close() at the end.
        switch (e.kind) {
            case Entry::Kind::Text: out.string(e.text); return;
            case Entry::Kind::Leaf: out.value(*e.value); return;
            case Entry::Kind::Date:
                out.openDictionary();
                classed(out, e.classRef);
                out.key("NS.time");
                out.value(Value(e.time));
                break;
            case Entry::Kind::Array:
                out.openDictionary();
                classed(out, e.classRef);
                out.key("NS.objects");
                references(out, e.refs.data(), e.refs.size());
                break;
            case Entry::Kind::Dictionary: {
                // With refs {2, 3, 4, 5}, n is 2: the keys are 2 and 3, their values 4 and 5.
                const size_t n = e.refs.size() / 2;
                out.openDictionary();
                classed(out, e.classRef);
                out.key("NS.keys");
                references(out, e.refs.data(), n);
                out.key("NS.objects");
                references(out, e.refs.data() + n, n);
                break;
            }
            case Entry::Kind::ClassRecord:
                out.openDictionary();
                out.key(kClassesKey);
                out.openArray();
                for (const auto& name : e.chain) out.string(name);
                out.close();
                out.key("$classname");
                out.string(e.text);
                break;
            case Entry::Kind::Custom:
                out.openDictionary();
                for (const auto& f : e.fields) {
                    out.key(f.key);
                    if (f.number) out.value(*f.number);
                    else out.reference(f.ref);
                }
                break;
        }
        out.close();
    }
};

// The archive as a property-list tree, for text that only libplist's writer mends.
class TreeSink {
public:
    Value root;

    void openArray() { open(Value::array()); }
    void openDictionary() { open(Value::dictionary()); }
    void close() { stack_.pop_back(); }
    // Holds until the next value or container is placed. Keys inside a nested container may
    // overwrite it, since that container's slot in its parent exists by then.
    void key(std::string_view k) { key_ = std::string(k); }
    void string(std::string_view s) { value(Value(s)); }
    // Qualified because this member hides the free function of the same name.
    void reference(uint64_t n) { place(KeyedArchive::reference(n)); }
    void value(const Value& v) { place(Value(v)); }

private:
    // The open containers, outermost first, as addresses inside `root`. A growing array may move
    // its elements, but only the innermost container receives values, when its earlier children
    // are closed, so no address here goes stale.
    std::vector<Value*> stack_;
    std::string key_;

    // Puts the value at the root, at the end of the open array or under the last key, and returns
    // its address there, which open() needs for filling a container.
    Value* place(Value v) {
        if (stack_.empty()) {
            root = std::move(v);
            return &root;
        }
        Value& parent = *stack_.back();
        if (parent.isArray()) {
            parent.push(std::move(v));
            return &parent.mutableArray().back();
        }
        Value& slot = parent[key_];
        slot = std::move(v);
        return &slot;
    }
    void open(Value container) { stack_.push_back(place(std::move(container))); }
};

}  // namespace

// A "$class" already in `fields` is replaced by `name`.
Value object(const std::string& name, Value::Dictionary fields) {
    fields[kClassKey] = Value(name);
    return Value(std::move(fields));
}

// Anything but text counts as no class. encode() then writes a plain NSDictionary, in which such a
// "$class" entry is stored like any other.
std::string className(const Value& v) {
    const Value& c = v[kClassKey];
    return c.isString() ? c.asString() : std::string();
}

std::string archive(const Value& root) {
    try {
        Archiver archiver;
        const uint64_t top = archiver.encode(root);
        BinaryPlistWriter direct;
        archiver.write(direct, top);
        // If the direct writer gives no bytes, the same table is written again as a tree, without
        // encoding `root` a second time.
        if (auto bytes = direct.finish()) return std::move(*bytes);
        TreeSink tree;
        archiver.write(tree, top);
        return toBinaryPropertyListThroughLibplist(tree.root);
    } catch (const std::exception&) {
        return {};
    }
}

// `error` may be null and is written only on failure. A std::exception thrown on the way is turned
// into a failure as well.
std::optional<Value> unarchive(std::string_view bytes, std::string* error) {
    auto failWith = [&](std::string message) -> std::optional<Value> {
        if (error) *error = std::move(message);
        return std::nullopt;
    };
    try {
        std::string plistError;
        auto plist = parsePropertyList(bytes, &plistError);
        if (!plist) return failWith("not a property list: " + plistError);
        if (!plist->isDictionary()) return failWith("property list is no keyed archive");
        // A missing "$archiver" is let through; only a different name is refused.
        const Value& archiver = (*plist)["$archiver"];
        if (!archiver.isNull() && archiver.asString() != "NSKeyedArchiver")
            return failWith("archive made by \"" + archiver.asString() + "\", not a keyed archiver");
        const Value& objects = (*plist)["$objects"];
        const Value& top = (*plist)["$top"];
        if (!objects.isArray() || !top.isDictionary() || top.size() == 0)
            return failWith("keyed archive without its object table or top");

        Unarchiver reader(objects.asArray());
        std::optional<Value> result;
        // Without "root", a top of {"a": UID 1, "b": UID 2} gives a dictionary with the decoded
        // objects 1 and 2 under "a" and "b".
        if (top.contains("root")) {
            result = reader.field(top["root"], 0);
        } else {
            // Archives written with keys of their own: the top entries by key.
            result = reader.field(top, 0);
        }
        if (!result) return failWith(reader.error.empty() ? "unreadable keyed archive" : reader.error);
        return result;
    } catch (const std::exception& e) {
        return failWith(std::string("unreadable keyed archive: ") + e.what());
    }
}

}  // namespace KeyedArchive
}  // namespace qm
