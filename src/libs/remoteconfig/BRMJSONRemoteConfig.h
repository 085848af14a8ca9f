#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "libs/remoteconfig/PVJSONRemoteConfig.h"

namespace qm {

// A JSON configuration with a "defaults" section and sections named after
// application versions ("1.2", "1.2+" this one and newer, "1.2-" this one and
// older): the defaults are applied, then every section that matches the running
// version from the lowest to the highest, so the highest matching one wins.
class BRMJSONRemoteConfig : public PVJSONRemoteConfig {
public:
    static constexpr const char* kDefaultsSection = "defaults";

    BRMJSONRemoteConfig() = default;

    void download() { downloadRemoteFile(); }
    // The application's short version string.
    virtual std::string getVersion() const;
    // The text with ".0" appended n times.
    static std::string completeWithZerosNTimes(const std::string& version, int n);
    void applyMapping(const Value& document) override;

    // A version's dotted parts as integers (a trailing "+" or "-" ignored; a part
    // that is no number reads as its leading digits, 0 without any).
    static std::vector<int64_t> versionParts(const std::string& version);
    // Whether a section of that name applies to the version.
    static bool sectionAppliesToVersion(const std::string& section, const std::string& version);
    // The names of the sections that apply to the version, in the order they are applied.
    static std::vector<std::string> sectionsToApply(const std::vector<std::string>& sections,
                                                    const std::string& version);
};

}  // namespace qm
