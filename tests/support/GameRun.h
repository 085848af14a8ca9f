#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <source_location>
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
// nothing when the machine has no GL ES context to draw it with (told as a missing service:
// a failure under scripts/test, else a skip; see RequiredServices.h).
std::optional<Image> runGameForScreenshot(const std::string& arguments, const std::filesystem::path& file,
                                          std::source_location where = std::source_location::current());
std::optional<Image> runProgramForScreenshot(const std::string& executable, const std::string& environment,
                                             const std::string& arguments, const std::filesystem::path& file,
                                             std::source_location where = std::source_location::current());
// The folder named by QM_KEEP_SHOTS, where runs keep their screenshots for a person to look at;
// nothing when it is not set.
std::optional<std::filesystem::path> keptShotsFolder();
// Copies a screenshot there (under its own file name) when QM_KEEP_SHOTS is set.
void keepShot(const std::filesystem::path& shot);

// A run made twice from the same start: drawn once for its screenshot `folder`/`name`.png (kept when
// QM_KEEP_SHOTS is set) from the data folder `folder`/`name`-shot, then undrawn from `folder`/`name`,
// the run it answers (its exit code checked). `arguments` gives a run's arguments for its data folder;
// `environment` goes in front as runProgram's does.
GameRun runShotThenCheck(const std::filesystem::path& folder, const std::string& name,
                         const std::function<std::string(const std::filesystem::path& data)>& arguments,
                         const std::string& environment = "");

// One step of a scripted story run: a recorded play of tests/fixtures/`folder` (null: none), its frames
// counted from the step's start; then a tap `frames` after that start. The next step starts `after`
// frames after the tap (a screen loading).
struct ScriptStep {
    const char* fixture;
    int frames;
    const char* tap;
    int after = 60;
};
// The steps one after the other, the first `start` frames into the run, written to `file` as an
// input script. Answers the frames the run needs: the last step's end and a moment more.
int writeStepScript(const std::filesystem::path& file, const std::vector<ScriptStep>& steps,
                    const std::string& folder = "story", int start = 0);

// The RGBA of one pixel (rows from the top).
inline const uint8_t* pixelOf(const Image& image, int x, int y) {
    return &image.rgba[(size_t(y) * size_t(image.width) + size_t(x)) * 4];
}

}  // namespace qm::test
