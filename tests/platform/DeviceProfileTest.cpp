/*
 * Checks that device profiles are found by name with the right model, screen size and scale, and
 * that each idiom has its default.
 */
#include "platform/DeviceProfile.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

TEST(DeviceProfileTest, ProfilesNameTheDevicesTheGameWasMadeFor) {
    auto ipod = DeviceProfile::named("ipod5");
    ASSERT_TRUE(ipod);
    EXPECT_EQ(ipod->model, "iPod5,1");
    EXPECT_EQ(ipod->screenSizeInPoints, (Size{568, 320}));
    EXPECT_EQ(DeviceProfile::named("ipad2")->screenScale, 1);
    // An unknown name gives an empty result, not the default profile.
    EXPECT_FALSE(DeviceProfile::named("pixel7"));

    const DeviceProfile& phone = DeviceProfile::defaultProfile();
    EXPECT_EQ(phone.name, "iphone5");
    EXPECT_EQ(phone.pixelSize(), (Size{1136, 640}));
    EXPECT_EQ(DeviceProfile::defaultProfile(Idiom::Tablet).model, "iPad3,3");
    // The separator is searched for too, so a longer name starting with "iphone4" would not match.
    EXPECT_NE(DeviceProfile::names().find("iphone4|"), std::string::npos);
}

}  // namespace
}  // namespace qm
