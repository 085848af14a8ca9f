#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/Graphics.h"
#include "platform/ImageCodec.h"

namespace qm {

class View;

// Facts about the device and the image files among the game's resources.
// Class operations; the device answers come from the platform's Device.
class Utils {
public:
    static float getScreenWidth();   // the larger side of the screen in points
    static float getScreenHeight();  // the smaller side
    static float getScreenRatio();   // width over height
    static float getScaleFactor();   // 1 on a tablet, else 0.5
    static bool isFourInchDisplay();  // a phone whose screen is 568 points long
    // The view takes the whole landscape screen: frame (0, 0, width, height), centred on it.
    static void resizeAndCenterView(View& view);
    static bool isIPhone4or4s();      // a phone whose screen scale is 2 (any retina phone)
    static bool isRetina();           // a screen scale of 2
    // By model identifier family ("iPad3,1" is an iPad3), not by marketing generation.
    static bool isIPad();
    static bool isIpad3();
    static bool isIpad4();
    static bool isIpadMini();
    // The screen's points-to-pixels scale; nothing when the device cannot say.
    static std::optional<float> screenScale();
    // The hardware model identifier, read once; "ios" when empty.
    static std::string deviceType();
    // The hardware model identifier, read anew.
    static std::string deviceString();
    // The marketing name of the model identifier ("iPad2,4" is "iPad 2"); an
    // identifier the table does not know comes back unchanged.
    static std::string platformString();

    // No text, or only spaces and tabs.
    static bool isEmpty(const std::optional<std::string>& text);
    // The application's version; "unknown" when it has none.
    static std::string appVersion();
    static std::string getSystemVersion();
    // The system version compares below 7.0, number by number (6.1.3 is, 10.0 is not).
    static bool isUsingSystemPreiOS7();
    // The system version compares, number by number, not below this one.
    static bool isSystemVersionAtLeast(const std::string& version);
    // Thousands grouped with commas from 1000 on (1,234,567); below that, negatives
    // included, the plain number.
    static std::string convertIntToFormattedString(int n);

    // The decoded image of a resource file name such as "hurt_1024.png": a ".png"
    // resource of that stem, or for a name ending in "jpg" a ".jpg" one; failing
    // that, the image downloaded under that file name. Nothing when there is
    // neither (a resource that cannot be decoded is logged).
    static std::optional<Image> getImageFromName(const std::string& fileName);
    // The same test without decoding: the resource's header says it decodes, or
    // failing that, an image is downloaded under that file name.
    static bool canMakeImageFromName(const std::string& fileName);
    // Where the resource of that file name is (as getImageFromName finds it); nothing without one.
    static std::optional<std::filesystem::path> imagePathForName(const std::string& fileName);
    // What getImageFromName makes of the resource decoded elsewhere: its image, or
    // (the failure logged once) the image downloaded under that name.
    static std::optional<Image> imageOrDownloaded(const std::string& fileName,
                                                  const std::optional<std::filesystem::path>& path,
                                                  ImageCodec::Result decoded);

    // The folders searched for image resources, in order (tests point them elsewhere).
    static std::vector<std::filesystem::path> imageFolders();
    static void setImageFolders(std::vector<std::filesystem::path> folders);
    static void reset();  // forgets the cached device type, found paths and folder override
};

}  // namespace qm
