#pragma once
#include <string>

namespace qm {

// printf-style formatting into a string as long as the text needs: no fixed
// buffer to cut a translated or long sentence short.
std::string formatString(const char* pattern, ...) __attribute__((format(printf, 1, 2)));

}  // namespace qm
