#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/SerialQueue.h"
#include "core/Value.h"
#include "libs/http/HTTPError.h"
#include "platform/Graphics.h"

namespace qm {

// Keeps downloaded bodies in the documents folder, each file a keyed archive
// whose root is the body as one data object. Writes run one at a time on a
// queue of their own and replace the file atomically; completions come back on
// the main loop.
class BRMDownloadFileSaver {
public:
    using Completion = std::function<void(std::optional<HTTPError> error)>;

    static BRMDownloadFileSaver& getInstance();
    static void resetShared();  // tests: finishes the queued writes first

    static void saveFileWithNameWithBlock(const Value& object, const std::string& fileName, Completion block);
    // What the class operation forwards to.
    void instanceSaveFileWithNameWithBlock(const Value& object, const std::string& fileName, Completion block);
    void saveFileToFilePathWithBlock(const Value& object, const std::filesystem::path& path, Completion block);

    // The stored archive's root, or nothing when no readable file has the name
    // (a damaged one is logged and moved aside).
    static std::optional<Value> recoverObjectWithName(const std::string& fileName);
    static std::optional<Image> recoverImageWithName(const std::string& fileName);

    // Tests: blocks until every queued write has run.
    void waitUntilWritten();

    BRMDownloadFileSaver();

private:
    SerialQueue saveFileQueue_;
};

}  // namespace qm
