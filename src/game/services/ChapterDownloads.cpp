/*
 * Finds which of chapter 13's pictures are missing and requests them from the configured host.
 * tryToDownloadResourcesForChapter13 walks the fixed list, skips what isPresent finds and starts a
 * request for the rest at the address urlForFile builds. The names of requests under way sit in
 * one static set without a lock, shared by the check, the arrival callback, pendingDownloads and
 * reset. checkArrival takes a name out when its request ends, so a retry happens only when the
 * check is called again.
 */
#include "game/services/ChapterDownloads.h"

#include <filesystem>
#include <set>

#include "core/Log.h"
#include "core/Settings.h"
#include "game/support/Utils.h"
#include "libs/download/BRMDownloadManager.h"
#include "libs/download/BRMDownloadUtils.h"

namespace qm {
namespace {

constexpr const char* kSizes[] = {"_512.png", "_1024.png", "_2048.png", "_512.jpg", "_1024.jpg", "_2048.jpg"};

// A name stays in this set from just before its request starts until checkArrival runs, which
// keeps repeated checks from requesting the same file twice.
std::set<std::string>& onTheirWay() {
    static std::set<std::string> names;
    return names;
}

// The stem of a file name with a size suffix ("TV_poste_night_512.png" -> "TV_poste_night").
std::string stemOf(const std::string& fileName) {
    for (const char* size : kSizes) {
        const std::string suffix = size;
        // The length test must come first: for a name shorter than the suffix the subtraction
        // would wrap round. A name that is only a suffix, or has none, comes back whole.
        if (fileName.size() > suffix.size() && fileName.compare(fileName.size() - suffix.size(), suffix.size(), suffix) == 0)
            return fileName.substr(0, fileName.size() - suffix.size());
    }
    return fileName;
}

// One shipped size stands in for the others: TV_bg_night_1024.jpg counts as shipped when the build
// holds just TV_bg_night_512.jpg.
bool isShipped(const std::string& fileName) {
    const std::string stem = stemOf(fileName);
    for (const char* size : kSizes)
        if (Utils::imagePathForName(stem + size)) return true;
    return false;
}

bool usableBaseUrl(const std::string& base) {
    const bool http = base.rfind("http://", 0) == 0, https = base.rfind("https://", 0) == 0;
    if (!http && !https) return false;
    const std::string rest = base.substr(http ? 7 : 8);
    if (rest.empty() || rest[0] == '/') return false;
    for (char c : base)
        if (c <= ' ' || c == '"' || c == '<' || c == '>' || c == '\\' || c == 0x7f) return false;
    return true;
}

// What came in is kept only when it is a picture; otherwise it goes, to be asked for again.
void checkArrival(const std::string& fileName, const std::optional<HTTPError>& error) {
    // Done before the outcome is looked at, so a failed or damaged download can be requested
    // again.
    onTheirWay().erase(fileName);
    if (error) {
        Log::once("chapter13.download:" + fileName, LogLevel::Warning,
                  "Chapter 13: %s did not arrive (%s); asked for again at the next look", fileName.c_str(),
                  error->domain.c_str());
        return;
    }
    if (BRMDownloadManager::recoverImageWithName(fileName)) return;
    // With an error code the removal does not throw, and a file that is already gone is no error.
    std::error_code ec;
    std::filesystem::remove(BRMDownloadUtils::getFilePathForFileName(fileName), ec);
    Log::once("chapter13.download:" + fileName, LogLevel::Warning,
              "Chapter 13: %s is no picture (cut short or damaged); removed and asked for again at the next look",
              fileName.c_str());
}

}  // namespace

const std::vector<std::string>& ChapterDownloads::chapter13Files() {
    static const std::vector<std::string> files = [] {
        std::vector<std::string> names = {"TV_bg_green_512.jpg", "TV_bg_green_1024.jpg", "TV_bg_night_512.jpg",
                                          "TV_bg_night_1024.jpg"};
        // 14 stems in two sizes give 28 names, which with the 4 backgrounds above make 32.
        for (const char* stem : {"TV_windowsOnly_green", "TV_antenaCrash_green", "TV_antenaCrash_night", "TV_antenaOK_green",
                                 "TV_antenaOK_night", "TV_poste_green", "TV_poste_night", "TV_TVon_green",
                                 "TV_TVon_night", "TV_windows_green", "TV_windows_night", "TV_TVnoise_01",
                                 "TV_TVnoise_02", "TV_TVnoise_03"}) {
            names.push_back(std::string(stem) + "_512.png");
            names.push_back(std::string(stem) + "_1024.png");
        }
        return names;
    }();
    return files;
}

bool ChapterDownloads::isPresent(const std::string& fileName) {
    return isShipped(fileName) || BRMDownloadUtils::checksIfFileInProject(fileName);
}

std::string ChapterDownloads::urlForFile(const std::string& fileName) {
    std::string base = Settings::shared().getString("resources.baseUrl");
    if (base.empty()) {
        Log::once("chapter13.nobase", LogLevel::Info,
                  "Chapter 13: no resource host is set (resources.baseUrl); missing pictures are not requested");
        return {};
    }
    if (!usableBaseUrl(base)) {
        Log::once("chapter13.badbase", LogLevel::Error,
                  "Chapter 13: the resource host %s is no web address; nothing is requested", excerpt(base).c_str());
        return {};
    }
    while (!base.empty() && base.back() == '/') base.pop_back();
    // Trailing slashes are gone by now, so the setting works with or without one. The stripping
    // cannot eat into the scheme, because usableBaseUrl demands a host after it.
    return base + "/sniper/resources/" + fileName;
}

bool ChapterDownloads::tryToDownloadResourcesForChapter13() {
    bool allHere = true;
    for (const std::string& fileName : chapter13Files()) {
        if (isPresent(fileName)) continue;
        allHere = false;
        if (onTheirWay().count(fileName)) continue;
        const std::string url = urlForFile(fileName);
        // Nothing is marked as under way here, so a base URL set later takes effect at the next
        // call.
        if (url.empty()) continue;
        // Marked before the request starts: if the callback ran at once, a later insert would
        // leave the name in the set for good.
        onTheirWay().insert(fileName);
        BRMDownloadManager::downloadWithUrlFileNameWithBlock(
            url, fileName, [fileName](std::optional<HTTPError> error) { checkArrival(fileName, error); });
    }
    return allHere;
}

size_t ChapterDownloads::pendingDownloads() { return onTheirWay().size(); }

// Forgets the names but stops no request; a late callback then erases a name that is not there,
// which does nothing.
void ChapterDownloads::reset() { onTheirWay().clear(); }

}  // namespace qm
