#pragma once
#include <string>

#include "core/Value.h"

namespace qm {

// Two lower-case hexadecimal digits per byte; empty for empty data.
std::string hexadecimalString(const Value::Data& data);
// Decodes hex text two digits per byte. An odd trailing digit is dropped; a pair
// that does not parse yields what its leading valid digit gives (0 if none).
Value::Data decodeFromHexadecimal(const std::string& text);

}  // namespace qm
