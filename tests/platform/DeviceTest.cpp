/*
 * Checks how the country is derived from a locale, set directly or taken from the environment.
 */
#include "platform/Device.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "platform/headless/FixedDevice.h"

namespace qm {
namespace {

TEST(DeviceTest, TheCountryIsTheLocalesRegion) {
    struct Case {
        const char* locale;
        std::optional<std::string> country;
    } cases[] = {{"pt_BR", "BR"}, {"en-US", "US"}, {"en", std::nullopt}, {"C", std::nullopt}, {"", std::nullopt},
                 {"zh_Hant", std::nullopt}};
    FixedDevice device;
    for (const Case& c : cases) {
        // A four-letter script such as "Hant" is no region, so "zh_Hant" has no country.
        device.setLocaleIdentifier(std::string(c.locale));
        EXPECT_EQ(device.countryCode(), c.country) << c.locale;
    }
}

TEST(DeviceTest, TheEnvironmentGivesTheLocaleByDefault) {
    std::optional<std::string> saved;
    if (const char* value = std::getenv("LC_ALL")) saved = value;
    setenv("LC_ALL", "de_DE.UTF-8@euro", 1);
    FixedDevice device;
    EXPECT_EQ(device.localeIdentifier(), "de_DE");
    EXPECT_EQ(device.countryCode(), "DE");
    // The device already exists, so its answer must follow the variable as it is now.
    setenv("LC_ALL", "C.UTF-8", 1);
    EXPECT_EQ(device.countryCode(), std::nullopt);
    // The environment belongs to the whole process, so later tests must find it as it was.
    if (saved) setenv("LC_ALL", saved->c_str(), 1);
    else unsetenv("LC_ALL");
}

}  // namespace
}  // namespace qm
