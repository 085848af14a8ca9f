#pragma once
#include <string>
#include <vector>

namespace qm {

// The pictures chapter 13 may fetch from the resource host instead of shipping
// them: 32 files, each looked for among the pictures the build ships (any size
// of the same stem) and among the downloads. The missing ones are requested at
// the setting "resources.baseUrl" + "/sniper/resources/" + name; a download
// that failed, was cut short or is no picture is thrown away and asked for
// again at the next check. Main thread only.
class ChapterDownloads {
public:
    // The 32 files, in the order they are looked for and requested.
    static const std::vector<std::string>& chapter13Files();
    // Whether a file is here: shipped, or downloaded whole.
    static bool isPresent(const std::string& fileName);
    // YES when all 32 are here; otherwise the missing ones not already on their way are requested.
    static bool tryToDownloadResourcesForChapter13();
    // The address of one file; empty (said once in the log) without a usable base URL.
    static std::string urlForFile(const std::string& fileName);
    // How many downloads are on their way.
    static size_t pendingDownloads();
    static void reset();  // tests
};

}  // namespace qm
