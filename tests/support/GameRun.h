#pragma once
#include <map>
#include <string>

namespace qm::test {

// One run of the real game executable, as a player or a script would start it.
struct GameRun {
    int exitCode = -1;
    std::string output;  // standard output and standard error together
};
GameRun runGame(const std::string& arguments);
// The fields of the run's machine-readable "result ..." line (empty without one).
std::map<std::string, std::string> resultLine(const std::string& output);

// An input script that wins the practice range within 500 frames: the briefing's
// start, then a hard tilt to each end of the range and a shot at the target there.
extern const char* const kPracticeRangeWinScript;

}  // namespace qm::test
