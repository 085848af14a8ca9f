#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/Device.h"
#include "platform/Geometry.h"

namespace qm {

// One of the phones and tablets the game was made for: its hardware model
// identifier, idiom and screen (landscape points and scale). Chosen with --device;
// the texture sizes and the screen layout follow it.
struct DeviceProfile {
    std::string name;            // "iphone5"
    std::string model;           // hardware model identifier, "iPhone5,2"
    std::string localizedModel;  // "iPhone"
    Idiom idiom = Idiom::Phone;
    Size screenSizeInPoints;     // landscape
    float screenScale = 1;

    // The window a profile opens by default: its screen in pixels.
    Size pixelSize() const { return {screenSizeInPoints.width * screenScale, screenSizeInPoints.height * screenScale}; }

    static const std::vector<DeviceProfile>& all();
    static std::optional<DeviceProfile> named(const std::string& name);
    // The four-inch retina phone, or the retina tablet for the tablet idiom.
    static const DeviceProfile& defaultProfile(Idiom idiom = Idiom::Phone);
    static std::string names();  // "iphone4|iphone5|..." for messages
};

}  // namespace qm
