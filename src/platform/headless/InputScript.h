#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Geometry.h"
#include "platform/Motion.h"

namespace qm {

class ScriptedMotion;
class TouchInput;

// A recorded play, replayed on the frame clock: a JSON list of entries, each at
// a frame number ("frame", counted from 1) or at a time ("time", seconds since
// the replay began), doing one thing:
//   {"frame": 2, "key": "start"}
//   {"time": 0.5, "tilt": {"pitch": 0.1, "roll": -0.05}}    (radians; "ramp": seconds to get there)
//   {"frame": 90, "touch": "down", "at": [284, 160]}         (view points; also "move", and "up")
//   {"time": 1.0, "tap": "bt_play"}                          (a finger down and up on a named view)
//   {"frame": 30, "wheel": -3, "at": [284, 160]}             (wheel notches, > 0 away from the player)
//   {"time": 2.0, "text": "hello"}                           (typed into the field being edited; any UTF-8)
//   {"frame": 60, "mouse": {"move": [40, -12]}}              (a window's mouse moved by so many pixels)
//   {"frame": 90, "mouse": "down"}                           (its left button; also "up")
// Touches go to the touch input as one finger, tilt to the scripted motion,
// keys to the key handler, taps to the tap handler, text to the text handler and the mouse
// to the mouse handler (the application decides
// what a key is and where a named view lies). A tap or key its handler refuses
// stops the replay: nothing after it plays (so does a mouse entry in a run without a mouse).
// A tap waits first, as a player waits for the screen to settle: its handler is asked again
// at each step (the frames going on) until it takes the tap or kTapWaitSeconds have passed,
// of wall time and of the replay's own time both (a machine too busy to draw quickly still
// lets a screen's animation end); the entries after it wait behind it.
//
// The frames of a replay on the virtual clock run far faster than the wall clock, while the servers
// the game talks to answer in real time. So before each move a player makes (a tap, a key, typing,
// a wheel turn, a finger put down) the replay lets the work the application names as pending (its
// network requests) finish first, running the main run loop meanwhile, as a player looking at the
// screen would: each kind is waited for up to its own bound, and a bound reached is logged.
class InputScript {
public:
    struct Entry {
        std::optional<long> frame;
        std::optional<double> time;
        enum class Kind { Touch, Tilt, Key, Tap, Wheel, Text, Mouse } kind = Kind::Key;
        // touch: "down", "move", "up"; key: its name; tap: the view's name; text: the text;
        // mouse: "move", "down", "up"
        std::string action;
        double wheel = 0;    // notches
        std::optional<Point> at;
        Attitude attitude;
        double ramp = 0;
        int mouseX = 0, mouseY = 0;  // a mouse move, in window pixels (y grows downwards)
    };
    using KeyHandler = std::function<bool(const std::string& key)>;
    // Taps the named view; false (with why) when it cannot be tapped.
    using TapHandler = std::function<bool(const std::string& name, std::string* why)>;
    // Types the text; false (with why) when nothing takes typing.
    using TextHandler = std::function<bool(const std::string& text, std::string* why)>;
    // Moves the window's mouse or presses its left button; false (with why) without a mouse.
    using MouseHandler = std::function<bool(const Entry& entry, std::string* why)>;
    // Seconds of wall time, from any start (steady; tests give their own).
    using WallClock = std::function<double()>;

    // How long a tap waits for its view to be in front and uncovered before it is refused: this
    // much wall time, and at least as much of the replay's time.
    static constexpr double kTapWaitSeconds = 2.0;

    // The script of a file, or why it cannot be played (an entry is named by its place).
    static std::optional<InputScript> load(const std::filesystem::path& file, std::string* error);
    static std::optional<InputScript> parse(const std::string& text, std::string* error);

    const std::vector<Entry>& entries() const { return entries_; }
    // Every key the script presses and every view it taps, for the application to check before playing.
    std::vector<std::string> keys() const;
    std::vector<std::string> taps() const;

    void setTouchInput(std::shared_ptr<TouchInput> touch) { touch_ = std::move(touch); }
    void setMotion(std::shared_ptr<ScriptedMotion> motion) { motion_ = std::move(motion); }
    void setKeyHandler(KeyHandler handler) { keyHandler_ = std::move(handler); }
    void setTapHandler(TapHandler handler) { tapHandler_ = std::move(handler); }
    void setTextHandler(TextHandler handler) { textHandler_ = std::move(handler); }
    void setMouseHandler(MouseHandler handler) { mouseHandler_ = std::move(handler); }
    void setWallClock(WallClock clock) { wallClock_ = std::move(clock); }

    // Work a move waits for: how much of it is in flight now (called on the main thread).
    struct PendingWork {
        std::string name;  // for the log
        std::function<size_t()> inFlight;
        double boundSeconds = 10;  // of real time
    };
    void addPendingWork(PendingWork work);
    // Runs the main run loop until no pending work is in flight, each kind up to its bound (what a
    // move does first; the application may also call it, e.g. before the last frame of a run).
    void waitForPendingWork();

    // Before frame `frame` (from 1) at `seconds` since the replay began: plays
    // every entry that is due, in file order.
    void step(long frame, double seconds);
    bool finished() const { return playedCount_ == entries_.size(); }
    // A tap waits for its view: the run goes on (past its last frame too) until it is made or refused.
    bool waitingToTap() const { return waitingTap_.has_value(); }
    // A tap or key was refused: the replay stopped there, and why.
    bool stopped() const { return stopped_; }
    const std::string& stopReason() const { return stopReason_; }

private:
    void play(const Entry& entry);
    // The tap of entry `index`: made, refused (the replay stops) or left waiting (false).
    bool playTap(size_t index, double seconds);
    double wallSeconds() const;

    std::vector<Entry> entries_;
    std::vector<bool> played_;
    size_t playedCount_ = 0;
    std::shared_ptr<TouchInput> touch_;
    std::shared_ptr<ScriptedMotion> motion_;
    KeyHandler keyHandler_;
    TapHandler tapHandler_;
    TextHandler textHandler_;
    MouseHandler mouseHandler_;
    WallClock wallClock_;
    std::optional<size_t> waitingTap_;
    double waitingSince_ = 0;      // wall time
    double waitingSinceReplay_ = 0;  // the replay's time
    long waitedSteps_ = 0;
    std::vector<PendingWork> pending_;
    bool stopped_ = false;
    std::string stopReason_;
    Point lastTouch_;
    bool fingerDown_ = false;
    bool warnedNoMotion_ = false;
};

}  // namespace qm
