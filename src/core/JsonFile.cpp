/*
 * Loads and saves whole JSON documents, giving the caller an empty optional or false on failure
 * while the reason for an unreadable file or a failed save goes to the log.
 */
#include "core/JsonFile.h"

#include "core/FileUtil.h"
#include "core/Json.h"
#include "core/Log.h"

namespace qm {

std::optional<Value> readJsonFile(const std::filesystem::path& file, const char* owner,
                                  const std::function<std::string(const Value&)>& check) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return std::nullopt;
    // Reading, parsing and `check` share this one text, so whichever step fails supplies the
    // reason that is logged.
    std::string error;
    std::optional<std::string> text = readFile(file, &error);
    std::optional<Value> document;
    if (text) document = parseJson(*text, &error);
    if (document && check) error = check(*document);
    if (document && error.empty()) return document;

    auto aside = moveAside(file);
    QM_LOG_ERROR("%s: %s is unreadable (%s); moved to %s", owner, file.c_str(), error.c_str(), aside.c_str());
    return std::nullopt;
}

bool writeJsonFile(const std::filesystem::path& file, const Value& document, const char* owner) {
    std::error_code ec;
    // The outcome is left in `ec`, since the write that follows decides success.
    std::filesystem::create_directories(file.parent_path(), ec);
    std::string error;
    if (atomicWriteFileUnlessSame(file, toJson(document, true), &error)) return true;
    QM_LOG_ERROR("%s: could not save %s: %s", owner, file.c_str(), error.c_str());
    return false;
}

}  // namespace qm
