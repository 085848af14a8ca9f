/*
 * Checks the scripts that replay input from a JSON list. parse() turns the text into entries or
 * refuses it with an error that says what is wrong; a test then attaches handlers for keys, text,
 * mouse and taps, or a TouchInput and a ScriptedMotion, and calls step() with a frame number and a
 * time. Each step plays the entries that have come due. A refusal by a handler stops the script
 * and keeps its reason, while a covered tap or pending work holds back what follows.
 */
#include "platform/headless/InputScript.h"

#include <gtest/gtest.h>

#include "core/RunLoop.h"
#include "platform/TouchInput.h"
#include "platform/headless/ScriptedMotion.h"
#include "support/LogCapture.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

class InputScriptTest : public test::VirtualTimeTest {};

TEST_F(InputScriptTest, EntriesPlayWhenTheirFrameOrTimeComesInFileOrder) {
    std::string error;
    auto script = InputScript::parse(R"([
        {"frame": 2, "key": "start"},
        {"time": 0.5, "key": "zoom"},
        {"frame": 2, "key": "pause"},
        {"frame": 3, "touch": "down", "at": [100, 50]},
        {"frame": 4, "touch": "move", "at": [110, 60]},
        {"frame": 5, "touch": "up"}
    ])", &error);
    ASSERT_TRUE(script) << error;
    std::vector<std::string> keys;
    script->setKeyHandler([&](const std::string& key) {
        keys.push_back(key);
        // True means the key was accepted.
        return true;
    });
    auto touch = std::make_shared<TouchInput>();
    std::vector<std::pair<TouchPhase, Point>> touches;
    touch->setHandler([&](TouchPhase phase, const std::vector<Touch>& t) { touches.emplace_back(phase, t[0].location); });
    script->setTouchInput(touch);

    script->step(1, 0.0);
    EXPECT_TRUE(keys.empty());
    // Both entries of frame 2 play in this one step, in file order. The "zoom" between them waits
    // for 0.5 s and does not hold up the "pause" behind it.
    script->step(2, 1.0 / 60);
    EXPECT_EQ(keys, (std::vector<std::string>{"start", "pause"}));
    // 0.51 s is past the 0.5 s of "zoom"; frame 3 also puts the finger down.
    script->step(3, 0.51);
    EXPECT_EQ(keys, (std::vector<std::string>{"start", "pause", "zoom"}));
    script->step(4, 0.52);
    script->step(5, 0.53);
    script->step(5, 0.53);  // each entry plays once
    ASSERT_EQ(touches.size(), 3u);
    EXPECT_EQ(touches[0].first, TouchPhase::Began);
    EXPECT_EQ(touches[1].second, (Point{110, 60}));
    EXPECT_EQ(touches[2].first, TouchPhase::Ended);
    EXPECT_EQ(touches[2].second, (Point{110, 60}));  // lifted where it was
    EXPECT_TRUE(script->finished());
}

TEST_F(InputScriptTest, TiltGoesToTheScriptedMotionAtOnceOrOverARamp) {
    auto script = InputScript::parse(R"([
        {"frame": 1, "tilt": {"pitch": 0.2, "roll": -0.1}},
        {"frame": 2, "tilt": {"pitch": 0.4}, "ramp": 1.0}
    ])", nullptr);
    ASSERT_TRUE(script);
    auto motion = std::make_shared<ScriptedMotion>();
    script->setMotion(motion);
    script->step(1, 0);
    EXPECT_DOUBLE_EQ(motion->attitudeAt(clock->monotonic()).pitch, 0.2);
    EXPECT_DOUBLE_EQ(motion->attitudeAt(clock->monotonic()).roll, -0.1);
    script->step(2, 0);
    // The ramp starts from the pitch in force, 0.2, and takes 1 s to reach 0.4, so halfway it is
    // 0.2 + 0.5 * 0.2 = 0.3. After the ramp the value stays at 0.4.
    EXPECT_NEAR(motion->attitudeAt(clock->monotonic() + 0.5).pitch, 0.3, 1e-9);
    EXPECT_NEAR(motion->attitudeAt(clock->monotonic() + 2).pitch, 0.4, 1e-9);
}

TEST_F(InputScriptTest, TextGoesToTheTextHandlerAndARefusalStopsTheReplay) {
    std::string error;
    // Letters outside ASCII and a line break have to arrive unchanged, in one call.
    auto script = InputScript::parse(R"([{"frame": 1, "text": "héllo\nwörld ✓"}, {"frame": 2, "text": "more"},
                                         {"frame": 3, "key": "return"}])", &error);
    ASSERT_TRUE(script) << error;
    std::vector<std::string> typed;
    bool accepting = true;
    script->setTextHandler([&](const std::string& text, std::string* why) {
        // A refusal is false with its reason in *why, which the script carries into stopReason().
        if (!accepting) *why = "no text field is being edited";
        else typed.push_back(text);
        return accepting;
    });
    std::vector<std::string> keys;
    script->setKeyHandler([&](const std::string& key) {
        keys.push_back(key);
        return true;
    });
    script->step(1, 0);
    EXPECT_EQ(typed, (std::vector<std::string>{"héllo\nwörld ✓"}));
    accepting = false;
    script->step(2, 1.0 / 60);
    // The key of frame 3 is due here, but the refusal in the step before has ended the replay.
    script->step(3, 2.0 / 60);
    EXPECT_TRUE(script->stopped());
    EXPECT_NE(script->stopReason().find("no text field"), std::string::npos);
    EXPECT_TRUE(keys.empty());
}

TEST_F(InputScriptTest, MouseEntriesGoToTheMouseHandlerAndARunWithoutAMouseStops) {
    std::string error;
    auto script = InputScript::parse(R"([{"frame": 1, "mouse": {"move": [40, -12]}}, {"frame": 2, "mouse": "down"},
                                         {"frame": 3, "mouse": "up"}])", &error);
    ASSERT_TRUE(script) << error;
    std::vector<std::string> seen;
    script->setMouseHandler([&](const InputScript::Entry& e, std::string*) {
        // "down" and "up" carry no distance, so both numbers are 0 for them.
        seen.push_back(e.action + " " + std::to_string(e.mouseX) + " " + std::to_string(e.mouseY));
        return true;
    });
    for (long frame = 1; frame <= 3; ++frame) script->step(frame, double(frame) / 60);
    EXPECT_EQ(seen, (std::vector<std::string>{"move 40 -12", "down 0 0", "up 0 0"}));

    // No mouse handler is set on this script, which is what makes its first entry fail.
    auto windowless = InputScript::parse(R"([{"frame": 1, "mouse": "down"}, {"frame": 2, "key": "fire"}])", &error);
    ASSERT_TRUE(windowless) << error;
    bool keyPressed = false;
    // The assignment yields true, so the lambda both records the press and accepts the key.
    windowless->setKeyHandler([&](const std::string&) { return keyPressed = true; });
    // Frame 2 makes both entries due: the mouse entry of frame 1 comes first and stops the script
    // before the key.
    windowless->step(2, 1.0 / 30);
    EXPECT_TRUE(windowless->stopped());
    EXPECT_NE(windowless->stopReason().find("mouse"), std::string::npos);
    EXPECT_FALSE(keyPressed);
}

// Answers come in real time on the main run loop: a move waits for them (pumping the loop), a
// gesture's middle and the tilt do not, and work that never ends holds a move only for its bound.
TEST_F(InputScriptTest, AMoveWaitsForThePendingWorkUpToItsBound) {
    auto script = InputScript::parse(R"([
        {"frame": 1, "touch": "down", "at": [10, 10]}, {"frame": 1, "touch": "move", "at": [12, 10]},
        {"frame": 1, "touch": "up"}, {"frame": 1, "tilt": {"pitch": 0.1}},
        {"frame": 2, "key": "first"}, {"frame": 3, "tap": "bt_play"}, {"frame": 4, "key": "last"}
    ])", nullptr);
    ASSERT_TRUE(script);
    script->setTouchInput(std::make_shared<TouchInput>());
    script->setMotion(std::make_shared<ScriptedMotion>());
    size_t answers = 0, requests = 0, asked = 0;
    bool shown = true;
    // Counts how often the script asks, then returns the number of answers still awaited. The last
    // value is the longest wait in seconds.
    script->addPendingWork({"answers", [&] { return ++asked, answers; }, 30});
    // A bound short enough for the test to sit through in real time.
    script->addPendingWork({"requests", [&] { return requests; }, 0.05});
    std::vector<std::string> played;
    script->setKeyHandler([&](const std::string& key) {
        // Marks a key that plays while an answer is awaited or before the view is shown, so a wait
        // that ends too soon shows up in the list.
        played.push_back(key + (answers == 0 && shown ? "" : " too early"));
        return true;
    });
    script->setTapHandler([&](const std::string& name, std::string*) {
        played.push_back(name);
        return true;
    });

    script->step(1, 0);
    // Frame 1 has four entries, but only the touch going down asks for pending work; the move, the
    // lift and the tilt play without asking.
    EXPECT_EQ(asked, 1u);  // the finger put down, nothing else of the frame
    answers = 2;
    shown = false;
    // The count goes from 2 to 1 in this callback and to 0 in one posted by the next, and the view
    // is shown by yet another callback after that. A wait that ended as soon as the count reached
    // 0 would play "first" too early, so what the last answer posts has to run as well.
    RunLoop::main().post([&] { answers = 1; });
    RunLoop::main().post([&] {
        RunLoop::main().post([&] {  // an answer sending the next, whose handling posts its view's showing
            answers = 0;
            RunLoop::main().post([&] { shown = true; });
        });
    });
    // Returns only after the loop has been pumped through all of those callbacks.
    script->step(2, 0);
    EXPECT_EQ(played, (std::vector<std::string>{"first"}));

    test::LogCapture log(LogLevel::Warning);
    requests = 1;  // never answered
    // The request stays open, so the tap is held for the 0.05 s, a warning is logged and the tap
    // plays after all. Running out of time does not stop the script.
    script->step(3, 0);
    script->step(4, 0);
    EXPECT_EQ(played, (std::vector<std::string>{"first", "bt_play", "last"}));
    EXPECT_TRUE(log.contains("1 requests still in flight after 0.05 s")) << (log.lines().empty() ? "" : log.lines()[0]);
    EXPECT_FALSE(script->stopped());
}

// A tap waits for its view to be in front and uncovered (a screen still sliding in), the frames
// going on, up to a bound of wall time; what comes after it waits behind it.
TEST_F(InputScriptTest, ATapWaitsForItsViewToBeUncoveredUpToItsBound) {
    auto script = InputScript::parse(R"([
        {"frame": 1, "tap": "contactRow"}, {"frame": 1, "key": "after"}, {"frame": 2, "key": "later"}
    ])", nullptr);
    ASSERT_TRUE(script);
    double wall = 100;
    // The test supplies the wall time, so the bound does not depend on how fast the machine runs.
    script->setWallClock([&] { return wall; });
    int coveredFor = 3;  // the row's screen settles after three frames
    std::vector<std::string> played;
    script->setTapHandler([&](const std::string& name, std::string* why) {
        // Refuses the tries that find 3, 2 and 1 and accepts the fourth. A false here makes the
        // script try again in a later step, not stop at once.
        if (coveredFor-- > 0) {
            *why = "another view covers it";
            return false;
        }
        played.push_back(name);
        return true;
    });
    script->setKeyHandler([&](const std::string& key) {
        played.push_back(key);
        return true;
    });
    // Wall time moves by 0.03 s in all, far below the bound, so the tap is still waiting after
    // each of the three steps.
    for (long frame = 1; frame <= 3; ++frame, wall += 0.01) {
        script->step(frame, double(frame) / 60);
        EXPECT_TRUE(script->waitingToTap());
    }
    EXPECT_TRUE(played.empty());  // the keys after the tap wait behind it
    script->step(4, 4.0 / 60);
    // Once the tap succeeds, the same step plays both keys held up behind it, the one of frame 2
    // included.
    EXPECT_EQ(played, (std::vector<std::string>{"contactRow", "after", "later"}));
    EXPECT_FALSE(script->waitingToTap());
    EXPECT_TRUE(script->finished());
}

// A view that stays covered is refused once 2 s have passed of wall time and of the replay's
// time both: a fast replay still gives the screen's network work its wall time, a machine too
// busy to draw quickly still lets the screen's animations end.
TEST_F(InputScriptTest, ATapStillCoveredAfterItsBoundIsRefused) {
    struct Case {
        double wall, replay;  // passed since the first try
        bool refused;
    } cases[] = {{2.01, 2.01, true}, {2.01, 0.5, false}, {0.5, 2.01, false}, {1.99, 30, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.wall << " s of wall time, " << c.replay << " s of the replay's");
        auto script = InputScript::parse(R"([{"frame": 1, "tap": "bt_play"}, {"frame": 1, "key": "never"}])", nullptr);
        ASSERT_TRUE(script);
        double wall = 50;
        script->setWallClock([&] { return wall; });
        int asked = 0;
        script->setTapHandler([&](const std::string&, std::string* why) {
            ++asked;
            *why = "another view covers it";
            return false;
        });
        bool pressed = false;
        script->setKeyHandler([&](const std::string&) { return pressed = true; });
        // The first try, from which both times are counted: wall time 50 and replay time 1.0.
        script->step(1, 1.0);
        wall += c.wall;
        script->step(2, 1.0 + c.replay);
        // The tap is tried again even when its time is up, and refused only if that try fails too.
        EXPECT_EQ(asked, 2);
        EXPECT_EQ(script->stopped(), c.refused);
        EXPECT_EQ(script->waitingToTap(), !c.refused);
        if (c.refused) {
            // The reason names the view and ends with what the handler put in *why.
            EXPECT_NE(script->stopReason().find("cannot tap \"bt_play\": another view covers it"), std::string::npos)
                << script->stopReason();
        }
        // Replay time is now far past the bound in each case, while wall time has not moved.
        // Whether the script has stopped or the tap still waits, the key behind it must not play.
        script->step(3, 40);
        EXPECT_FALSE(pressed);
    }
}

TEST_F(InputScriptTest, AMalformedScriptIsRefusedNamingTheEntry) {
    struct Case {
        const char* text;
        // A fragment that the error has to contain, not the whole message.
        const char* mentions;
    };
    // Entries are counted from 1, so a bad second entry is reported as "entry 2". The cases go
    // from the text as a whole to the timing of an entry, then to its action and that action's
    // values; frames start at 1 but times at 0.
    for (Case c : {Case{"{", "not JSON"}, Case{R"({"frame": 1})", "list"}, Case{R"([1])", "entry 1"},
                   Case{R"([{"key": "start"}])", "\"frame\" and \"time\""},
                   Case{R"([{"frame": 1, "time": 2, "key": "start"}])", "exactly one"},
                   Case{R"([{"frame": 0, "key": "start"}])", "from 1"},
                   Case{R"([{"frame": 1.5, "key": "start"}])", "whole number"},
                   Case{R"([{"time": -1, "key": "start"}])", "from 0"},
                   Case{R"([{"frame": 1, "key": "start"}, {"frame": 2}])", "entry 2"},
                   Case{R"([{"frame": 1, "touch": "tap", "at": [1, 2]}])", "\"down\", \"move\" or \"up\""},
                   Case{R"([{"frame": 1, "touch": "down"}])", "needs \"at\""},
                   Case{R"([{"frame": 1, "touch": "down", "at": [1]}])", "[x, y]"},
                   Case{R"([{"frame": 1, "tilt": {"pitch": 9}}])", "radians"},
                   Case{R"([{"frame": 1, "tilt": 3}])", "\"tilt\""},
                   Case{R"([{"frame": 1, "key": ""}])", "key name"},
                   Case{R"([{"frame": 1, "text": ""}])", "text to type"},
                   Case{R"([{"frame": 1, "text": 5}])", "text to type"},
                   Case{R"([{"frame": 1, "key": "start", "touch": "up"}])", "exactly one of \"touch\""},
                   Case{R"([{"frame": 1, "mouse": "click"}])", "\"mouse\" must be"},
                   Case{R"([{"frame": 1, "mouse": {"move": [1.5, 2]}}])", "whole pixels"},
                   Case{R"([{"frame": 1, "mouse": {"move": [1]}}])", "{\"move\": [dx, dy]}"}}) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_FALSE(InputScript::parse(c.text, &error));
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
    std::string error;
    // An unreadable file is reported through the same error string as a malformed one.
    EXPECT_FALSE(InputScript::load(dataDir->path() / "missing.json", &error));
    EXPECT_NE(error.find("cannot read"), std::string::npos);
}

TEST_F(InputScriptTest, AFingerLiftedOrMovedWithoutATouchIsIgnored) {
    // Both entries are well formed, so parse() accepts them; they come to nothing only when
    // played, since no finger is down.
    auto script = InputScript::parse(R"([{"frame": 1, "touch": "up"}, {"frame": 1, "touch": "move", "at": [1, 1]}])",
                                     nullptr);
    ASSERT_TRUE(script);
    auto touch = std::make_shared<TouchInput>();
    int delivered = 0;
    touch->setHandler([&](TouchPhase, const std::vector<Touch>&) { ++delivered; });
    script->setTouchInput(touch);
    script->step(1, 0);
    EXPECT_EQ(delivered, 0);
    EXPECT_EQ(script->keys().size(), 0u);
}

}  // namespace
}  // namespace qm
