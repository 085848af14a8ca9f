#include "support/GameRun.h"

#include <sys/wait.h>

#include <cstdio>

namespace qm::test {

const char* const kPracticeRangeWinScript = R"([
    {"frame": 2, "key": "start"},
    {"frame": 10, "tilt": {"pitch": -0.6, "roll": 0}},
    {"frame": 80, "tilt": {"pitch": 0, "roll": 0}},
    {"frame": 85, "touch": "down", "at": [284, 160]},
    {"frame": 90, "touch": "up"},
    {"frame": 100, "tilt": {"pitch": 0.6, "roll": 0}},
    {"frame": 200, "tilt": {"pitch": 0, "roll": 0}},
    {"frame": 205, "touch": "down", "at": [284, 160]},
    {"frame": 210, "touch": "up"}
])";

GameRun runGame(const std::string& arguments) {
    // A game started by a test asks no public time server.
    std::string command = std::string("QM_NTP_HOSTS='[]' '") + QM_EXECUTABLE + "' " + arguments + " 2>&1";
    GameRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
    int status = ::pclose(pipe);
    if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    return run;
}

}  // namespace qm::test
