/*
 * Formats twice with vsnprintf: first into nothing to measure, then into a string of that length.
 */
#include "core/Format.h"

#include <cstdarg>
#include <cstdio>

namespace qm {

std::string formatString(const char* pattern, ...) {
    va_list args;
    va_start(args, pattern);
    va_list measure;
    // The measuring pass uses up its argument list, so it gets a copy.
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, pattern, measure);
    va_end(measure);
    std::string text;
    if (length > 0) {
        text.resize(size_t(length));
        std::vsnprintf(text.data(), text.size() + 1, pattern, args);
    }
    va_end(args);
    return text;
}

}  // namespace qm
