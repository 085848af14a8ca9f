/*
 * Converts between property-list bytes and Value trees, with libplist doing the format work unless
 * BinaryPlistWriter can write the value itself. Input is checked before it is parsed:
 * BinaryPlistCheck walks the object table of a binary document and xmlDepth measures the nesting
 * of an XML one. What passes goes to libplist, and fromNode copies the resulting node tree into a
 * Value. Writing runs the other way: toNode builds a node tree, which serialise hands to a
 * libplist writer and then frees. A failed parse gives nullopt and a message, a failed write an
 * empty string.
 */
#include "core/PropertyList.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <plist/plist.h>
#include <vector>

#include "core/BinaryPlistWriter.h"

namespace qm {
namespace {

// Limits on what a document may make us build. A binary property list may refer
// to one object from many places, and libplist copies it for every reference, so
// a small hostile file could otherwise expand into gigabytes; very deep nesting
// would overflow the stack in libplist's and our own recursive walks.
constexpr size_t kMaxDepth = 512;
// Counts nodes after expansion, not objects in the file. With arrays that each refer twice to the
// next one and a scalar at the bottom, n arrays expand to 2^(n+1)-1 nodes: 18 give 524,287 and
// pass, 19 give 1,048,575 and are refused.
constexpr uint64_t kMaxNodes = 1'000'000;

// Callers may pass null when they do not want the message. A successful parse leaves *error as it
// was.
void setError(std::string* error, std::string message) {
    if (error) *error = std::move(message);
}

// Callers keep n at 8 or less, since more bytes would shift the first ones out of the result. The
// bytes 01 02 give 258.
uint64_t readBigEndian(const unsigned char* p, size_t n) {
    uint64_t v = 0;
    for (size_t i = 0; i < n; ++i) v = v << 8 | p[i];
    return v;
}

// Walks the object table of a binary property list without building anything,
// to refuse cycles, too deep nesting and too large an expansion before libplist
// is given the bytes.
class BinaryPlistCheck {
public:
    explicit BinaryPlistCheck(std::string_view bytes)
        : data_(reinterpret_cast<const unsigned char*>(bytes.data())), size_(bytes.size()) {}

    // Walks depth first from the top object with a stack of its own, so deep input cannot exhaust
    // the call stack here. An object is expanded once and its node count and depth are kept, so
    // further references to it cost one lookup. The work therefore grows with the references in
    // the file and not with the size they expand to.
    bool run(std::string* error) {
        // The smallest size with room for the 8-byte header and the 32-byte trailer. The trailer
        // reads below rely on it.
        if (size_ < 8 + 32) return fail(error, "truncated binary property list");
        const unsigned char* trailer = data_ + size_ - 32;
        offsetSize_ = trailer[6];
        refSize_ = trailer[7];
        count_ = readBigEndian(trailer + 8, 8);
        uint64_t top = readBigEndian(trailer + 16, 8);
        tableOffset_ = readBigEndian(trailer + 24, 8);
        uint64_t objectsEnd = size_ - 32;
        if (offsetSize_ < 1 || offsetSize_ > 8 || refSize_ < 1 || refSize_ > 8)
            return fail(error, "binary property list has a bad trailer");
        // Dividing the space left by the entry size avoids a product that could wrap for a huge
        // count: 10 bytes of table with 2-byte entries allow 5 objects. This also ties count_ to
        // the file size, before the vectors below are allocated from it.
        if (count_ == 0 || top >= count_ || tableOffset_ < 8 || tableOffset_ > objectsEnd ||
            count_ > (objectsEnd - tableOffset_) / offsetSize_)
            return fail(error, "binary property list has a bad offset table");

        // Open means the object is on the stack now, so meeting it again is a cycle. Done means it
        // is finished and its totals can be reused, which is how a shared object is told from a
        // cycle.
        enum : uint8_t { Unvisited, Open, Done };
        std::vector<uint8_t> state(count_, Unvisited);
        std::vector<uint64_t> nodes(count_, 0);   // nodes the object expands to
        std::vector<uint32_t> depth(count_, 0);   // nesting levels below and including it
        struct Frame {
            uint64_t object;
            Children children;
            uint64_t next = 0;
        };
        std::vector<Frame> stack;
        auto push = [&](uint64_t object) -> bool {
            Frame f{object, {}, 0};
            if (!children(object, f.children)) return false;
            state[object] = Open;
            stack.push_back(f);
            return true;
        };
        if (!push(top)) return fail(error, problem_);
        while (!stack.empty()) {
            Frame& f = stack.back();
            if (stack.size() > kMaxDepth) return fail(error, "binary property list nested too deeply");
            if (f.next < f.children.count) {
                uint64_t child = readBigEndian(f.children.refs + f.next * refSize_, refSize_);
                // Must be advanced before push: push_back may move the frames and leave f
                // dangling. The loop fetches f afresh on its next turn.
                ++f.next;
                if (child >= count_) return fail(error, "binary property list refers past its objects");
                if (state[child] == Open) return fail(error, "binary property list contains itself");
                if (state[child] == Unvisited && !push(child)) return fail(error, problem_);
                continue;
            }
            // Reached only when the children are all Done, so their totals are final. The count
            // starts at 1 for the object itself.
            uint64_t total = 1;
            uint32_t deepest = 0;
            const auto& c = f.children;
            for (uint64_t i = 0; i < c.count; ++i) {
                uint64_t child = readBigEndian(c.refs + i * refSize_, refSize_);
                total += nodes[child];
                // Tested after each addition, so the sum cannot wrap: a finished object holds at
                // most kMaxNodes, and so does the running total before it is added.
                if (total > kMaxNodes) return fail(error, "binary property list expands too far");
                deepest = std::max(deepest, depth[child]);
            }
            nodes[f.object] = total;
            depth[f.object] = deepest + 1;
            // The stack size alone misses depth below objects that are already Done. If a
            // 300-level object is finished first and then referred to from the end of another
            // 300-level chain, the stack stays near 300 while the real nesting is 600.
            if (depth[f.object] > kMaxDepth) return fail(error, "binary property list nested too deeply");
            state[f.object] = Done;
            stack.pop_back();
        }
        return true;
    }

private:
    // refs points into the checked bytes, with entries refSize_ wide. For a dictionary all the key
    // references come first, then all the value references.
    struct Children {
        const unsigned char* refs = nullptr;
        uint64_t count = 0;  // references, keys and values counted separately
    };

    const unsigned char* data_;
    size_t size_;
    // Taken from the trailer and validated at the start of run; the helpers below index the data
    // with them unchecked. tableOffset_ also serves as the end of the object area.
    unsigned offsetSize_ = 0, refSize_ = 0;
    uint64_t count_ = 0, tableOffset_ = 0;
    // One flag per object, set once its text has passed checkKey, so a key shared by many
    // dictionaries is scanned once. Sized on first use, as count_ is not known at construction.
    std::vector<uint8_t> keyChecked_;
    // Why header, children or checkKey returned false; run passes it on to fail.
    std::string problem_;

    bool fail(std::string* error, const std::string& message) {
        setError(error, message);
        return false;
    }

    // The references an array, set or dictionary object holds (none for scalars).
    // Where an object starts and the length (elements, bytes or code units) its marker gives.
    bool header(uint64_t object, const unsigned char*& p, unsigned& kind, uint64_t& length) {
        uint64_t offset = readBigEndian(data_ + tableOffset_ + object * offsetSize_, offsetSize_);
        // An object has to start after the 8-byte header and before the offset table, which also
        // makes reading its marker byte valid.
        if (offset < 8 || offset >= tableOffset_) {
            problem_ = "binary property list object lies outside the file";
            return false;
        }
        p = data_ + offset;
        const unsigned char* end = data_ + tableOffset_;
        kind = *p >> 4;
        length = *p & 0x0F;
        ++p;
        bool sized = kind == 0x4 || kind == 0x5 || kind == 0x6 || kind == 0xA || kind == 0xC || kind == 0xD;
        // A low nibble of 0x0F means that an integer object with the real length follows. The
        // bytes 5F 10 14 give kind 5 and length 20: 0x10 announces one length byte, 0x14. For
        // kinds not listed here the nibble is no length, so it is left alone.
        if (length == 0x0F && sized) {
            if (p >= end || (*p >> 4) != 0x1 || (*p & 0x0F) > 3) {
                problem_ = "binary property list has a bad length";
                return false;
            }
            size_t n = size_t(1) << (*p & 0x0F);
            ++p;
            // Compares with the bytes left and does not form p + n, which could point beyond the
            // data.
            if (size_t(end - p) < n) {
                problem_ = "truncated binary property list";
                return false;
            }
            length = readBigEndian(p, n);
            p += n;
        }
        return true;
    }

    // The references an array, set or dictionary object holds (none for scalars).
    bool children(uint64_t object, Children& out) {
        const unsigned char* p = nullptr;
        unsigned kind = 0;
        uint64_t count = 0;
        if (!header(object, p, kind, count)) return false;
        if (kind != 0xA && kind != 0xC && kind != 0xD) return true;
        const unsigned char* end = data_ + tableOffset_;
        uint64_t refs = kind == 0xD ? count * 2 : count;
        // The first test has to come first: for a huge count the doubling above may have wrapped,
        // and refs is then meaningless. Once count is known to fit in the remaining bytes, count *
        // 2 cannot wrap.
        if (count > uint64_t(end - p) || refs > uint64_t(end - p) / refSize_) {
            problem_ = "binary property list container runs past its objects";
            return false;
        }
        out.refs = p;
        out.count = refs;
        // Only the first count references are keys. One that points past the table is passed over
        // here because run rejects it when it reaches that child.
        for (uint64_t i = 0; kind == 0xD && i < count; ++i) {
            uint64_t key = readBigEndian(p + i * refSize_, refSize_);
            if (key < count_ && !checkKey(key)) return false;
        }
        return true;
    }

    // libplist aborts the program on a dictionary key holding a NUL character.
    bool checkKey(uint64_t object) {
        if (keyChecked_.empty()) keyChecked_.assign(count_, 0);
        if (keyChecked_[object]) return true;
        const unsigned char* p = nullptr;
        unsigned kind = 0;
        uint64_t length = 0;
        if (!header(object, p, kind, length)) return false;
        const unsigned char* end = data_ + tableOffset_;
        uint64_t bytes = kind == 0x6 ? length * 2 : length;
        // As in children, length is tested before bytes, since length * 2 may have wrapped.
        if ((kind == 0x5 || kind == 0x6) && (length > uint64_t(end - p) || bytes > uint64_t(end - p))) {
            problem_ = "binary property list text runs past its objects";
            return false;
        }
        bool nul = false;
        if (kind == 0x5) nul = std::memchr(p, 0, bytes) != nullptr;
        // In UTF-16 a single zero byte is normal, as in 00 41 for "A". Only a code unit with both
        // bytes zero is a NUL, so the bytes are tested in pairs.
        for (uint64_t i = 0; kind == 0x6 && !nul && i < length; ++i) nul = p[2 * i] == 0 && p[2 * i + 1] == 0;
        if (nul) {
            problem_ = "binary property list has a key holding a NUL character";
            return false;
        }
        keyChecked_[object] = 1;
        return true;
    }
};

// Nesting depth of an XML document's elements, counted before libplist sees it.
size_t xmlDepth(std::string_view s) {
    // Opening tags raise depth and closing tags lower it, so
    // <plist><array><string/></array></plist> gives 2. The plist element counts as a level too.
    size_t depth = 0, deepest = 0;
    auto skipPast = [&](size_t from, std::string_view marker) {
        size_t at = s.find(marker, from);
        // Without an end marker the rest of the text is skipped, which ends the loop below.
        return at == std::string_view::npos ? s.size() : at + marker.size();
    };
    size_t i = 0;
    while ((i = s.find('<', i)) != std::string_view::npos) {
        std::string_view rest = s.substr(i);
        if (rest.starts_with("<?")) {
            i = skipPast(i, "?>");
        } else if (rest.starts_with("<!--")) {
            // The search starts after the opening marker, because in "<!-->" the dashes of the
            // opening would otherwise serve as the end as well.
            i = skipPast(i + 4, "-->");
        } else if (rest.starts_with("<![CDATA[")) {
            i = skipPast(i, "]]>");
        } else if (rest.starts_with("<!")) {
            i = skipPast(i, ">");
        } else if (rest.starts_with("</")) {
            // A stray closing tag at depth 0 is ignored; the unsigned counter would wrap round
            // otherwise.
            if (depth > 0) --depth;
            i = skipPast(i, ">");
        } else {
            size_t close = s.find('>', i);
            if (close == std::string_view::npos) close = s.size();
            bool selfClosing = close > i && close < s.size() && s[close - 1] == '/';
            if (!selfClosing) deepest = std::max(deepest, ++depth);
            i = close == s.size() ? close : close + 1;
        }
    }
    return deepest;
}

// Dates: libplist works in whole seconds (32 bits) and microseconds since 2001
// and reports the microseconds without their sign.
double dateFromNode(plist_t node) {
    int32_t sec = 0, usec = 0;
    plist_get_date_val(node, &sec, &usec);
    double fraction = std::abs(usec) / 1e6;
    return sec < 0 ? sec - fraction : sec + fraction;
}

plist_t dateNode(double d) {
    constexpr double lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
    // NaN passes through clamp unchanged and has no defined conversion to an integer, so it
    // becomes the reference date itself.
    if (std::isnan(d)) d = 0;
    d = std::clamp(d, lo, hi);
    double whole = std::trunc(d);
    auto sec = int64_t(whole);
    auto usec = int64_t(std::llround((d - whole) * 1e6));
    // Rounding can fill a whole second: 1.9999999 splits into 1 second and 1,000,000 microseconds,
    // which is carried to give 2 and 0. The next line does the same for dates before the reference
    // date.
    if (usec >= 1000000) ++sec, usec -= 1000000;
    if (usec <= -1000000) --sec, usec += 1000000;
    sec = std::clamp<int64_t>(sec, int64_t(lo), int64_t(hi));
    return plist_new_date(int32_t(sec), int32_t(usec));
}

// libplist's binary writer garbles text that is not valid UTF-8 (and can make
// the whole file unreadable), so bad sequences become U+FFFD first.
std::string validUtf8(const std::string& s) {
    std::string out;
    bool changed = false;
    size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        // The lead byte gives the sequence length. A stray continuation byte or an impossible lead
        // byte gives 0 and fails the test below.
        size_t length = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
        uint32_t code = length == 2 ? c & 0x1F : length == 3 ? c & 0x0F : c & 0x07;
        bool ok = length > 0 && i + length <= s.size();
        for (size_t k = 1; ok && k < length; ++k) {
            auto d = static_cast<unsigned char>(s[i + k]);
            ok = (d & 0xC0) == 0x80;
            code = code << 6 | (d & 0x3F);
        }
        if (ok && length > 1) {
            static const uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
            // Refuses overlong forms, surrogates and codes above U+10FFFF even when the bit
            // pattern is right. C0 80 decodes to 0, less than the 0x80 a two-byte form must reach.
            ok = code >= smallest[length] && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
        }
        if (ok) {
            out.append(s, i, length);
            i += length;
        } else {
            out += "\xEF\xBF\xBD";
            changed = true;
            // Steps over one byte only, so a valid character right after a broken sequence is
            // kept: E2 82 41 becomes two U+FFFD and then "A".
            ++i;
        }
    }
    return changed ? out : s;
}

// Null has no property-list form: dictionary entries holding it are left out,
// anything else holding it makes the whole conversion fail (nullptr).
plist_t toNode(const Value& v) {
    switch (v.type()) {
        case Value::Type::Null: return nullptr;
        case Value::Type::Bool: return plist_new_bool(v.asBool() ? 1 : 0);
        case Value::Type::Integer: return plist_new_uint(uint64_t(v.asInt()));
        case Value::Type::Real: return plist_new_real(v.asDouble());
        case Value::Type::String: return plist_new_string(validUtf8(v.asString()).c_str());
        case Value::Type::Data: {
            const auto& d = v.asData();
            return plist_new_data(reinterpret_cast<const char*>(d.data()), d.size());
        }
        case Value::Type::Date: return dateNode(v.asDate().sinceReferenceDate);
        case Value::Type::Array: {
            plist_t a = plist_new_array();
            for (const auto& e : v.asArray()) {
                plist_t item = toNode(e);
                if (!item) {
                    // The array owns the items appended so far, so freeing it releases them too. A
                    // null deep inside thus fails every level above it: {"a": [null]} has no node,
                    // while {"a": null} becomes an empty dictionary.
                    plist_free(a);
                    return nullptr;
                }
                plist_array_append_item(a, item);
            }
            return a;
        }
        case Value::Type::Dictionary: {
            // Tested before the general case, so that a reference is stored as a UID node and not
            // as an ordinary dictionary. The PLIST_UID case in fromNode is the reverse.
            if (BinaryPlistWriter::isReference(v)) return plist_new_uid(uint64_t(v["CF$UID"].asInt()));
            plist_t d = plist_new_dict();
            for (const auto& [k, e] : v.asDictionary()) {
                if (e.isNull()) continue;
                plist_t item = toNode(e);
                if (!item) {
                    plist_free(d);
                    return nullptr;
                }
                plist_dict_set_item(d, validUtf8(k).c_str(), item);
            }
            return d;
        }
    }
    return nullptr;
}

// Copies the node and all below it, so the result does not depend on the tree once that is freed.
// One value that cannot be converted fails the whole tree; no partial result is returned.
std::optional<Value> fromNode(plist_t node, size_t depth, std::string* error) {
    if (depth > kMaxDepth) {
        setError(error, "property list nested too deeply");
        return std::nullopt;
    }
    switch (plist_get_node_type(node)) {
        case PLIST_BOOLEAN: {
            uint8_t b = 0;
            plist_get_bool_val(node, &b);
            return Value(b != 0);
        }
        case PLIST_UINT: {
            uint64_t u = 0;
            plist_get_uint_val(node, &u);
            // Value holds signed integers, so numbers above the int64_t maximum come out negative:
            // 2^64-1 becomes -1.
            return Value(int64_t(u));
        }
        case PLIST_REAL: {
            double d = 0;
            plist_get_real_val(node, &d);
            return Value(d);
        }
        case PLIST_STRING:
        case PLIST_KEY: {
            uint64_t length = 0;
            const char* s = plist_get_string_ptr(node, &length);
            // Built with the explicit length, so text is not cut at a NUL character.
            return Value(std::string(s ? s : "", s ? length : 0));
        }
        case PLIST_DATA: {
            uint64_t length = 0;
            const char* p = plist_get_data_ptr(node, &length);
            auto bytes = reinterpret_cast<const uint8_t*>(p);
            return Value(p ? Value::Data(bytes, bytes + length) : Value::Data{});
        }
        case PLIST_DATE: return Value(Value::Date{dateFromNode(node)});
        case PLIST_UID: {
            uint64_t uid = 0;
            plist_get_uid_val(node, &uid);
            return Value(Value::Dictionary{{"CF$UID", Value(int64_t(uid))}});
        }
        case PLIST_ARRAY: {
            Value a = Value::array();
            plist_array_iter it = nullptr;
            plist_array_new_iter(node, &it);
            plist_t item = nullptr;
            bool ok = true;
            for (plist_array_next_item(node, it, &item); item; plist_array_next_item(node, it, &item)) {
                auto e = fromNode(item, depth + 1, error);
                if (!e) {
                    ok = false;
                    break;
                }
                a.push(std::move(*e));
            }
            // libplist leaves the iterator to the caller. The loop leaves by break and not by
            // return so that this line runs on failure as well.
            free(it);
            if (!ok) return std::nullopt;
            return a;
        }
        case PLIST_DICT: {
            Value d = Value::dictionary();
            plist_dict_iter it = nullptr;
            plist_dict_new_iter(node, &it);
            bool ok = true;
            while (true) {
                char* key = nullptr;
                plist_t item = nullptr;
                plist_dict_next_item(node, it, &key, &item);
                // A null item marks the end of the dictionary.
                if (!item) {
                    free(key);
                    break;
                }
                auto e = fromNode(item, depth + 1, error);
                std::string k = key ? key : "";
                // The key is a copy that libplist allocated for the caller. It is released before
                // e is tested, so both outcomes free it.
                free(key);
                if (!e) {
                    ok = false;
                    break;
                }
                d.set(k, std::move(*e));
            }
            free(it);
            if (!ok) return std::nullopt;
            return d;
        }
        default: break;
    }
    setError(error, "property list holds an unknown kind of value");
    return std::nullopt;
}

// The writer and the release function must belong together, since the buffer has to go back to the
// allocator it came from.
template <typename Writer, typename Freer>
std::string serialise(const Value& value, Writer write, Freer release) {
    plist_t node = toNode(value);
    if (!node) return {};
    char* out = nullptr;
    uint32_t length = 0;
    write(node, &out, &length);
    plist_free(node);
    // Copied by length, because binary output contains zero bytes.
    std::string bytes = out ? std::string(out, length) : std::string();
    if (out) release(out);
    return bytes;
}

}  // namespace

std::optional<Value> parsePropertyList(std::string_view bytes, std::string* error) {
    if (bytes.empty()) {
        setError(error, "empty property list");
        return std::nullopt;
    }
    // libplist takes 32-bit lengths. Without this test the casts below would drop the high bits,
    // and input of 4 GiB plus 10 bytes would be parsed as its first 10.
    if (bytes.size() > std::numeric_limits<uint32_t>::max()) {
        setError(error, "property list too large");
        return std::nullopt;
    }
    bool binary = bytes.starts_with("bplist00");
    if (binary) {
        // Has to run before plist_from_bin, which is where shared objects are copied out.
        if (!BinaryPlistCheck(bytes).run(error)) return std::nullopt;
    } else if (bytes.find('\0') != std::string_view::npos) {
        setError(error, "XML property list holds a NUL byte");
        return std::nullopt;
    } else if (xmlDepth(bytes) > kMaxDepth) {
        setError(error, "property list nested too deeply");
        return std::nullopt;
    }
    plist_t root = nullptr;
    if (binary)
        plist_from_bin(bytes.data(), uint32_t(bytes.size()), &root);
    else
        plist_from_xml(bytes.data(), uint32_t(bytes.size()), &root);
    if (!root) {
        setError(error, binary ? "malformed binary property list" : "neither a binary nor an XML property list");
        return std::nullopt;
    }
    auto value = fromNode(root, 0, error);
    // Needed whether or not fromNode succeeded.
    plist_free(root);
    return value;
}

std::string toBinaryPropertyList(const Value& value) {
    // What the direct writer cannot store unchanged goes through libplist.
    if (auto bytes = BinaryPlistWriter::write(value)) return std::move(*bytes);
    return toBinaryPropertyListThroughLibplist(value);
}

// Returns an empty string when the value has no property-list form, such as a lone null or an
// array holding one.
std::string toBinaryPropertyListThroughLibplist(const Value& value) {
    return serialise(value, plist_to_bin, plist_to_bin_free);
}

std::string toXmlPropertyList(const Value& value) { return serialise(value, plist_to_xml, plist_to_xml_free); }

}  // namespace qm
