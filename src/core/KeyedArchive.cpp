#include "core/KeyedArchive.h"

#include <exception>
#include <map>
#include <vector>

#include "core/PropertyList.h"

namespace qm {
namespace KeyedArchive {
namespace {

// A hostile archive can share one object from many places (each reference
// becomes its own copy here) or nest objects without end; both are bounded.
constexpr size_t kMaxDepth = 256;
constexpr uint64_t kMaxValues = 1'000'000;

constexpr const char* kClassesKey = "$classes";

// Property lists carry object references as {"CF$UID": n}.
Value reference(uint64_t index) { return Value(Value::Dictionary{{"CF$UID", Value(int64_t(index))}}); }

bool isReference(const Value& v) { return v.isDictionary() && v.size() == 1 && v["CF$UID"].isInteger(); }

Value defaultClassChain(const std::string& name) { return Value(Value::Array{Value(name), Value("NSObject")}); }

// Foundation classes the archive maps onto plain values.
enum class Kind { Custom, Dictionary, Array, String, Data, Date, Null };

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

class Unarchiver {
public:
    explicit Unarchiver(const Value::Array& objects)
        : objects_(objects), state_(objects.size(), State::Unvisited), decoded_(objects.size()) {}

    std::string error;

    // A value found in an object: a reference to another object or a value stored in place.
    std::optional<Value> field(const Value& v, size_t depth) {
        if (isReference(v)) return object(v["CF$UID"].asInt(), depth);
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
    enum class State : uint8_t { Unvisited, Open, Done };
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
    std::map<int64_t, ClassInfo> classes_;
    uint64_t budget_ = kMaxValues;

    std::nullopt_t fail(std::string message) {
        if (error.empty()) error = std::move(message);
        return std::nullopt;
    }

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
        if (depth > kMaxDepth) return fail("archive nested too deeply");
        switch (state_[index]) {
            case State::Open: return fail("object " + std::to_string(index) + " contains itself");
            case State::Done:
                if (!spend(decoded_[index].cost)) return std::nullopt;
                return decoded_[index].value;
            case State::Unvisited: break;
        }
        state_[index] = State::Open;
        uint64_t before = budget_;
        auto v = decode(objects_[index], depth);
        if (!v) return std::nullopt;
        state_[index] = State::Done;
        decoded_[index] = {*v, before - budget_};
        return v;
    }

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
        for (const auto& c : info.chain.asArray()) {
            if (info.kind != Kind::Custom) break;
            info.kind = kindOfClass(c.asString());
        }
        return &classes_.emplace(index, std::move(info)).first->second;
    }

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
        if (keys.size() != values.size()) return fail("dictionary with a different number of keys and objects");
        if (!spend(1)) return std::nullopt;
        Value out = Value::dictionary();
        for (size_t i = 0; i < keys.size(); ++i) {
            auto key = field(keys.at(i), depth + 1);
            if (!key) return std::nullopt;
            if (!key->isString() && !key->isInteger()) return fail("dictionary key is not text");
            auto value = field(values.at(i), depth + 1);
            if (!value) return std::nullopt;
            out.set(key->asString(), std::move(*value));
        }
        return out;
    }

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
        if (v->isNull()) return Value(Value::Data{});
        return fail("data object without data");
    }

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
        if (info.chain != defaultClassChain(info.name)) out.set(kClassesKey, info.chain);
        return out;
    }
};

class Archiver {
public:
    Value::Array objects{Value("$null")};

    uint64_t encode(const Value& v) {
        switch (v.type()) {
            case Value::Type::Null: return 0;
            case Value::Type::String: {
                auto [it, added] = strings_.try_emplace(v.asString(), objects.size());
                if (added) objects.push_back(v);
                return it->second;
            }
            case Value::Type::Bool:
            case Value::Type::Integer:
            case Value::Type::Real:
            case Value::Type::Data: return append(v);
            case Value::Type::Date:
                return append(Value(Value::Dictionary{{"NS.time", Value(v.asDate().sinceReferenceDate)},
                                                      {kClassKey, reference(classRecord("NSDate"))}}));
            case Value::Type::Array: {
                uint64_t index = append(Value());
                Value refs = Value::array();
                for (const auto& e : v.asArray()) refs.push(reference(encode(e)));
                objects[index] =
                    Value(Value::Dictionary{{"NS.objects", std::move(refs)}, {kClassKey, reference(classRecord("NSArray"))}});
                return index;
            }
            case Value::Type::Dictionary:
                return className(v).empty() ? dictionary(v) : custom(v);
        }
        return 0;
    }

private:
    std::map<std::string, uint64_t> strings_;
    std::map<std::string, uint64_t> classes_;

    uint64_t append(Value v) {
        objects.push_back(std::move(v));
        return objects.size() - 1;
    }

    uint64_t classRecord(const std::string& name, const Value& chain = Value()) {
        if (auto it = classes_.find(name); it != classes_.end()) return it->second;
        Value names = Value::array();
        bool ownNameFirst = chain.at(0).isString() && chain.at(0).asString() == name;
        if (!ownNameFirst) names.push(Value(name));
        for (const auto& c : chain.asArray())
            if (c.isString()) names.push(c);
        if (names.size() == 1) names = defaultClassChain(name);
        uint64_t index = append(Value(Value::Dictionary{{"$classname", Value(name)}, {kClassesKey, std::move(names)}}));
        classes_.emplace(name, index);
        return index;
    }

    uint64_t dictionary(const Value& v) {
        uint64_t index = append(Value());
        Value keys = Value::array(), values = Value::array();
        for (const auto& [k, e] : v.asDictionary()) keys.push(reference(encode(Value(k))));
        for (const auto& [k, e] : v.asDictionary()) values.push(reference(encode(e)));
        objects[index] = Value(Value::Dictionary{
            {"NS.keys", std::move(keys)}, {"NS.objects", std::move(values)}, {kClassKey, reference(classRecord("NSDictionary"))}});
        return index;
    }

    // The game's own objects keep numbers in place, as their coders encode them
    // by kind, and refer to everything else.
    uint64_t custom(const Value& v) {
        uint64_t index = append(Value());
        Value fields = Value::dictionary();
        for (const auto& [k, e] : v.asDictionary()) {
            if (k == kClassKey || k == kClassesKey) continue;
            Value stored = e.isNumber() ? e : reference(encode(e));
            fields.set(k.starts_with("$") ? "$" + k : k, std::move(stored));
        }
        fields.set(kClassKey, reference(classRecord(className(v), v[kClassesKey])));
        objects[index] = std::move(fields);
        return index;
    }
};

}  // namespace

Value object(const std::string& name, Value::Dictionary fields) {
    fields[kClassKey] = Value(name);
    return Value(std::move(fields));
}

std::string className(const Value& v) {
    const Value& c = v[kClassKey];
    return c.isString() ? c.asString() : std::string();
}

std::string archive(const Value& root) {
    try {
        Archiver archiver;
        uint64_t top = archiver.encode(root);
        Value plist = Value::dictionary();
        plist.set("$archiver", Value("NSKeyedArchiver"));
        plist.set("$version", Value(100000));
        plist.set("$top", Value(Value::Dictionary{{"root", reference(top)}}));
        plist.set("$objects", Value(std::move(archiver.objects)));
        return toBinaryPropertyList(plist);
    } catch (const std::exception&) {
        return {};
    }
}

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
        const Value& archiver = (*plist)["$archiver"];
        if (!archiver.isNull() && archiver.asString() != "NSKeyedArchiver")
            return failWith("archive made by \"" + archiver.asString() + "\", not a keyed archiver");
        const Value& objects = (*plist)["$objects"];
        const Value& top = (*plist)["$top"];
        if (!objects.isArray() || !top.isDictionary() || top.size() == 0)
            return failWith("keyed archive without its object table or top");

        Unarchiver reader(objects.asArray());
        std::optional<Value> result;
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
