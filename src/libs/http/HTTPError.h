#pragma once
#include <string>

namespace qm {

// An error as the HTTP utilities report it: the domain carries the message text.
struct HTTPError {
    std::string domain;
    int code = 1;
    bool operator==(const HTTPError&) const = default;
};

}  // namespace qm
