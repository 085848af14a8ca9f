/*
 * Checks links before the backend's open() sees them. Both public ways of opening end in
 * openURL(), which refuses whatever isOpenable() rejects; openAllowedURL() first compares the host
 * with the settings. The settings are read again on each check, so no list is kept here.
 */
#include "platform/LinkOpener.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "core/Log.h"
#include "core/Settings.h"

namespace qm {
namespace {

std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

}  // namespace

bool LinkOpener::isOpenable(const std::string& url) {
    // The bound 0x21 refuses the space along with the control characters. Bytes from 0x80 up pass,
    // which is why the character is taken as unsigned.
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
    // With nothing between the scheme and the first "/", "?" or "#", both positions are equal and
    // the link is refused.
    return (hostEnd == std::string::npos ? url.size() : hostEnd) > hostStart;
}

std::string LinkOpener::hostOf(const std::string& url) {
    if (!isOpenable(url)) return {};
    // The search can't fail, since isOpenable() has already found the scheme. A port is cut off
    // below, so "Host:8443" becomes "host".
    const size_t start = url.find("://") + 3;
    const size_t end = url.find_first_of("/?#", start);
    std::string authority = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (authority.find('@') != std::string::npos) return {};  // a user name hides the real host
    if (const size_t colon = authority.rfind(':'); colon != std::string::npos) authority.resize(colon);
    return lowered(authority);
}

bool LinkOpener::isAllowed(const std::string& url) {
    if (lowered(url.substr(0, 8)) != "https://") return false;
    const std::string host = hostOf(url);
    if (host.empty()) return false;
    const Settings& settings = Settings::shared();
    const Value& listed = settings.get("links.allowedHosts");
    std::vector<std::string> hosts;
    // An array replaces the default completely: an empty one allows no host at all.
    if (listed.isArray()) {
        for (const Value& entry : listed.asArray())
            if (entry.isString()) hosts.push_back(lowered(entry.asString()));
    } else {
        // The setting must be a full link here. A bare name yields an empty entry, which matches
        // nothing because empty hosts were turned away above.
        hosts.push_back(hostOf(settings.getString("store.webHost")));
    }
    // Whole names are compared, so a subdomain needs its own entry.
    return std::find(hosts.begin(), hosts.end(), host) != hosts.end();
}

bool LinkOpener::openAllowedURL(const std::string& url) {
    if (!isAllowed(url)) {
        QM_LOG_WARN("A link to a host that is not allowed (links.allowedHosts) is not opened: \"%s\"",
                    excerpt(url, 120).c_str());
        return false;
    }
    return openURL(url);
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
