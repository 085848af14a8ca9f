/*
 * Gathers a property list as a flat array of objects, then writes them out in one pass with an
 * offset table and trailer. An object's place in the array is its number in the file, so the root
 * has to be added first. Items of open containers wait on one shared stack until the container
 * closes and takes them as one run of references. Whatever cannot be stored sets a failure flag
 * that stays set, and the result is then empty. Text and data are held as views, so their bytes
 * must stay alive and unchanged until the output is made.
 */
#include "core/BinaryPlistWriter.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qm {
namespace {

enum class Kind : uint8_t { False, True, Integer, Real, Key, String, Data, Uid, Array, Dictionary };

// Which fields count depends on the kind. A container's firstRef and refCount stay 0 until close()
// fills them in.
struct Object {
    Kind kind;
    uint64_t number = 0;      // integer, real bits, reference
    std::string_view text{};  // key, string or data bytes
    uint32_t firstRef = 0;  // arrays: the items; dictionaries: the keys, then the values
    uint32_t refCount = 0;
};

// libplist's size classes: the smallest of 1, 2, 3, 4 and 8 bytes that holds the value.
int neededBytes(uint64_t value) {
    // 255 takes 1 byte, 256 takes 2, 65536 takes 3; past four bytes the size jumps straight to 8.
    if (value < (uint64_t(1) << 8)) return 1;
    if (value < (uint64_t(1) << 16)) return 2;
    if (value < (uint64_t(1) << 24)) return 3;
    if (value < (uint64_t(1) << 32)) return 4;
    return 8;
}

bool isAscii(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// Valid UTF-8 to UTF-16 code units; false for anything else, which the general writer mends.
bool toUtf16(std::string_view s, std::vector<uint16_t>& out) {
    out.clear();
    size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        // The lead byte gives the length of the sequence; 0 marks a byte that cannot start one,
        // such as a stray continuation byte.
        size_t length = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
        if (length == 0 || i + length > s.size()) return false;
        uint32_t code = length == 1 ? c : length == 2 ? c & 0x1F : length == 3 ? c & 0x0F : c & 0x07;
        for (size_t k = 1; k < length; ++k) {
            auto d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0) != 0x80) return false;
            // Each continuation byte adds six bits: E2 82 AC starts as 2, becomes 0x82 and ends as
            // 0x20AC.
            code = code << 6 | (d & 0x3F);
        }
        // Indexed by length, this refuses overlong forms: C0 80 decodes to 0, below the 0x80 that
        // two bytes must reach. Surrogate code points and values past 0x10FFFF are refused as
        // well.
        static const uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (length > 1 && (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)))
            return false;
        // Beyond 16 bits a surrogate pair is needed: 0x1F600 leaves 0xF600, which splits into D83D
        // and DE00.
        if (code >= 0x10000) {
            code -= 0x10000;
            out.push_back(uint16_t(0xD800 + (code >> 10)));
            out.push_back(uint16_t(0xDC00 + (code & 0x3FF)));
        } else {
            out.push_back(uint16_t(code));
        }
        i += length;
    }
    return true;
}

// Text the general writer would store unchanged: no NUL (libplist ends text
// there) and valid UTF-8.
bool storableText(std::string_view text, std::vector<uint16_t>& scratch) {
    if (text.find('\0') != std::string_view::npos) return false;
    // Only the verdict counts here; writeObject converts the text again when it is written.
    return isAscii(text) || toUtf16(text, scratch);
}

}  // namespace

struct BinaryPlistWriter::Impl {
    // Deeper than this is no document of the game's; the general writer answers it.
    static constexpr size_t kMaxDepth = 512;

    // A container being filled; its items wait at the end of `pending` from
    // `first` on (a dictionary's as key, value pairs).
    struct Open {
        // An index and not a pointer, because adding items can move the objects in memory.
        uint32_t index;
        size_t first;
    };

    std::vector<Object> objects;
    // refs holds the finished runs of closed containers. One pending stack serves all nesting
    // levels because the innermost container closes first.
    std::vector<uint32_t> refs, pending;
    std::vector<Open> open;
    // Keys and strings have separate maps, so a key and a string value with the same text become
    // two objects.
    std::unordered_map<std::string_view, uint32_t> keys, strings;
    std::unordered_map<uint64_t, uint32_t> integers, reals, uids;
    // -1 means not stored yet; the signed 64-bit type leaves room for every 32-bit index beside
    // it.
    int64_t falseIndex = -1, trueIndex = -1;
    std::vector<uint16_t> scratch;
    bool failed = false;

    Impl() {
        objects.reserve(1024);
        refs.reserve(2048);
        pending.reserve(256);
        keys.reserve(512);
        strings.reserve(512);
    }

    // Every piece but a key is an item of the container it is in.
    void placed(uint32_t index) {
        if (!open.empty()) pending.push_back(index);
    }

    uint32_t add(Object o) {
        objects.push_back(o);
        return uint32_t(objects.size() - 1);
    }

    // An equal leaf seen before is reused, as libplist does.
    template <class Map, class K>
    uint32_t shared(Map& map, const K& key, Object o) {
        // The size before adding is the index that add() will give the new object, so map and
        // array agree.
        auto [it, added] = map.try_emplace(key, uint32_t(objects.size()));
        if (added) add(o);
        return it->second;
    }

    std::optional<uint32_t> text(std::unordered_map<std::string_view, uint32_t>& map, std::string_view s, Kind kind) {
        // A hit needs no check, since only text that passed storableText enters the map.
        if (auto it = map.find(s); it != map.end()) return it->second;
        if (!storableText(s, scratch)) return std::nullopt;
        return shared(map, s, Object{kind, 0, s});
    }

    void leaf(std::optional<uint32_t> index) {
        if (index) placed(*index);
        else failed = true;
    }

    void openContainer(Kind kind) {
        const uint32_t index = add(Object{kind});
        // The container must be placed before it is pushed on the open stack, or it would be
        // listed as an item of itself. It is also added before its items, so a parent's number is
        // lower than those of the items added for it.
        placed(index);
        open.push_back(Open{index, pending.size()});
        // The 513th nested container sets the flag; value() then stops descending, which bounds
        // its recursion too.
        if (open.size() > kMaxDepth) failed = true;
    }

    void close() {
        if (open.empty()) return;
        const Open o = open.back();
        open.pop_back();
        // The reference holds to the end of the method, as only refs and pending change size
        // below, not objects.
        Object& container = objects[o.index];
        container.firstRef = uint32_t(refs.size());
        if (container.kind == Kind::Dictionary) {
            // An odd count means a key without its value. Pending k1 v1 k2 v2 goes to refs as k1
            // k2 v1 v2.
            if ((pending.size() - o.first) % 2 != 0) failed = true;
            for (size_t i = o.first; i < pending.size(); i += 2) refs.push_back(pending[i]);
            for (size_t i = o.first + 1; i < pending.size(); i += 2) refs.push_back(pending[i]);
        } else {
            refs.insert(refs.end(), pending.begin() + ptrdiff_t(o.first), pending.end());
        }
        // Drops only this container's items; the parent's, with this container's own index last,
        // stay on the stack.
        pending.resize(o.first);
        container.refCount = uint32_t(refs.size() - container.firstRef);
    }

    void value(const Value& v);
    void writeObject(std::string& out, const Object& o, int refSize);
    std::string bytes();
};

void BinaryPlistWriter::Impl::value(const Value& v) {
    switch (v.type()) {
        case Value::Type::Null:
        case Value::Type::Date: failed = true; return;
        case Value::Type::Bool: {
            int64_t& slot = v.asBool() ? trueIndex : falseIndex;
            if (slot < 0) slot = add(Object{v.asBool() ? Kind::True : Kind::False});
            return placed(uint32_t(slot));
        }
        case Value::Type::Integer: {
            // Negative numbers keep their two's complement bits, so -1 is written in eight bytes.
            const uint64_t n = uint64_t(v.asInt());
            return placed(shared(integers, n, Object{Kind::Integer, n}));
        }
        case Value::Type::Real: {
            // Compared by bits and not by value, so 0.0 and -0.0 stay two objects.
            const uint64_t bits = std::bit_cast<uint64_t>(v.asDouble());
            return placed(shared(reals, bits, Object{Kind::Real, bits}));
        }
        case Value::Type::String: return leaf(text(strings, v.text(), Kind::String));
        case Value::Type::Data: {
            // Data are stored each time they occur.
            const auto& d = v.asData();
            return placed(add(Object{Kind::Data, 0, std::string_view(reinterpret_cast<const char*>(d.data()), d.size())}));
        }
        case Value::Type::Array:
            openContainer(Kind::Array);
            for (const auto& e : v.asArray()) {
                // Leaving early keeps the container open, which does no harm: the flag already
                // makes finish() return nothing.
                if (failed) return;
                value(e);
            }
            return close();
        case Value::Type::Dictionary:
            // Asked before a container is opened, or the reference would be stored as a dictionary
            // with one entry.
            if (isReference(v)) {
                const uint64_t n = uint64_t(v["CF$UID"].asInt());
                return placed(shared(uids, n, Object{Kind::Uid, n}));
            }
            openContainer(Kind::Dictionary);
            for (const auto& [k, e] : v.asDictionary()) {
                if (failed) return;
                if (e.isNull()) continue;  // null has no form; the entry is left out
                auto key = text(keys, k, Kind::Key);
                if (!key) {
                    failed = true;
                    return;
                }
                pending.push_back(*key);
                value(e);
            }
            return close();
    }
}

namespace {

void appendBigEndian(std::string& out, uint64_t value, int size) {
    for (int i = size - 1; i >= 0; --i) out.push_back(char(uint8_t(value >> (8 * i))));
}

// Three would give 0 here, so appendInteger widens it to four first.
int log2Size(int size) { return size == 8 ? 3 : size == 4 ? 2 : size == 2 ? 1 : 0; }

// 300 needs two bytes and becomes 11 01 2C.
void appendInteger(std::string& out, uint64_t value) {
    int size = neededBytes(value);
    if (size == 3) size = 4;  // there is no three-byte integer
    out.push_back(char(0x10 | log2Size(size)));
    appendBigEndian(out, value, size);
}

// A marker with its count, the count following as an integer from 15 on.
void appendMarker(std::string& out, uint8_t mark, uint64_t count) {
    // An ASCII string of 14 characters gets the single byte 5E; one of 20 gets 5F 10 14.
    out.push_back(char(mark | (count < 15 ? count : 0xF)));
    if (count >= 15) appendInteger(out, count);
}

}  // namespace

void BinaryPlistWriter::Impl::writeObject(std::string& out, const Object& o, int refSize) {
    switch (o.kind) {
        case Kind::False: out.push_back(char(0x08)); break;
        case Kind::True: out.push_back(char(0x09)); break;
        case Kind::Integer: appendInteger(out, o.number); break;
        case Kind::Real: {
            const double d = std::bit_cast<double>(o.number);
            const auto f = float(d);
            // Four bytes are used only when nothing is lost: 0.5 fits, 0.1 does not. NaN differs
            // from itself and so keeps its full eight bytes.
            if (d == double(f)) {
                out.push_back(char(0x22));
                appendBigEndian(out, std::bit_cast<uint32_t>(f), 4);
            } else {
                out.push_back(char(0x23));
                appendBigEndian(out, o.number, 8);
            }
            break;
        }
        case Kind::Key:
        case Kind::String:
            if (isAscii(o.text)) {
                appendMarker(out, 0x50, o.text.size());
                out.append(o.text);
            } else {
                // The result needs no check, as text() let only valid UTF-8 in. The count that
                // follows is in 16-bit units, not bytes: "é" has one.
                toUtf16(o.text, scratch);
                appendMarker(out, 0x60, scratch.size());
                for (uint16_t unit : scratch) appendBigEndian(out, unit, 2);
            }
            break;
        case Kind::Data:
            appendMarker(out, 0x40, o.text.size());
            out.append(o.text);
            break;
        case Kind::Uid: {
            // Cuts nothing off, since isReference() and reference() both limit the number to 32
            // bits.
            const uint64_t n = uint32_t(o.number);
            int size = neededBytes(n);
            if (size == 3) size = 4;
            // Unlike an integer's marker, this one holds the size less one: 80 for one byte, 83
            // for four.
            out.push_back(char(0x80 | (size - 1)));
            appendBigEndian(out, n, size);
            break;
        }
        case Kind::Array:
        case Kind::Dictionary: {
            // A dictionary counts entries, not references: three entries give D3 and six
            // references.
            const uint32_t count = o.kind == Kind::Array ? o.refCount : o.refCount / 2;
            appendMarker(out, o.kind == Kind::Array ? 0xA0 : 0xD0, count);
            for (uint32_t i = 0; i < o.refCount; ++i) appendBigEndian(out, refs[o.firstRef + i], refSize);
            break;
        }
    }
}

std::string BinaryPlistWriter::Impl::bytes() {
    const uint64_t count = objects.size();
    // Sized by the count and not the highest index, so 256 objects already take two-byte
    // references.
    const int refSize = neededBytes(count);
    std::string out = "bplist00";
    out.reserve(count * 8 + refs.size() * size_t(refSize) + 64);
    std::vector<uint64_t> offsets;
    offsets.reserve(count);
    for (const Object& o : objects) {
        offsets.push_back(out.size());
        writeObject(out, o, refSize);
    }
    const uint64_t tableOffset = out.size();
    // Every object starts before the table, so a size that holds the table's offset holds all of
    // theirs.
    const int offsetSize = neededBytes(tableOffset);
    for (uint64_t offset : offsets) appendBigEndian(out, offset, offsetSize);
    // From here on the trailer, 32 bytes in all: six zeros, the two sizes and three eight-byte
    // numbers.
    out.append(6, '\0');
    out.push_back(char(offsetSize));
    out.push_back(char(refSize));
    appendBigEndian(out, count, 8);
    appendBigEndian(out, 0, 8);  // the root is the first object
    appendBigEndian(out, tableOffset, 8);
    return out;
}

bool BinaryPlistWriter::isReference(const Value& v) {
    // A second entry beside CF$UID, or a number that is negative or over 32 bits, leaves it an
    // ordinary dictionary.
    if (!v.isDictionary() || v.size() != 1) return false;
    const Value& uid = v["CF$UID"];
    return uid.isInteger() && uid.asInt() >= 0 && uid.asInt() <= int64_t(std::numeric_limits<uint32_t>::max());
}

BinaryPlistWriter::BinaryPlistWriter() : impl_(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the complete Impl to delete it.
BinaryPlistWriter::~BinaryPlistWriter() = default;

std::optional<std::string> BinaryPlistWriter::write(const Value& root) {
    BinaryPlistWriter writer;
    writer.value(root);
    return writer.finish();
}

void BinaryPlistWriter::openArray() { impl_->openContainer(Kind::Array); }
void BinaryPlistWriter::openDictionary() { impl_->openContainer(Kind::Dictionary); }
void BinaryPlistWriter::close() { impl_->close(); }

void BinaryPlistWriter::key(std::string_view text) {
    auto index = impl_->text(impl_->keys, text, Kind::Key);
    // A key with no container open fails, as there is nothing to hold its entry.
    if (!index || impl_->open.empty()) impl_->failed = true;
    else impl_->pending.push_back(*index);
}

void BinaryPlistWriter::string(std::string_view text) { impl_->leaf(impl_->text(impl_->strings, text, Kind::String)); }

void BinaryPlistWriter::reference(uint64_t n) {
    if (n > std::numeric_limits<uint32_t>::max()) impl_->failed = true;
    else impl_->placed(impl_->shared(impl_->uids, n, Object{Kind::Uid, n}));
}

void BinaryPlistWriter::value(const Value& v) { impl_->value(v); }

std::optional<std::string> BinaryPlistWriter::finish() {
    // A container left open or a list with no pieces also gives nothing.
    if (impl_->failed || !impl_->open.empty() || impl_->objects.empty()) return std::nullopt;
    return impl_->bytes();
}

}  // namespace qm
