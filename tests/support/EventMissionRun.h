#pragma once
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "support/TestSupport.h"

namespace qm::test {

// A mission of a chapter played headless through the real executable by one of the recorded input
// scripts of tests/fixtures/events, and the result it must end with.
struct EventScript {
    int mission;
    const char* script;  // under tests/fixtures/events
    int frames;
    const char* level;
    int code;
    int kills, shots;
    bool easier = false;  // an abtest.plist with the easier group 2 in the data folder
};

// Plays the case's script in `chapter` from the fresh data folder `data` (`prepare` may put a record
// in it first) and checks the result line: the level, the code, the mission over (not a practice),
// the kills and shots, and the mission beaten on a win only.
void playEventScript(int chapter, const EventScript& x, const std::filesystem::path& data,
                     const std::function<void(const std::filesystem::path& data)>& prepare = nullptr);
// A record in the data folder `data` with the silenced scope equipped (the light puzzles need it).
void equipTheSilencedScope(const std::filesystem::path& data);
// "<script>_mission<N>", and "_easier" in the easier group.
std::string eventScriptName(const EventScript& x);

// The missions of one chapter, a case a script. Each chapter's cases are a kind of their own (a
// struct of EventScript's members, printed by its own PrintTo).
template <class Script>
class EventMissionRunTest : public ::testing::TestWithParam<Script> {
protected:
    void playsToItsResult(int chapter, const std::function<void(const std::filesystem::path& data)>& prepare = nullptr) {
        playEventScript(chapter, this->GetParam(), dir.path() / "data", prepare);
    }

    TempDir dir;
};

template <class Script>
std::string eventScriptName(const ::testing::TestParamInfo<Script>& info) {
    return eventScriptName(static_cast<const EventScript&>(info.param));
}

}  // namespace qm::test
