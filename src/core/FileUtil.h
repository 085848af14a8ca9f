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

// Folders and files only the user may read (0700 and 0600), for the local caches
// that keep other players' messages and profiles. Missing parents are created; a
// missing file is created empty. False (with the reason) when it cannot be done.
bool makePrivateDirectory(const std::filesystem::path& dir, std::string* error = nullptr);
bool makePrivateFile(const std::filesystem::path& file, std::string* error = nullptr);

// Tests: make the next atomic writes fail just before the rename.
void setAtomicWriteFailureForTesting(bool fail);

}  // namespace qm
