#include "platform/LinkOpener.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "core/Log.h"

namespace qm {
namespace {

std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// The link as it may stand in a log line: short, control characters escaped.
std::string printable(const std::string& url) {
    constexpr size_t kShown = 120;
    std::string out;
    for (size_t i = 0; i < url.size() && i < kShown; ++i) {
        const unsigned char c = static_cast<unsigned char>(url[i]);
        if (c < 0x20 || c == 0x7f) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            out += escaped;
        } else {
            out += char(c);
        }
    }
    if (url.size() > kShown) out += "...";
    return out;
}

}  // namespace

bool LinkOpener::isOpenable(const std::string& url) {
    if (std::any_of(url.begin(), url.end(), [](unsigned char c) { return c < 0x21 || c == 0x7f; })) return false;
    const std::string lower = lowered(url.substr(0, 8));
    size_t hostStart = 0;
    if (lower.rfind("https://", 0) == 0)
        hostStart = 8;
    else if (lower.rfind("http://", 0) == 0)
        hostStart = 7;
    else
        return false;
    const size_t hostEnd = url.find_first_of("/?#", hostStart);
    return (hostEnd == std::string::npos ? url.size() : hostEnd) > hostStart;
}

bool LinkOpener::openURL(const std::string& url) {
    if (!isOpenable(url)) {
        QM_LOG_WARN("A link that is not an http or https address is not opened: \"%s\"", printable(url).c_str());
        return false;
    }
    if (!open(url)) {
        QM_LOG_WARN("The link could not be opened: %s", printable(url).c_str());
        return false;
    }
    QM_LOG_INFO("Opened the link %s", printable(url).c_str());
    return true;
}

}  // namespace qm
