/*
 * Starts the game through a shell, collects its output and exit code, and picks that text apart
 * for tests. The screenshot helpers add an option to the same runProgram() call and decode the
 * picture it leaves. writeStepScript() works ahead of a run: it joins recorded inputs and taps
 * into one script and returns how many frames to allow for it.
 */
#include "support/GameRun.h"

#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <regex>
#include <sstream>

#include "core/FileUtil.h"
#include "core/Json.h"
#include "core/Value.h"
#include "platform/ImageCodec.h"
#include "support/RequiredServices.h"

namespace qm::test {

GameRun runGame(const std::string& arguments) { return runProgram(QM_EXECUTABLE, "", arguments); }

// The shell reads settings and arguments as they are, so callers quote paths themselves and write
// settings as NAME=value words. The call blocks until the program closes its output and ends.
GameRun runProgram(const std::string& executable, const std::string& settings, const std::string& arguments) {
    // A game started by a test asks no public time server: none, unless the
    // test named its own loopback one in QM_NTP_HOSTS (the child inherits it).
    std::string environment = std::getenv("QM_NTP_HOSTS") ? "" : "QM_NTP_HOSTS='[]' ";
    // Under the sanitizers, the threads of Mesa's software rasteriser (drawing for a
    // screenshot) can crash LeakSanitizer's end-of-process tracer; such runs skip
    // the leak check, every other run and every in-process test keeps it.
    if (arguments.find("--screenshot") != std::string::npos) {
        const char* asan = std::getenv("ASAN_OPTIONS");
        // The option goes after the inherited ones, because the later of two equal options wins:
        // "a=1" becomes "a=1:detect_leaks=0".
        environment += "ASAN_OPTIONS='" + std::string(asan ? asan : "") + ":detect_leaks=0' ";
    }
    // Settings come after the assignments above, so a variable named in both takes its value from
    // settings.
    if (!settings.empty()) environment += settings + " ";
    // Standard error joins standard output, so log lines and the result line arrive in one text.
    std::string command = environment + "'" + executable + "' " + arguments + " 2>&1";
    GameRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
    int status = ::pclose(pipe);
    // Without a normal exit the code keeps the default from GameRun.
    if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    return run;
}

std::vector<std::string> foreignLines(const std::string& output) {
    // Accepts a log line such as "12:34:56.789 [Info] text" or one that starts with "result ". The
    // match covers the whole line, so a log line with something printed in front of it counts as
    // foreign.
    static const std::regex own(R"(^(\d\d:\d\d:\d\d\.\d{3} \[\w+\] .*|result .*)$)");
    std::vector<std::string> foreign;
    std::istringstream lines(output);
    std::string text;
    while (std::getline(lines, text))
        if (!text.empty() && !std::regex_match(text, own)) foreign.push_back(text);
    return foreign;
}

std::map<std::string, std::string> resultLine(const std::string& output) {
    std::map<std::string, std::string> fields;
    std::istringstream lines(output);
    std::string text;
    while (std::getline(lines, text) && text.rfind("result ", 0) != 0) {
    }
    // The loop ends on the first result line or at the end of the output; the text tells which.
    if (text.rfind("result ", 0) != 0) return fields;
    std::istringstream line(text.substr(7));
    std::string field;
    while (line >> field) {
        size_t eq = field.find('=');
        // Splits at the first "=", so "a=b=c" gives a the value "b=c". Words without one are
        // dropped, a repeated name keeps its last value, and a value cannot contain spaces.
        if (eq != std::string::npos) fields[field.substr(0, eq)] = field.substr(eq + 1);
    }
    return fields;
}

std::optional<Image> runGameForScreenshot(const std::string& arguments, const std::filesystem::path& file,
                                          std::source_location where) {
    return runProgramForScreenshot(QM_EXECUTABLE, "", arguments, file, where);
}

std::optional<Image> runProgramForScreenshot(const std::string& executable, const std::string& environment,
                                             const std::string& arguments, const std::filesystem::path& file,
                                             std::source_location where) {
    GameRun run = runProgram(executable, environment, arguments + " --screenshot '" + file.string() + "'");
    // Checked before the exit code, so a machine without the context is not also reported as a
    // failed run.
    if (run.output.find("no offscreen OpenGL ES context") != std::string::npos) {
        missingGl({}, where);  // under scripts/test a failure, even where the caller would go on without the picture
        return std::nullopt;
    }
    EXPECT_EQ(run.exitCode, 0) << run.output;
    auto decoded = ImageCodec::decodeFile(file);
    // An undecodable file fails the test but does not stop it, so callers must still check for an
    // empty result.
    EXPECT_TRUE(decoded.image) << decoded.error << "\n" << run.output;
    return decoded.image;
}

std::optional<std::filesystem::path> keptShotsFolder() {
    const char* keep = std::getenv("QM_KEEP_SHOTS");
    // An empty variable counts as unset.
    if (!keep || !*keep) return std::nullopt;
    return std::filesystem::path(keep);
}

void keepShot(const std::filesystem::path& shot) {
    const auto folder = keptShotsFolder();
    if (!folder) return;
    // With an error code the copy does not throw: a screenshot that cannot be kept prints a
    // message and leaves the test's result alone. Shots with the same file name replace each
    // other.
    std::error_code error;
    std::filesystem::copy_file(shot, *folder / shot.filename(), std::filesystem::copy_options::overwrite_existing,
                               error);
    if (error) std::cerr << "cannot keep the screenshot " << shot << ": " << error.message() << "\n";
}

GameRun runShotThenCheck(const std::filesystem::path& folder, const std::string& name,
                         const std::function<std::string(const std::filesystem::path& data)>& arguments,
                         const std::string& environment) {
    // For the name "a" the picture run uses the data folder "a-shot" and the checked run "a", so
    // the second does not start from what the first saved. The arguments function is called once
    // for each, and the checked run takes place even when no picture could be made.
    const auto shot = folder / (name + ".png");
    if (runProgramForScreenshot(QM_EXECUTABLE, environment, arguments(folder / (name + "-shot")), shot))
        keepShot(shot);
    GameRun game = runProgram(QM_EXECUTABLE, environment, arguments(folder / name));
    EXPECT_EQ(game.exitCode, 0) << game.output;
    return game;
}

int writeStepScript(const std::filesystem::path& file, const std::vector<ScriptStep>& steps, const std::string& folder,
                    int start) {
    Value script = Value::array();
    // Holds the frame at which the current step begins. With start 100, a step of frames 50 and
    // after 10 moves a recorded entry from frame 5 to 105, taps at 150 and lets the next step
    // begin at 160; if it is the last, 180 is returned.
    int offset = start;
    for (const ScriptStep& step : steps) {
        if (step.fixture) {
            auto text = readFile(std::string(QM_FIXTURE_DIR) + "/" + folder + "/" + step.fixture);
            EXPECT_TRUE(text) << step.fixture;
            // A missing or unreadable fixture fails the test and then counts as an empty
            // recording, so the tap is still written.
            const Value recorded = text ? parseJson(*text).value_or(Value::array()) : Value::array();
            EXPECT_TRUE(recorded.isArray()) << step.fixture;
            if (recorded.isArray())
                for (const Value& entry : recorded.asArray()) {
                    Value moved = entry;
                    moved.set("frame", Value(int(entry["frame"].asInt()) + offset));
                    script.push(moved);
                }
        }
        // The tap's place comes from step.frames alone, not from the recording's length, so an
        // entry beyond that count would play after the tap.
        offset += step.frames;
        Value tap = Value::dictionary();
        tap.set("frame", Value(offset));
        tap.set("tap", Value(std::string(step.tap)));
        script.push(tap);
        offset += step.after;
    }
    EXPECT_TRUE(atomicWriteFile(file, toJson(script)));
    // Leaves 20 frames after the last step; with no steps the result is start + 20.
    return offset + 20;
}

}  // namespace qm::test
