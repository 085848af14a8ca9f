#include "platform/LinkOpener.h"

#include <algorithm>
#include <cctype>

#include "core/Log.h"

namespace qm {
namespace {

std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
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
        QM_LOG_WARN("A link that is not an http or https address is not opened: \"%s\"", excerpt(url, 120).c_str());
        return false;
    }
    if (!open(url)) {
        QM_LOG_WARN("The link could not be opened: %s", excerpt(url, 120).c_str());
        return false;
    }
    QM_LOG_INFO("Opened the link %s", excerpt(url, 120).c_str());
    return true;
}

}  // namespace qm
