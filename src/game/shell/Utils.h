#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/Graphics.h"

namespace qm {

// Facts about the device and the image files among the game's resources.
// Class operations; the device answers come from the platform's Device.
class Utils {
public:
    static float getScreenWidth();   // the larger side of the screen in points
    static float getScreenHeight();  // the smaller side
    static bool isFourInchDisplay();  // a phone whose screen is 568 points long
    static bool isIPad();
    static bool isIpad3();
    static bool isIpad4();
    // The screen's points-to-pixels scale; nothing when the device cannot say.
    static std::optional<float> screenScale();
    // The hardware model identifier, read once; "ios" when empty.
    static std::string deviceType();
    // The hardware model identifier, read anew.
    static std::string deviceString();

    // The decoded image of a resource file name such as "hurt_1024.png": a ".png"
    // resource of that stem, or for a name ending in "jpg" a ".jpg" one. Nothing
    // when no such resource exists or it cannot be decoded (logged).
    static std::optional<Image> getImageFromName(const std::string& fileName);

    // The folders searched for image resources, in order (tests point them elsewhere).
    static std::vector<std::filesystem::path> imageFolders();
    static void setImageFolders(std::vector<std::filesystem::path> folders);
    static void reset();  // forgets the cached device type, found paths and folder override
};

}  // namespace qm
