#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "core/Value.h"

namespace qm {

// Property lists (binary "bplist00" or XML) to and from Value, through libplist.
std::optional<Value> parsePropertyList(std::string_view bytes, std::string* error = nullptr);
std::string toBinaryPropertyList(const Value& value);
std::string toXmlPropertyList(const Value& value);

}  // namespace qm
