/*
 * Answers questions about the device and finds, checks and loads image files, keeping what it has
 * learned in one shared UtilsState. Device questions go through device() to the platform on each
 * call, apart from deviceType, which remembers its first answer; with no device the raw readings
 * are zero, empty or no value. Image questions turn a file name into a path through
 * imagePathForName, which searches imageFolders in order and remembers what it finds, and they
 * turn to BRMDownloadManager when no usable resource comes of it. Changing the folders drops the
 * remembered paths, since those may lie in the old ones.
 */
#include "game/support/Utils.h"

#include <algorithm>
#include <map>

#include "core/Log.h"
#include "core/Paths.h"
#include "libs/download/BRMDownloadManager.h"
#include "platform/Device.h"
#include "platform/ImageCodec.h"
#include "platform/Platform.h"
#include "ui/ImageAsset.h"
#include "ui/View.h"

namespace qm {
namespace {

struct UtilsState {
    std::optional<std::string> deviceType;
    // Holds hits only: a name that was not found is searched for again on the next request, so a
    // file that appears later is picked up.
    std::map<std::string, std::filesystem::path> imagePaths;  // file name -> found resource
    // Once set, this replaces both default folders, even when the list is empty.
    std::optional<std::vector<std::filesystem::path>> folders;
};

UtilsState& state() {
    static UtilsState s;
    return s;
}

// The platform keeps ownership, and the pointer may be null, so each caller tests it before use.
Device* device() { return Platform::shared().device.get(); }

// Starting rfind at position 0 limits the match to the very beginning, without scanning the rest
// of the text.
bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// Marketing names of the model identifiers, phones, music players, tablets, simulator.
constexpr std::pair<const char*, const char*> kPlatformNames[] = {
    {"iPhone1,1", "iPhone 2G"},        {"iPhone1,2", "iPhone 3G"},
    {"iPhone2,1", "iPhone 3GS"},       {"iPhone3,1", "iPhone 4"},
    {"iPhone3,2", "iPhone 4"},         {"iPhone3,3", "iPhone 4 (CDMA)"},
    {"iPhone4,1", "iPhone 4S"},        {"iPhone5,1", "iPhone 5"},
    {"iPhone5,2", "iPhone 5 (GSM+CDMA)"},
    {"iPod1,1", "iPod Touch (1 Gen)"}, {"iPod2,1", "iPod Touch (2 Gen)"},
    {"iPod3,1", "iPod Touch (3 Gen)"}, {"iPod4,1", "iPod Touch (4 Gen)"},
    {"iPod5,1", "iPod Touch (5 Gen)"},
    {"iPad1,1", "iPad"},               {"iPad1,2", "iPad 3G"},
    {"iPad2,1", "iPad 2 (WiFi)"},      {"iPad2,2", "iPad 2"},
    {"iPad2,3", "iPad 2 (CDMA)"},      {"iPad2,4", "iPad 2"},
    {"iPad2,5", "iPad Mini (WiFi)"},   {"iPad2,6", "iPad Mini"},
    {"iPad2,7", "iPad Mini (GSM+CDMA)"},
    {"iPad3,1", "iPad 3 (WiFi)"},      {"iPad3,2", "iPad 3 (GSM+CDMA)"},
    {"iPad3,3", "iPad 3"},             {"iPad3,4", "iPad 4 (WiFi)"},
    {"iPad3,5", "iPad 4"},             {"iPad3,6", "iPad 4 (GSM+CDMA)"},
    {"i386", "Simulator"},             {"x86_64", "Simulator"},
};

// Version texts compared as the phone's numeric search does: runs of digits by
// their value, other characters one by one; a text that ends first is smaller.
int compareNumerically(const std::string& a, const std::string& b) {
    // Both positions pass equal parts together. "6.10" against "6.9" passes "6" and ".", then
    // decides on 10 over 9, where a plain text comparison would put 6.9 higher.
    size_t i = 0, j = 0;
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            size_t i0 = i, j0 = j;
            while (i < a.size() && isDigit(a[i])) ++i;
            while (j < b.size() && isDigit(b[j])) ++j;
            std::string x = a.substr(i0, i - i0), y = b.substr(j0, j - j0);
            // Leading zeros go, so "07" equals "7". In a run of zeros alone nothing else is found,
            // and the min turns that npos into the full length: "0" and "00" both become empty and
            // compare equal.
            x.erase(0, std::min(x.find_first_not_of('0'), x.size()));
            y.erase(0, std::min(y.find_first_not_of('0'), y.size()));
            // Without leading zeros the longer run is the larger number, and runs of equal length
            // order as text. Nothing is converted to an integer, so a long run cannot overflow.
            if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
            if (int c = x.compare(y)) return c < 0 ? -1 : 1;
        } else {
            if (a[i] != b[j]) return a[i] < b[j] ? -1 : 1;
            ++i;
            ++j;
        }
    }
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return 0;
}

std::optional<std::filesystem::path> resourcePath(const std::string& stem, const char* extension) {
    std::string file = stem + "." + extension;
    std::error_code ec;
    // Folder order decides between files of the same name. The error code overload keeps
    // is_regular_file from throwing, so a folder that cannot be read counts as one without the
    // file.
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
    // Taking the larger side makes the answer independent of orientation: a 320 by 568 screen and
    // a 568 by 320 one both give 568.
    return std::max(s.width, s.height);
}

float Utils::getScreenHeight() {
    Device* d = device();
    if (!d) return 0;
    Size s = d->screenSizeInPoints();
    return std::min(s.width, s.height);
}

float Utils::getScreenRatio() {
    float height = getScreenHeight();
    // The test avoids a division by zero when there is no device. A 568 by 320 screen gives 1.775.
    return height > 0 ? getScreenWidth() / height : 0;
}

void Utils::resizeAndCenterView(View& view) {
    const float w = getScreenWidth(), h = getScreenHeight();
    view.setFrame({{0, 0}, {w, h}});
    view.setCenter({w / 2, h / 2});
}

float Utils::getScaleFactor() { return isIPad() ? 1.0f : 0.5f; }

bool Utils::isIPhone4or4s() {
    Device* d = device();
    return d && d->idiom() == Idiom::Phone && d->screenScale() == 2.0f;
}

bool Utils::isRetina() {
    std::optional<float> scale = screenScale();
    // Only a scale of exactly 2 counts; a scale of 3 answers false, and so does an unknown one.
    return scale && *scale == 2.0f;
}

bool Utils::isFourInchDisplay() {
    Device* d = device();
    // The phone's screen bounds are portrait: 568 points is the long side.
    return d && d->idiom() == Idiom::Phone && getScreenWidth() == 568.0f;
}

bool Utils::isIPad() { return startsWith(deviceString(), "iPad"); }
bool Utils::isIpad3() { return startsWith(deviceString(), "iPad3"); }
bool Utils::isIpad4() { return startsWith(deviceString(), "iPad4"); }

bool Utils::isIpadMini() {
    std::string model = deviceString();
    return model == "iPad2,5" || model == "iPad2,6" || model == "iPad2,7";
}

std::string Utils::platformString() {
    std::string model = deviceString();
    // The identifier must match a table entry in full, unlike the family tests above, which
    // compare beginnings.
    for (const auto& [identifier, name] : kPlatformNames)
        if (model == identifier) return name;
    return model;
}

bool Utils::isEmpty(const std::optional<std::string>& text) {
    // An empty text has no such character either, so it also gives npos. A line break is not in
    // the set and counts as text.
    return !text || text->find_first_not_of(" \t") == std::string::npos;
}

std::string Utils::appVersion() {
    Device* d = device();
    std::string version = d ? d->appVersion() : std::string();
    return isEmpty(version) ? "unknown" : version;
}

std::string Utils::getSystemVersion() {
    Device* d = device();
    return d ? d->systemVersion() : std::string();
}

// With no device the version is empty, which ends first in the comparison, so the answer is true.
bool Utils::isUsingSystemPreiOS7() { return compareNumerically(getSystemVersion(), "7.0") < 0; }

bool Utils::isSystemVersionAtLeast(const std::string& version) {
    return compareNumerically(getSystemVersion(), version) >= 0;
}

std::string Utils::convertIntToFormattedString(int n) {
    std::string s = std::to_string(n);
    if (n < 1000) return s;
    std::string grouped;
    // The leftmost group keeps the one to three digits left over.
    size_t head = s.size() % 3 == 0 ? 3 : s.size() % 3;
    for (size_t i = 0; i < s.size(); ++i) {
        // A comma goes before each full group of three after the head. For 1234567 the seven
        // digits leave a head of 1, so commas fall before positions 1 and 4: 1,234,567.
        if (i >= head && (i - head) % 3 == 0) grouped.push_back(',');
        grouped.push_back(s[i]);
    }
    return grouped;
}

std::optional<float> Utils::screenScale() {
    Device* d = device();
    if (!d) return std::nullopt;
    return d->screenScale();
}

std::string Utils::deviceType() {
    auto& s = state();
    // The first answer stays until reset, the "ios" fallback included.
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

std::optional<std::filesystem::path> Utils::imagePathForName(const std::string& fileName) {
    auto& s = state();
    auto cached = s.imagePaths.find(fileName);
    if (cached != s.imagePaths.end()) return cached->second;
    // The last four characters are taken for a dot and a three-letter extension, so a name needs
    // at least five to leave a stem.
    if (fileName.size() <= 4) return std::nullopt;
    std::string stem = fileName.substr(0, fileName.size() - 4);
    std::optional<std::filesystem::path> path = resourcePath(stem, "png");
    // The ".png" search has gone through all the folders by now, so "a.jpg" yields an a.png from
    // the last folder before an a.jpg from the first.
    if (!path && fileName.ends_with("jpg")) path = resourcePath(stem, "jpg");
    if (path) s.imagePaths[fileName] = *path;
    return path;
}

std::optional<Image> Utils::getImageFromName(const std::string& fileName) {
    ImageAsset::noteRequest(fileName);
    auto path = imagePathForName(fileName);
    // Without a path an empty result is handed over, which leads straight to the download.
    return imageOrDownloaded(fileName, path, path ? ImageCodec::decodeFile(*path) : ImageCodec::Result{});
}

std::optional<Image> Utils::imageOrDownloaded(const std::string& fileName,
                                              const std::optional<std::filesystem::path>& path,
                                              ImageCodec::Result decoded) {
    if (decoded.image) return std::move(decoded.image);
    // A resource that exists but gave no image is reported here, with the decoder's reason; the
    // message below is for names with no resource at all. The download is tried in both cases.
    if (path)
        Log::once("image:" + path->string(), LogLevel::Error, "image %s cannot be used: %s", fileName.c_str(),
                  decoded.error.c_str());
    std::optional<Image> downloaded = BRMDownloadManager::recoverImageWithName(fileName);
    if (!downloaded && !path)
        Log::once("image-missing:" + fileName, LogLevel::Error, "image \"%s\" is missing (neither a resource nor a download)",
                  fileName.c_str());
    return downloaded;
}

bool Utils::canMakeImageFromName(const std::string& fileName) {
    if (auto path = imagePathForName(fileName)) {
        std::string error;
        if (ImageCodec::probeFile(*path, &error)) return true;
        // The key is the one imageOrDownloaded uses, so a broken file shares one log entry between
        // the two methods.
        Log::once("image:" + path->string(), LogLevel::Error, "image %s cannot be used: %s", fileName.c_str(),
                  error.c_str());
    }
    return BRMDownloadManager::recoverImageWithName(fileName).has_value();
}

std::vector<std::filesystem::path> Utils::imageFolders() {
    auto& s = state();
    if (s.folders) return *s.folders;
    return {Paths::shared().generated() / "images", Paths::shared().resources() / "images"};
}

void Utils::setImageFolders(std::vector<std::filesystem::path> folders) {
    state().folders = std::move(folders);
    // Remembered paths are looked up before the folders, so without this the old files would still
    // be returned.
    state().imagePaths.clear();
}

void Utils::reset() { state() = UtilsState{}; }

}  // namespace qm
