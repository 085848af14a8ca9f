#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/Graphics.h"

namespace qm::test {

// One run of the real game executable, as a player or a script would start it.
struct GameRun {
    int exitCode = -1;
    std::string output;  // standard output and standard error together
};
GameRun runGame(const std::string& arguments);
// The same through another program built from the game's sources, with the
// shell's VAR='value' settings in front of it (may be empty).
GameRun runProgram(const std::string& executable, const std::string& environment, const std::string& arguments);
// The fields of the run's machine-readable "result ..." line (empty without one).
std::map<std::string, std::string> resultLine(const std::string& output);

// The lines of a run's output that are not the game's own: neither a log line
// ("12:34:56.789 [info] ...") nor the result line. Libraries stay quiet.
std::vector<std::string> foreignLines(const std::string& output);

// Runs the game with "--screenshot FILE" added and decodes the picture it wrote;
// nothing when the machine has no GL ES context to draw it with.
std::optional<Image> runGameForScreenshot(const std::string& arguments, const std::filesystem::path& file);
std::optional<Image> runProgramForScreenshot(const std::string& executable, const std::string& environment,
                                             const std::string& arguments, const std::filesystem::path& file);
// The RGBA of one pixel (rows from the top).
inline const uint8_t* pixelOf(const Image& image, int x, int y) {
    return &image.rgba[(size_t(y) * size_t(image.width) + size_t(x)) * 4];
}

}  // namespace qm::test
