#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/Value.h"

namespace qm {

// Writes a Value as a binary property list ("bplist00") directly, without
// building libplist's node tree: the same bytes libplist's writer gives for the
// same value (objects in depth-first order, equal keys, strings, numbers and
// references stored once), at a fraction of the cost. Answers nothing for
// what only the general writer handles (dates, text that is not valid UTF-8 or
// holds a NUL, null inside a list); the caller then uses that writer.
class BinaryPlistWriter {
public:
    BinaryPlistWriter();
    ~BinaryPlistWriter();
    BinaryPlistWriter(const BinaryPlistWriter&) = delete;
    BinaryPlistWriter& operator=(const BinaryPlistWriter&) = delete;

    static std::optional<std::string> write(const Value& root);
    // A keyed-archive reference, {"CF$UID": n} with n a 32-bit count: stored as a UID.
    static bool isReference(const Value& v);

    // A list built piece by piece, in the order it is written (a container
    // opens, its items follow, each item of a dictionary after its key, and it
    // closes), for writers that have no Value tree to hand.
    void openArray();
    void openDictionary();
    void close();
    void key(std::string_view text);
    void string(std::string_view text);
    void reference(uint64_t n);
    void value(const Value& v);  // a whole value, as write takes it
    // The bytes; nothing when a piece needed the general writer.
    std::optional<std::string> finish();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace qm
