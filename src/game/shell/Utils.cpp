/*
 * Answers questions about the device and finds and decodes image resources. Device answers go
 * through the platform's Device, which may be absent, so each has a fallback. The device type,
 * found image paths and folder override live in one shared state that reset() empties; decoded
 * images are not kept there.
 */
#include "game/shell/Utils.h"

#include <algorithm>
#include <map>

#include "core/Log.h"
#include "core/Paths.h"
#include "platform/Device.h"
#include "platform/ImageCodec.h"
#include "platform/Platform.h"

namespace qm {
namespace {

struct UtilsState {
    std::optional<std::string> deviceType;
    std::map<std::string, std::filesystem::path> imagePaths;  // file name -> found resource
    std::optional<std::vector<std::filesystem::path>> folders;
};

UtilsState& state() {
    static UtilsState s;
    return s;
}

Device* device() { return Platform::shared().device.get(); }

// Searching backwards from position 0 can match only at the start, so the rest of the text is not
// scanned.
bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

std::optional<std::filesystem::path> resourcePath(const std::string& stem, const char* extension) {
    std::string file = stem + "." + extension;
    std::error_code ec;
    // An earlier folder wins over a later one. The error code keeps a missing or unreadable folder
    // from throwing; the search just goes on.
    for (const auto& folder : Utils::imageFolders()) {
        auto candidate = folder / file;
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
    }
    return std::nullopt;
}

}  // namespace

float Utils::getScreenWidth() {
    Device* d = device();
    if (!d) return 0;
    Size s = d->screenSizeInPoints();
    return std::max(s.width, s.height);
}

float Utils::getScreenHeight() {
    Device* d = device();
    if (!d) return 0;
    Size s = d->screenSizeInPoints();
    return std::min(s.width, s.height);
}

bool Utils::isFourInchDisplay() {
    Device* d = device();
    // The phone's screen bounds are portrait: 568 points is the long side.
    return d && d->idiom() == Idiom::Phone && getScreenWidth() == 568.0f;
}

// These three compare the start of the model identifier: "iPad3,4" passes isIPad() and isIpad3()
// but not isIpad4(). Without a device the string is empty and all are false.
bool Utils::isIPad() { return startsWith(deviceString(), "iPad"); }
bool Utils::isIpad3() { return startsWith(deviceString(), "iPad3"); }
bool Utils::isIpad4() { return startsWith(deviceString(), "iPad4"); }

std::optional<float> Utils::screenScale() {
    Device* d = device();
    if (!d) return std::nullopt;
    return d->screenScale();
}

std::string Utils::deviceType() {
    auto& s = state();
    // The fallback is cached too: a first call made before there is a device fixes "ios" until
    // reset().
    if (!s.deviceType) {
        std::string model = deviceString();
        s.deviceType = model.empty() ? "ios" : model;
    }
    return *s.deviceType;
}

std::string Utils::deviceString() {
    Device* d = device();
    return d ? d->model() : std::string();
}

std::optional<Image> Utils::getImageFromName(const std::string& fileName) {
    auto& s = state();
    std::optional<std::filesystem::path> path;
    auto cached = s.imagePaths.find(fileName);
    if (cached != s.imagePaths.end()) {
        path = cached->second;
    } else if (fileName.size() > 4) {
        // Drops the last four characters, a dot and a three-letter extension. For "hurt_1024.jpg"
        // every folder is tried for hurt_1024.png first, and only then for hurt_1024.jpg.
        std::string stem = fileName.substr(0, fileName.size() - 4);
        path = resourcePath(stem, "png");
        if (!path && fileName.ends_with("jpg")) path = resourcePath(stem, "jpg");
        // Only finds are remembered, so a missing file is looked for again at the next call.
        if (path) s.imagePaths[fileName] = *path;
    }
    if (!path) return std::nullopt;
    ImageCodec::Result decoded = ImageCodec::decodeFile(*path);
    if (!decoded.image)
        Log::once("image:" + path->string(), LogLevel::Error, "image %s cannot be used: %s", fileName.c_str(),
                  decoded.error.c_str());
    return decoded.image;
}

std::vector<std::filesystem::path> Utils::imageFolders() {
    auto& s = state();
    if (s.folders) return *s.folders;
    return {Paths::shared().generated() / "images", Paths::shared().resources() / "images"};
}

void Utils::setImageFolders(std::vector<std::filesystem::path> folders) {
    state().folders = std::move(folders);
    // Remembered paths may point into the old folders and would otherwise still be served. An
    // empty list means no folder is searched; reset() brings the defaults back.
    state().imagePaths.clear();
}

void Utils::reset() { state() = UtilsState{}; }

}  // namespace qm
