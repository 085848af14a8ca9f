#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "core/Value.h"

namespace qm {

// Small documents the game keeps as JSON files in the data folder.
//
// Reads the document at `file`; nothing when there is no such file. A file that
// cannot be read, is not JSON, or that `check` rejects (it answers the reason, or
// an empty text when the document is fine) is moved aside with a logged error
// naming `owner`, and reads as nothing.
std::optional<Value> readJsonFile(const std::filesystem::path& file, const char* owner,
                                  const std::function<std::string(const Value&)>& check = nullptr);
// Writes the document atomically (creating its folder); a failure is logged.
bool writeJsonFile(const std::filesystem::path& file, const Value& document, const char* owner);

}  // namespace qm
