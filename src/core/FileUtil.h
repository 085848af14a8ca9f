#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace qm {

// Writes a temporary file beside the target, fsyncs it, then renames it over the
// target: a crash or error leaves the previous file whole. Every save uses this.
bool atomicWriteFile(const std::filesystem::path& path, std::string_view bytes, std::string* error = nullptr);
std::optional<std::string> readFile(const std::filesystem::path& path, std::string* error = nullptr);
// Moves a damaged file aside as NAME.corrupt-TIMESTAMP and returns the new path.
std::filesystem::path moveAside(const std::filesystem::path& path);

// Tests: make the next atomic writes fail just before the rename.
void setAtomicWriteFailureForTesting(bool fail);

}  // namespace qm
