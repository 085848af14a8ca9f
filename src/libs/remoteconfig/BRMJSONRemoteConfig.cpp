/*
 * Picks the sections of a configuration document that fit the running version and feeds them one
 * after another to the base class's mapping. Section names are checked first, then padded with
 * ".0" to a common number of parts, so that they can be compared part by part. The order of
 * application carries the meaning: a key path present in a later section overwrites what an
 * earlier one set, and one that is absent there keeps its value. The helpers work on their
 * arguments alone and keep no state between calls.
 */
#include "libs/remoteconfig/BRMJSONRemoteConfig.h"

#include <algorithm>
#include <cctype>

#include "core/Log.h"
#include "platform/Device.h"
#include "platform/Platform.h"

namespace qm {
namespace {

bool hasSign(const std::string& name) { return !name.empty() && (name.back() == '+' || name.back() == '-'); }

std::string withoutSign(const std::string& name) { return hasSign(name) ? name.substr(0, name.size() - 1) : name; }

int partCount(const std::string& name) {
    std::string bare = withoutSign(name);
    return int(std::count(bare.begin(), bare.end(), '.')) + 1;
}

// Dotted decimal numbers with an optional trailing sign: 1, 1.2, 1.2.3+, 2-.
bool isVersionName(const std::string& name) {
    std::string bare = withoutSign(name);
    if (bare.empty() || bare.front() == '.' || bare.back() == '.') return false;
    for (size_t i = 0; i < bare.size(); ++i) {
        char c = bare[i];
        if (c == '.') {
            // Reading i + 1 stays in range because a name ending in a dot was already refused
            // above.
            if (bare[i + 1] == '.') return false;
        } else if (!std::isdigit(static_cast<unsigned char>(c))) {
            return false;
        }
    }
    return true;
}

// The name with ".0" parts added up to n parts, its sign kept at the end.
std::string normalised(const std::string& name, int n) {
    std::string sign = hasSign(name) ? name.substr(name.size() - 1) : "";
    // With n = 3, "1.2+" has two parts and becomes "1.2.0+"; a name that already has n parts comes
    // back unchanged.
    return BRMJSONRemoteConfig::completeWithZerosNTimes(withoutSign(name), n - partCount(name)) + sign;
}

// Negative when a is lower than b, positive when higher, 0 when every part is equal.
int compareParts(const std::vector<int64_t>& a, const std::vector<int64_t>& b) {
    // Just the common length is compared, so callers pad both names to the same number of parts
    // first; unpadded, 1 would equal both 1.1 and 1.2.
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    return 0;
}

}  // namespace

std::string BRMJSONRemoteConfig::getVersion() const {
    if (auto device = Platform::shared().device) return device->appVersion();
    return QM_VERSION;
}

std::string BRMJSONRemoteConfig::completeWithZerosNTimes(const std::string& version, int n) {
    std::string out = version;
    for (int i = 0; i < n; ++i) out += ".0";
    return out;
}

std::vector<int64_t> BRMJSONRemoteConfig::versionParts(const std::string& version) {
    std::string bare = withoutSign(version);
    std::vector<int64_t> parts;
    size_t start = 0;
    while (true) {
        size_t dot = bare.find('.', start);
        std::string part = bare.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        int64_t number = 0;
        for (char c : part) {
            if (!std::isdigit(static_cast<unsigned char>(c))) break;
            // Capped at INT32_MAX after each digit, so a very long run of digits cannot overflow
            // the 64-bit product.
            number = std::min<int64_t>(number * 10 + (c - '0'), INT32_MAX);
        }
        parts.push_back(number);
        if (dot == std::string::npos) return parts;
        start = dot + 1;
    }
}

bool BRMJSONRemoteConfig::sectionAppliesToVersion(const std::string& section, const std::string& version) {
    int n = std::max(partCount(section), partCount(version));
    int order = compareParts(versionParts(normalised(section, n)), versionParts(normalised(version, n)));
    // Section "1.2+" against version 1.2.5 compares 1.2.0 with 1.2.5: the section is lower, so it
    // applies only because of its "+". A plain "1.2" fits 1.2 and 1.2.0 but not 1.2.5.
    if (order < 0) return section.back() == '+';
    if (order > 0) return section.back() == '-';
    return true;
}

std::vector<std::string> BRMJSONRemoteConfig::sectionsToApply(const std::vector<std::string>& sections,
                                                              const std::string& version) {
    int n = partCount(version);
    for (const auto& name : sections) n = std::max(n, partCount(name));
    struct Entry {
        std::string name;
        std::vector<int64_t> parts;
    };
    std::vector<Entry> entries;
    for (const auto& name : sections) entries.push_back({name, versionParts(normalised(name, n))});
    // Names with equal parts, such as "1.2" and "1.2.0+", keep the order they came in.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return compareParts(a.parts, b.parts) < 0; });
    std::vector<std::string> applied;
    for (const auto& entry : entries)
        if (sectionAppliesToVersion(entry.name, version)) applied.push_back(entry.name);
    return applied;
}

void BRMJSONRemoteConfig::applyMapping(const Value& document) {
    if (const Value* defaults = valueForKeyPath(document, kDefaultsSection))
        PVJSONRemoteConfig::applyMapping(*defaults);
    std::vector<std::string> sections;
    if (document.isDictionary()) {
        for (const auto& [name, section] : document.asDictionary()) {
            if (name == kDefaultsSection) continue;
            if (!isVersionName(name)) {
                QM_LOG_ERROR("RemoteConfig: section \"%s\" is no version and is skipped", name.c_str());
                continue;
            }
            sections.push_back(name);
        }
    }
    // Each section is looked up by its whole name and not through valueForKeyPath, which would
    // split "1.2" at its dot.
    for (const auto& name : sectionsToApply(sections, getVersion()))
        PVJSONRemoteConfig::applyMapping(document[name]);
}

}  // namespace qm
