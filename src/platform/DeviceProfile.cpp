/*
 * Serves device profiles from one constant table, which the name lookup, the default choice and
 * the name list all read through all(). The table is built on first use and lasts until exit, so
 * returned references stay valid.
 */
#include "platform/DeviceProfile.h"

namespace qm {

const std::vector<DeviceProfile>& DeviceProfile::all() {
    // Sizes are in points: iphone5 at 568x320 and scale 2 has 1136x640 pixels.
    static const std::vector<DeviceProfile> profiles = {
        {"iphone3gs", "iPhone2,1", "iPhone", Idiom::Phone, {480, 320}, 1},
        {"iphone4", "iPhone3,1", "iPhone", Idiom::Phone, {480, 320}, 2},
        {"iphone5", "iPhone5,2", "iPhone", Idiom::Phone, {568, 320}, 2},
        {"ipod5", "iPod5,1", "iPod touch", Idiom::Phone, {568, 320}, 2},
        {"ipad2", "iPad2,1", "iPad", Idiom::Tablet, {1024, 768}, 1},
        {"ipad3", "iPad3,3", "iPad", Idiom::Tablet, {1024, 768}, 2},
    };
    return profiles;
}

std::optional<DeviceProfile> DeviceProfile::named(const std::string& name) {
    for (const auto& p : all())
        if (p.name == name) return p;
    return std::nullopt;
}

const DeviceProfile& DeviceProfile::defaultProfile(Idiom idiom) {
    const auto& profiles = all();
    // These names must match table entries, or the first profile is returned instead.
    const char* wanted = idiom == Idiom::Tablet ? "ipad3" : "iphone5";
    for (const auto& p : profiles)
        if (p.name == wanted) return p;
    return profiles.front();
}

std::string DeviceProfile::names() {
    std::string out;
    for (const auto& p : all()) {
        if (!out.empty()) out += '|';
        out += p.name;
    }
    return out;
}

}  // namespace qm
