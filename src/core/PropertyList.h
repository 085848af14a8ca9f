#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "core/Value.h"

namespace qm {

// Property lists (binary "bplist00" or XML) to and from Value, through libplist.
// Keyed-archive references (UIDs) read as {"CF$UID": n} and such dictionaries are
// written back as references. Null has no form: a dictionary entry holding it is
// left out, and a list holding it cannot be written (the writers return "").
// Text ends at a NUL and invalid UTF-8 is written as U+FFFD; dates keep
// microseconds in the binary form, whole seconds in XML, and must lie within
// 32-bit seconds of 2001 (1933 to 2069), as libplist holds them.
std::optional<Value> parsePropertyList(std::string_view bytes, std::string* error = nullptr);
std::string toBinaryPropertyList(const Value& value);
// The same bytes, always built through libplist's own writer (the reference the
// direct writer is held to).
std::string toBinaryPropertyListThroughLibplist(const Value& value);
std::string toXmlPropertyList(const Value& value);

}  // namespace qm
