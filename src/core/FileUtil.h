#pragma once
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace qm {

// Reads stop here: no file of the game's own is anywhere near this size.
constexpr size_t kReadLimit = size_t(64) << 20;
// Files handed to the game from outside (settings, input scripts, documents).
constexpr size_t kOutsideFileLimit = size_t(4) << 20;

// Writes a temporary file beside the target, fsyncs it, then renames it over the
// target: a crash or error leaves the previous file whole. Every save uses this.
// A target that exists and is no regular file (a folder, a device, a FIFO) is
// refused rather than replaced. A symbolic link is written through: the file it
// leads to is replaced (its temporary beside it) and the link stays; no folder is
// ever made for a link's target (a link into a missing folder is refused).
bool atomicWriteFile(const std::filesystem::path& path, std::string_view bytes, std::string* error = nullptr);
// The same, except that a regular file already holding exactly these bytes is left
// as it is (no write, no fsync): for stores saved again and again with nothing changed.
bool atomicWriteFileUnlessSame(const std::filesystem::path& path, std::string_view bytes,
                               std::string* error = nullptr);
// Whether a write may put a file at `path`: nothing is there yet, or a regular
// file is, itself or at the end of its symbolic links (no folder, device or
// FIFO); why not otherwise.
bool isReplaceableTarget(const std::filesystem::path& path, std::string* error = nullptr);
// Only a regular file is read (a FIFO or a device never blocks or runs on), and
// nothing larger than `limit` bytes.
std::optional<std::string> readFile(const std::filesystem::path& path, std::string* error = nullptr,
                                    size_t limit = kReadLimit);
// Moves a damaged file aside as NAME.corrupt-TIMESTAMP and returns the new path.
std::filesystem::path moveAside(const std::filesystem::path& path);

// Whether a name is one of the temporary files atomicWriteFile makes (NAME.tmp-PID-N).
bool isTemporaryFileName(const std::string& name);
// Removes, in `folder` and the folders below it, the temporary files of writes
// that were cut short: those named as atomicWriteFile names them and last
// written before `olderThan` (by default, before this process started) by a
// process that no longer runs. Answers how many went.
size_t removeStaleTemporaries(const std::filesystem::path& folder);
size_t removeStaleTemporaries(const std::filesystem::path& folder, std::filesystem::file_time_type olderThan);
// Creates the folder when missing; false (and why) when it is no folder or
// cannot be written.
bool prepareWritableFolder(const std::filesystem::path& folder, std::string* error = nullptr);
// Folders and files only the user may read (0700 and 0600), for the local caches
// that keep other players' messages and profiles. Missing parents are created; a
// missing file is created empty. False (with the reason) when it cannot be done.
bool makePrivateDirectory(const std::filesystem::path& dir, std::string* error = nullptr);
bool makePrivateFile(const std::filesystem::path& file, std::string* error = nullptr);

// Told of every atomic write that fails (the target and why), from the thread that
// made it; null: nobody. The game uses it to say that progress was not saved.
void setWriteFailureHandler(std::function<void(const std::filesystem::path&, const std::string&)> handler);

// Tests: make the next atomic writes fail just before the rename.
void setAtomicWriteFailureForTesting(bool fail);

}  // namespace qm
