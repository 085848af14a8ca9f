#pragma once
#include <string>

namespace qm::test {

// One run of the real game executable, as a player or a script would start it.
struct GameRun {
    int exitCode = -1;
    std::string output;  // standard output and standard error together
};
GameRun runGame(const std::string& arguments);

}  // namespace qm::test
