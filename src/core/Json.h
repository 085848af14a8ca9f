#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "core/Value.h"

namespace qm {

// JSON to and from Value. Integers stay integers, reals stay reals;
// data is written as base64 text, dates as seconds since 2001 (real).
std::optional<Value> parseJson(std::string_view text, std::string* error = nullptr);
std::string toJson(const Value& value, bool pretty = false);

}  // namespace qm
