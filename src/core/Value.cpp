/*
 * Reads, converts and edits a dynamic value held in one variant. Conversions switch on type(),
 * which is the variant's index cast to the enum, so the enumerators and the variant's alternatives
 * must stay in the same order. Text goes through numericPrefix, which cuts out the number before
 * std::from_chars parses it. Reads that return references fall back on shared static empties,
 * while the mutable accessors replace a value of the wrong type.
 */
#include "core/Value.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

namespace qm {
namespace {

const Value::Data& emptyData() {
    static const Value::Data d;
    return d;
}

const Value::Array& emptyArray() {
    static const Value::Array a;
    return a;
}

const Value::Dictionary& emptyDictionary() {
    static const Value::Dictionary d;
    return d;
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The numeric prefix of a string the way the phone's string objects read it:
// leading white space, an optional sign, digits with an optional fraction and
// exponent; whatever follows is ignored. Empty when the string holds no number.
std::string_view numericPrefix(std::string_view s, bool allowFraction) {
    size_t i = 0;
    while (i < s.size() && isSpace(s[i])) ++i;
    size_t start = i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t digits = 0;
    while (i < s.size() && isDigit(s[i])) ++i, ++digits;
    // The point is taken only with a digit on at least one side: "5." and ".5" pass, while "."
    // leaves digits at 0 and gives an empty result.
    if (allowFraction && i < s.size() && s[i] == '.') {
        size_t j = i + 1;
        size_t fraction = 0;
        while (j < s.size() && isDigit(s[j])) ++j, ++fraction;
        if (digits + fraction > 0) {
            i = j;
            digits += fraction;
        }
    }
    if (digits == 0) return {};
    if (allowFraction && i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        // i moves past the exponent only once a digit is found, so "2e" and "2e+" still read as 2.
        size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        if (j < s.size() && isDigit(s[j])) {
            while (j < s.size() && isDigit(s[j])) ++j;
            i = j;
        }
    }
    return s.substr(start, i - start);
}

std::optional<double> stringToDouble(std::string_view s) {
    auto number = numericPrefix(s, true);
    if (number.empty()) return std::nullopt;
    // std::from_chars takes a minus sign but rejects a plus, so the plus goes first. Something
    // always remains, since numericPrefix returns nothing without a digit.
    if (number.front() == '+') number.remove_prefix(1);
    double d = 0;
    auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), d);
    if (ec == std::errc::result_out_of_range) {
        // Too large or too small: saturate as the C library does.
        auto e = number.find_first_of("eE");
        // from_chars leaves d unchanged on a range error, so the exponent's sign picks the result:
        // "1e-400" gives 0 and "-1e400" gives -HUGE_VAL.
        bool tiny = e != std::string_view::npos && e + 1 < number.size() && number[e + 1] == '-';
        bool negative = number.front() == '-';
        if (tiny) return negative ? -0.0 : 0.0;
        return negative ? -HUGE_VAL : HUGE_VAL;
    }
    if (ec != std::errc()) return std::nullopt;
    return d;
}

std::optional<int64_t> stringToInt(std::string_view s) {
    // Without a fraction the scan stops at the first non-digit, so "12.9" reads as 12 and "1e3" as
    // 1.
    auto number = numericPrefix(s, false);
    if (number.empty()) return std::nullopt;
    if (number.front() == '+') number.remove_prefix(1);
    int64_t v = 0;
    auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), v);
    if (ec == std::errc::result_out_of_range)
        return number.front() == '-' ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
    if (ec != std::errc()) return std::nullopt;
    return v;
}

// Real to integer, truncating toward zero and saturating instead of overflowing.
int64_t clampToInt(double d) {
    // Exact as a double, while the largest int64_t, 2^63 - 1, is not. Casting a double outside the
    // range is undefined, so both tests come first. NaN would pass them, so callers must filter it
    // out, as asInt does.
    constexpr double limit = 9223372036854775808.0;  // 2^63
    if (d >= limit) return std::numeric_limits<int64_t>::max();
    if (d <= -limit) return std::numeric_limits<int64_t>::min();
    return int64_t(d);
}

std::string formatReal(double d) {
    if (std::isnan(d)) return "nan";
    if (std::isinf(d)) return d > 0 ? "inf" : "-inf";
    char buffer[64];
    // Without a precision to_chars writes the shortest text that parses back to the same double:
    // 0.1 gives "0.1" and 1.0 gives "1", so the text no longer shows that the value was a real.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, d);
    return std::string(buffer, ec == std::errc() ? end : buffer);
}

}  // namespace

bool Value::asBool(bool fallback) const {
    switch (type()) {
        case Type::Bool: return std::get<bool>(storage_);
        case Type::Integer: return std::get<int64_t>(storage_) != 0;
        case Type::Real: return std::get<double>(storage_) != 0;
        case Type::String: {
            // As the phone reads a string's truth: Y, T or a non-zero digit after
            // leading space, sign and zeros mean yes; N, F or only zeros mean no.
            const auto& s = std::get<std::string>(storage_);
            size_t i = 0;
            while (i < s.size() && isSpace(s[i])) ++i;
            if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
            bool zeros = false;
            while (i < s.size() && s[i] == '0') ++i, zeros = true;
            if (i >= s.size()) return zeros ? false : fallback;
            char c = s[i];
            if (c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9')) return true;
            // Zeros followed by some other character also mean no, so the text "0.5" is false
            // although the real 0.5 is true.
            if (zeros || c == 'N' || c == 'n' || c == 'F' || c == 'f') return false;
            return fallback;
        }
        default: return fallback;
    }
}

int64_t Value::asInt(int64_t fallback) const {
    switch (type()) {
        case Type::Bool: return std::get<bool>(storage_) ? 1 : 0;
        case Type::Integer: return std::get<int64_t>(storage_);
        case Type::Real: {
            double d = std::get<double>(storage_);
            return std::isnan(d) ? fallback : clampToInt(d);
        }
        case Type::String: return stringToInt(std::get<std::string>(storage_)).value_or(fallback);
        default: return fallback;
    }
}

double Value::asDouble(double fallback) const {
    switch (type()) {
        case Type::Bool: return std::get<bool>(storage_) ? 1 : 0;
        case Type::Integer: return double(std::get<int64_t>(storage_));
        case Type::Real: return std::get<double>(storage_);
        case Type::String: return stringToDouble(std::get<std::string>(storage_)).value_or(fallback);
        default: return fallback;
    }
}

std::string Value::asString(std::string fallback) const {
    switch (type()) {
        case Type::String: return std::get<std::string>(storage_);
        case Type::Bool: return std::get<bool>(storage_) ? "1" : "0";
        case Type::Integer: return std::to_string(std::get<int64_t>(storage_));
        case Type::Real: return formatReal(std::get<double>(storage_));
        default: return fallback;
    }
}

// Unlike asString this converts nothing: the integer 5 gives an empty text here and "5" there. The
// reference holds only until the value is changed or destroyed.
const std::string& Value::text() const {
    static const std::string empty;
    return isString() ? std::get<std::string>(storage_) : empty;
}

const Value::Data& Value::asData() const { return isData() ? std::get<Data>(storage_) : emptyData(); }

Value::Date Value::asDate(Date fallback) const {
    switch (type()) {
        case Type::Date: return std::get<Date>(storage_);
        // Documents without a date type (JSON) carry dates as seconds since 2001.
        case Type::Integer:
        // asDouble always converts these two types, so the fallback plays no part: 86400 becomes
        // 2001-01-02 00:00:00 UTC.
        case Type::Real: return Date{asDouble()};
        default: return fallback;
    }
}

const Value::Array& Value::asArray() const { return isArray() ? std::get<Array>(storage_) : emptyArray(); }

const Value::Dictionary& Value::asDictionary() const {
    return isDictionary() ? std::get<Dictionary>(storage_) : emptyDictionary();
}

Value::Array& Value::mutableArray() {
    // Assigning the new alternative destroys what was held, so push on a string loses the text.
    // References taken earlier into the old content dangle.
    if (!isArray()) storage_ = Array{};
    return std::get<Array>(storage_);
}

Value::Dictionary& Value::mutableDictionary() {
    if (!isDictionary()) storage_ = Dictionary{};
    return std::get<Dictionary>(storage_);
}

// Never inserts, unlike the header's overload for a std::string key, which a non-const Value picks
// and which adds a null entry for a missing key.
const Value& Value::operator[](std::string_view key) const {
    if (!isDictionary()) return null();
    const auto& d = std::get<Dictionary>(storage_);
    auto it = d.find(std::string(key));
    return it == d.end() ? null() : it->second;
}

// Tells a key stored with a null value from a missing one, which operator[] reads alike.
bool Value::contains(std::string_view key) const {
    return isDictionary() && std::get<Dictionary>(storage_).count(std::string(key)) > 0;
}

// Leaves a non-dictionary as it is, whereas set would turn it into a dictionary.
void Value::erase(const std::string& key) {
    if (isDictionary()) std::get<Dictionary>(storage_).erase(key);
}

const Value& Value::at(size_t index) const {
    if (!isArray()) return null();
    const auto& a = std::get<Array>(storage_);
    return index < a.size() ? a[index] : null();
}

size_t Value::size() const {
    if (isArray()) return std::get<Array>(storage_).size();
    if (isDictionary()) return std::get<Dictionary>(storage_).size();
    return 0;
}

const Value& Value::null() {
    static const Value n;
    return n;
}

// With no default in the switch, a compiler can warn when a new enumerator lacks a name; "?" is
// left for a number outside the enum.
const char* typeName(Value::Type t) {
    switch (t) {
        case Value::Type::Null: return "null";
        case Value::Type::Bool: return "bool";
        case Value::Type::Integer: return "integer";
        case Value::Type::Real: return "real";
        case Value::Type::String: return "string";
        case Value::Type::Data: return "data";
        case Value::Type::Date: return "date";
        case Value::Type::Array: return "array";
        case Value::Type::Dictionary: return "dictionary";
    }
    return "?";
}

}  // namespace qm
