/*
 * Converts between JSON text and Value. Reading feeds the parser's events to a builder that keeps
 * the open containers on a stack and puts each finished value into its parent; writing builds a
 * JSON tree recursively and dumps it. Data and dates have no JSON kind of their own, so they go
 * out as Base64 text and as a number, and read back as a string and a number.
 */
#include "core/Json.h"

#include <cmath>
#include <exception>
#include <limits>
#include <nlohmann/json.hpp>
#include <vector>

namespace qm {
namespace {

using Json = nlohmann::json;

// Deeper documents are refused rather than risking the stack in later recursive use.
constexpr size_t kMaxDepth = 512;

std::string base64Encode(const Value::Data& data) {
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Four characters for each started group of three bytes: 4 bytes need (4 + 2) / 3 * 4 = 8.
    out.reserve((data.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 2 < data.size(); i += 3) {
        uint32_t n = uint32_t(data[i]) << 16 | uint32_t(data[i + 1]) << 8 | data[i + 2];
        out += alphabet[n >> 18 & 63];
        out += alphabet[n >> 12 & 63];
        out += alphabet[n >> 6 & 63];
        out += alphabet[n & 63];
    }
    // One byte left over gives two characters and two pads: the byte 77 becomes "TQ==". Two bytes
    // left give three characters and one pad.
    if (i + 1 == data.size()) {
        uint32_t n = uint32_t(data[i]) << 16;
        out += alphabet[n >> 18 & 63];
        out += alphabet[n >> 12 & 63];
        out += "==";
    } else if (i + 2 == data.size()) {
        uint32_t n = uint32_t(data[i]) << 16 | uint32_t(data[i + 1]) << 8;
        out += alphabet[n >> 18 & 63];
        out += alphabet[n >> 12 & 63];
        out += alphabet[n >> 6 & 63];
        out += '=';
    }
    return out;
}

Json toNode(const Value& v) {
    switch (v.type()) {
        case Value::Type::Null: return nullptr;
        case Value::Type::Bool: return v.asBool();
        case Value::Type::Integer: return v.asInt();
        case Value::Type::Real: return v.asDouble();  // NaN and infinities are written as null
        case Value::Type::String: return v.asString();
        case Value::Type::Data: return base64Encode(v.asData());
        case Value::Type::Date: return v.asDate().sinceReferenceDate;
        case Value::Type::Array: {
            Json a = Json::array();
            for (const auto& e : v.asArray()) a.push_back(toNode(e));
            return a;
        }
        case Value::Type::Dictionary: {
            Json o = Json::object();
            for (const auto& [k, e] : v.asDictionary()) o[k] = toNode(e);
            return o;
        }
    }
    return nullptr;
}

// Builds the Value straight from the parser's events, so integers, unsigned
// integers and reals keep their kinds and depth is checked as we go.
class ValueBuilder : public nlohmann::json_sax<Json> {
public:
    std::optional<Value> result;
    std::string error;

    bool null() override { return add(Value()); }
    bool boolean(bool b) override { return add(Value(b)); }
    bool number_integer(number_integer_t i) override { return add(Value(int64_t(i))); }
    bool number_unsigned(number_unsigned_t u) override {
        // A number past the int64 range becomes a real: 9223372036854775808 is kept as a double,
        // and larger integers may lose their low digits.
        if (u <= uint64_t(std::numeric_limits<int64_t>::max())) return add(Value(int64_t(u)));
        return add(Value(double(u)));
    }
    bool number_float(number_float_t d, const string_t&) override { return add(Value(double(d))); }
    bool string(string_t& s) override { return add(Value(std::move(s))); }
    bool binary(binary_t& b) override { return add(Value(Value::Data(b.begin(), b.end()))); }

    bool start_object(std::size_t) override { return open(Value::dictionary()); }
    bool key(string_t& k) override {
        key_ = std::move(k);
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(Value::array()); }
    bool end_array() override { return close(); }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
        // Returning false from an event ends the parse, and the text kept here becomes the reason
        // parseJson reports.
        error = e.what();
        return false;
    }

private:
    struct Open {
        Value value;
        std::string key;  // key under which it goes into its parent dictionary
    };
    std::vector<Open> stack_;
    std::string key_;

    // With nothing open the value is the whole document; otherwise it goes into the innermost
    // container, under key_ when that is a dictionary.
    bool add(Value v) {
        if (stack_.empty()) {
            result = std::move(v);
            return true;
        }
        Value& parent = stack_.back().value;
        if (parent.isArray())
            parent.push(std::move(v));
        else
            parent.set(key_, std::move(v));
        return true;
    }
    bool open(Value container) {
        // The container about to open is not counted yet: 512 may be open at once, and the 513th
        // is refused.
        if (stack_.size() >= kMaxDepth) {
            error = "document nested deeper than " + std::to_string(kMaxDepth) + " levels";
            return false;
        }
        // key_ is saved because keys inside the new container overwrite it.
        stack_.push_back({std::move(container), key_});
        return true;
    }
    bool close() {
        // The container leaves the stack before add runs, so that add finds its parent on top. For
        // {"a":{"b":1}}, closing the inner object sets key_ back to "a" and stores {"b":1} under
        // it.
        Open done = std::move(stack_.back());
        stack_.pop_back();
        key_ = std::move(done.key);
        return add(std::move(done.value));
    }
};

}  // namespace

std::optional<Value> parseJson(std::string_view text, std::string* error) {
    ValueBuilder builder;
    bool ok = false;
    try {
        ok = Json::sax_parse(text.begin(), text.end(), &builder);
    } catch (const std::exception& e) {
        builder.error = e.what();
        ok = false;
    }
    // Text after a complete value, as in "1 2", fails the parse although result is already set, so
    // both are checked.
    if (!ok || !builder.result) {
        if (error) *error = builder.error.empty() ? "malformed JSON" : builder.error;
        return std::nullopt;
    }
    return std::move(builder.result);
}

std::string toJson(const Value& value, bool pretty) {
    // Invalid UTF-8 in a string is replaced rather than thrown about.
    return toNode(value).dump(pretty ? 2 : -1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace qm
