#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace qm {

// The dynamic value the game archives, notifies and reads from documents.
// Bool, integer and real stay distinct so saved records keep their types.
class Value {
public:
    enum class Type { Null, Bool, Integer, Real, String, Data, Date, Array, Dictionary };
    using Array = std::vector<Value>;
    using Dictionary = std::map<std::string, Value>;
    using Data = std::vector<uint8_t>;
    // A point in time as seconds since 2001-01-01 00:00:00 UTC.
    struct Date {
        double sinceReferenceDate = 0;
        bool operator==(const Date&) const = default;
    };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : storage_(b) {}
    Value(int i) : storage_(int64_t(i)) {}
    Value(unsigned i) : storage_(int64_t(i)) {}
    Value(long i) : storage_(int64_t(i)) {}
    Value(long long i) : storage_(int64_t(i)) {}
    Value(unsigned long i) : storage_(int64_t(i)) {}
    Value(unsigned long long i) : storage_(int64_t(i)) {}
    Value(double d) : storage_(d) {}
    Value(float f) : storage_(double(f)) {}
    Value(const char* s) : storage_(std::string(s)) {}
    Value(std::string s) : storage_(std::move(s)) {}
    Value(std::string_view s) : storage_(std::string(s)) {}
    Value(Data d) : storage_(std::move(d)) {}
    Value(Date d) : storage_(d) {}
    Value(Array a) : storage_(std::move(a)) {}
    Value(Dictionary d) : storage_(std::move(d)) {}

    static Value array() { return Value(Array{}); }
    static Value dictionary() { return Value(Dictionary{}); }

    Type type() const { return Type(storage_.index()); }
    bool isNull() const { return type() == Type::Null; }
    bool isBool() const { return type() == Type::Bool; }
    bool isInteger() const { return type() == Type::Integer; }
    bool isReal() const { return type() == Type::Real; }
    bool isNumber() const { return isBool() || isInteger() || isReal(); }
    bool isString() const { return type() == Type::String; }
    bool isData() const { return type() == Type::Data; }
    bool isDate() const { return type() == Type::Date; }
    bool isArray() const { return type() == Type::Array; }
    bool isDictionary() const { return type() == Type::Dictionary; }

    // Lenient reads: numbers convert between bool, integer and real (and a
    // numeric string converts, as the phone's value objects do); anything else
    // gives the fallback.
    bool asBool(bool fallback = false) const;
    int64_t asInt(int64_t fallback = 0) const;
    double asDouble(double fallback = 0) const;
    std::string asString(std::string fallback = {}) const;
    const Data& asData() const;
    const std::string& text() const;  // the stored text itself; empty for a non-string
    Date asDate(Date fallback = Date{0}) const;
    const Array& asArray() const;
    const Dictionary& asDictionary() const;
    Array& mutableArray();            // turns a non-array into an empty array first
    Dictionary& mutableDictionary();  // turns a non-dictionary into an empty dictionary first

    // Dictionary access; a missing key (or a non-dictionary) reads as null.
    const Value& operator[](std::string_view key) const;
    Value& operator[](const std::string& key) { return mutableDictionary()[key]; }
    bool contains(std::string_view key) const;
    void set(const std::string& key, Value v) { mutableDictionary()[key] = std::move(v); }
    void erase(const std::string& key);

    // Array access; out of range reads as null.
    const Value& at(size_t index) const;
    void push(Value v) { mutableArray().push_back(std::move(v)); }
    size_t size() const;  // elements of an array or dictionary, else 0

    bool operator==(const Value& other) const { return storage_ == other.storage_; }

    static const Value& null();

private:
    std::variant<std::monostate, bool, int64_t, double, std::string, Data, Date, Array, Dictionary> storage_;
};

const char* typeName(Value::Type t);

}  // namespace qm
