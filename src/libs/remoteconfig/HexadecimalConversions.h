#pragma once
#include <string>

#include "core/Value.h"

namespace qm {

// Two lower-case hexadecimal digits per byte; empty for empty data.
std::string hexadecimalString(const Value::Data& data);
// The text read in pairs of hexadecimal digits, one byte per pair. A last single
// character is ignored; a pair that is no hexadecimal number gives the value of
// its valid leading digit (0 without one).
Value::Data decodeFromHexadecimal(const std::string& text);

}  // namespace qm
