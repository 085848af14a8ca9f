#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace qm {

class InputScript;
class ScriptedMotion;
class TouchInput;

// A scripted player for the Army missions, used to write their input scripts:
// it plays the mission in the running game (same backends, same seed), keeps
// the scope on the living intruder that matters most (the nearest to the
// fortress, weighed by how far the scope has to travel), fires when it is on
// it, and answers the continue alert with "Play On". Every tilt, key and shot
// it decides goes through an input script entry of the frame it is made, and
// the entries are written out: replaying the file with the same seed plays the
// same game. Tilts are written only when they change, each ramped.
class DefencePlanner {
public:
    struct Options {
        // Fire no more once this many intruders have fallen in the first
        // attempt (the mission is then lost and continued); -1 never stops.
        int stopAfterKills = -1;
    };
    DefencePlanner(Options options, std::shared_ptr<TouchInput> touch, std::shared_ptr<ScriptedMotion> motion);
    ~DefencePlanner();

    // Before frame `frame` (from 1), `seconds` since the run began.
    void step(long frame, double seconds);
    // The entries so far as an input script, one entry a line.
    std::string scriptText() const;
    bool write(const std::filesystem::path& file, std::string* error) const;

private:
    void play(long frame, double seconds, const std::string& entry);
    void aim(long frame, double seconds);
    // The device back to level, once.
    void level(long frame, double seconds);

    Options options_;
    std::shared_ptr<TouchInput> touch_;
    std::shared_ptr<ScriptedMotion> motion_;
    std::vector<std::string> entries_;
    double pitch_ = 0, roll_ = 0;
    const void* target_ = nullptr;
    const void* attempt_ = nullptr;
    float lastX_ = 0, lastY_ = 0;
    bool haveLast_ = false;
    bool continued_ = false;
    long alertFrame_ = -1;
};

}  // namespace qm
