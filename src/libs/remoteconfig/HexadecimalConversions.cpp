/*
 * Turns bytes into hexadecimal text and back; the decoder takes digits of either case and replaces
 * bad pairs instead of failing, so callers get no error.
 */
#include "libs/remoteconfig/HexadecimalConversions.h"

namespace qm {
namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string hexadecimalString(const Value::Data& data) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(data.size() * 2);
    for (uint8_t byte : data) {
        text += digits[byte >> 4];
        text += digits[byte & 0x0F];
    }
    return text;
}

Value::Data decodeFromHexadecimal(const std::string& text) {
    Value::Data data;
    data.reserve(text.size() / 2);
    for (size_t i = 0; i + 1 < text.size(); i += 2) {
        int high = hexDigit(text[i]);
        int low = hexDigit(text[i + 1]);
        // The pair "4x" gives 4 and "x4" gives 0, so each full pair still yields one byte and
        // later bytes keep their place.
        if (high < 0) data.push_back(0);
        else if (low < 0) data.push_back(uint8_t(high));
        else data.push_back(uint8_t(high * 16 + low));
    }
    return data;
}

}  // namespace qm
