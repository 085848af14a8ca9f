/*
 * Replays a JSON list of timed player input into the game. load and parse check every entry
 * through readEntry before anything plays, so a bad script gives an error and never a half-played
 * run. The run then calls step with its frame and time, and step sends each due entry once to its
 * handler, the touch input or the scripted tilt. Before a player's move it lets pending work
 * finish, so the move meets a settled screen. A tap whose view is not ready holds back the entries
 * after it, and an entry that fails sets stopped_, which ends the replay.
 */
#include "platform/headless/InputScript.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>

#include "core/Clock.h"
#include "core/FileUtil.h"
#include "core/Json.h"
#include "core/Log.h"
#include "core/RunLoop.h"
#include "platform/TouchInput.h"
#include "platform/headless/ScriptedMotion.h"

namespace qm {
namespace {

// Returns false so that a check can report and leave in one statement; the caller may pass no
// error text.
bool fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

// What a player does on seeing the screen, as opposed to the middle of a gesture or the tilt.
bool isMove(const InputScript::Entry& e) {
    using Kind = InputScript::Entry::Kind;
    // A touch's "move" and "up" are left out: waiting there would stall a drag halfway.
    return e.kind == Kind::Key || e.kind == Kind::Tap || e.kind == Kind::Text || e.kind == Kind::Wheel ||
           ((e.kind == Kind::Touch || e.kind == Kind::Mouse) && e.action == "down");
}

bool finiteNumber(const Value& v) { return (v.isInteger() || v.isReal()) && std::isfinite(v.asDouble()); }

// Fills entry from one item, such as {"frame": 30, "touch": "down", "at": [100, 50]}, and stops at
// the first problem, naming the entry counted from 1. What action holds depends on the kind: the
// key's name, the view to tap, the text to type, or the phase of a touch or mouse entry.
bool readEntry(const Value& item, size_t index, InputScript::Entry& entry, std::string* error) {
    const std::string where = "entry " + std::to_string(index + 1) + ": ";
    if (!item.isDictionary()) return fail(error, where + "is not an object");
    if (item.contains("frame")) {
        const Value& f = item["frame"];
        if (!f.isInteger() || f.asInt() < 1) return fail(error, where + "\"frame\" must be a whole number from 1");
        entry.frame = long(f.asInt());
    }
    if (item.contains("time")) {
        const Value& t = item["time"];
        if (!finiteNumber(t) || t.asDouble() < 0) return fail(error, where + "\"time\" must be seconds from 0");
        entry.time = t.asDouble();
    }
    // Equal means both are given or neither is; step relies on one of them being there.
    if (entry.frame.has_value() == entry.time.has_value())
        return fail(error, where + "needs exactly one of \"frame\" and \"time\"");

    const int kinds = int(item.contains("touch")) + int(item.contains("tilt")) + int(item.contains("key")) +
                      int(item.contains("tap")) + int(item.contains("wheel")) + int(item.contains("text")) +
                      int(item.contains("mouse"));
    // The chain below takes the first kind it finds and treats what is left as a key, so it is
    // right only with exactly one.
    if (kinds != 1)
        return fail(error, where +
                               "needs exactly one of \"touch\", \"tilt\", \"key\", \"tap\", \"wheel\", \"text\" and \"mouse\"");
    if (item.contains("mouse")) {
        entry.kind = InputScript::Entry::Kind::Mouse;
        const Value& mouse = item["mouse"];
        if (mouse.isString() && (mouse.asString() == "down" || mouse.asString() == "up")) {
            entry.action = mouse.asString();
        } else {
            // Anything but an object becomes an empty value here, which the array check below
            // refuses with the same message as a bad move.
            const Value& by = mouse.isDictionary() ? mouse["move"] : Value();
            auto pixels = [](const Value& v) { return v.isInteger() && std::llabs(v.asInt()) <= 10000; };
            if (!by.isArray() || by.asArray().size() != 2 || !pixels(by.at(0)) || !pixels(by.at(1)))
                return fail(error, where + "\"mouse\" must be \"down\", \"up\" or {\"move\": [dx, dy]} in whole pixels within +-10000");
            entry.action = "move";
            entry.mouseX = int(by.at(0).asInt());
            entry.mouseY = int(by.at(1).asInt());
        }
    } else if (item.contains("text")) {
        entry.kind = InputScript::Entry::Kind::Text;
        if (!item["text"].isString() || item["text"].asString().empty())
            return fail(error, where + "\"text\" must be the text to type");
        entry.action = item["text"].asString();
    } else if (item.contains("tap")) {
        entry.kind = InputScript::Entry::Kind::Tap;
        if (!item["tap"].isString() || item["tap"].asString().empty())
            return fail(error, where + "\"tap\" must name a view");
        entry.action = item["tap"].asString();
    } else if (item.contains("wheel")) {
        entry.kind = InputScript::Entry::Kind::Wheel;
        if (!finiteNumber(item["wheel"]) || std::fabs(item["wheel"].asDouble()) > 100)
            return fail(error, where + "\"wheel\" must be notches within +-100");
        entry.wheel = item["wheel"].asDouble();
        // Always required for a wheel, since play reads the position without asking whether there
        // is one.
        const Value& at = item["at"];
        if (!at.isArray() || at.asArray().size() != 2 || !finiteNumber(at.at(0)) || !finiteNumber(at.at(1)))
            return fail(error, where + "a wheel needs \"at\": [x, y] in points");
        entry.at = Point{float(at.at(0).asDouble()), float(at.at(1).asDouble())};
    } else if (item.contains("touch")) {
        entry.kind = InputScript::Entry::Kind::Touch;
        entry.action = item["touch"].asString();
        if (entry.action != "down" && entry.action != "move" && entry.action != "up")
            return fail(error, where + "\"touch\" must be \"down\", \"move\" or \"up\"");
        // Only "up" may leave the position out; play then lifts the finger where it last was.
        if (item.contains("at")) {
            const Value& at = item["at"];
            if (!at.isArray() || at.asArray().size() != 2 || !finiteNumber(at.at(0)) || !finiteNumber(at.at(1)))
                return fail(error, where + "\"at\" must be [x, y] in points");
            entry.at = Point{float(at.at(0).asDouble()), float(at.at(1).asDouble())};
        } else if (entry.action != "up") {
            return fail(error, where + "a touch " + entry.action + " needs \"at\"");
        }
    } else if (item.contains("tilt")) {
        entry.kind = InputScript::Entry::Kind::Tilt;
        const Value& tilt = item["tilt"];
        if (!tilt.isDictionary()) return fail(error, where + "\"tilt\" must be {\"pitch\", \"roll\", \"yaw\"}");
        for (const auto& [name, slot] : {std::pair{"pitch", &entry.attitude.pitch}, std::pair{"roll", &entry.attitude.roll},
                                        std::pair{"yaw", &entry.attitude.yaw}}) {
            // An angle left out keeps the entry's default, not the tilt of the moment: play hands
            // over the whole attitude.
            if (!tilt.contains(name)) continue;
            if (!finiteNumber(tilt[name]) || std::fabs(tilt[name].asDouble()) > 3.2)
                return fail(error, where + "\"" + name + "\" must be radians within +-3.2");
            *slot = tilt[name].asDouble();
        }
        if (item.contains("ramp")) {
            if (!finiteNumber(item["ramp"]) || item["ramp"].asDouble() < 0)
                return fail(error, where + "\"ramp\" must be seconds from 0");
            entry.ramp = item["ramp"].asDouble();
        }
    } else {
        entry.kind = InputScript::Entry::Kind::Key;
        if (!item["key"].isString() || item["key"].asString().empty())
            return fail(error, where + "\"key\" must be a key name");
        entry.action = item["key"].asString();
    }
    return true;
}

}  // namespace

// No script comes back when the file cannot be read or its content is refused; error, if given,
// says which.
std::optional<InputScript> InputScript::load(const std::filesystem::path& file, std::string* error) {
    std::string why;
    auto text = readFile(file, &why, kOutsideFileLimit);
    if (!text) {
        fail(error, "cannot read " + file.string() + ": " + why);
        return std::nullopt;
    }
    return parse(*text, error);
}

std::optional<InputScript> InputScript::parse(const std::string& text, std::string* error) {
    std::string why;
    auto document = parseJson(text, &why);
    if (!document) {
        fail(error, "not JSON: " + why);
        return std::nullopt;
    }
    if (!document->isArray()) {
        fail(error, "the script must be a list of entries");
        return std::nullopt;
    }
    InputScript script;
    const auto& items = document->asArray();
    for (size_t i = 0; i < items.size(); ++i) {
        Entry entry;
        if (!readEntry(items[i], i, entry, error)) return std::nullopt;
        script.entries_.push_back(entry);
    }
    // Runs parallel to entries_: step uses the same index for both, so the two must stay the same
    // length.
    script.played_.assign(script.entries_.size(), false);
    return script;
}

// In file order, and a key used twice is listed twice.
std::vector<std::string> InputScript::keys() const {
    std::vector<std::string> names;
    for (const auto& e : entries_)
        if (e.kind == Entry::Kind::Key) names.push_back(e.action);
    return names;
}

std::vector<std::string> InputScript::taps() const {
    std::vector<std::string> names;
    for (const auto& e : entries_)
        if (e.kind == Entry::Kind::Tap) names.push_back(e.action);
    return names;
}

// Call it with rising frames and times. An entry whose moment was skipped still plays: one for
// frame 10 goes out when the first call is for frame 12.
void InputScript::step(long frame, double seconds) {
    // Each entry plays once, as soon as it is due; file order decides among the due ones.
    for (size_t i = 0; i < entries_.size() && !stopped_; ++i) {
        const Entry& e = entries_[i];
        // The small allowance is for times added up from steps such as 1/60 s, which can land a
        // hair under the written time and would delay the entry by a step.
        const bool due = e.frame ? *e.frame <= frame : *e.time <= seconds + 1e-9;
        if (!due || played_[i]) continue;
        const bool retry = waitingTap_ == i;
        // A tap that is being asked again has already waited for the work once; doing so at each
        // retry would hold up every step.
        if (isMove(e) && !retry) waitForPendingWork();
        if (e.kind == Entry::Kind::Tap) {
            if (!playTap(i, seconds)) break;  // it waits for its view; what comes after it waits too
        } else {
            play(e);
        }
        // Also reached by a tap that was given up: it counts as played, and stopped_ then ends the
        // loop.
        played_[i] = true;
        ++playedCount_;
        if (stopped_) QM_LOG_ERROR("input: the replay stops at entry %zu: %s", i + 1, stopReason_.c_str());
    }
}

// Seconds from an arbitrary start, so only differences between two readings mean anything. A clock
// that was set replaces the steady one.
double InputScript::wallSeconds() const {
    if (wallClock_) return wallClock_();
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// False means only "not yet, ask again at the next step". True means the entry is done with,
// either tapped or given up with stopped_ set.
bool InputScript::playTap(size_t index, double seconds) {
    const Entry& e = entries_[index];
    // Stands when there is no handler; a handler that refuses can put its own reason here.
    std::string why = "nothing takes taps in this run";
    const bool handled = tapHandler_ != nullptr;
    if (handled && tapHandler_(e.action, &why)) {
        if (waitingTap_)
            QM_LOG_INFO("input: \"%s\" tapped after waiting %ld frames for it", e.action.c_str(), waitedSteps_);
        waitingTap_.reset();
        return true;
    }
    // Hidden or covered now, perhaps not once the screen has settled: asked again at the next step.
    if (handled && !waitingTap_) {
        // The wait is timed from the first refusal, on both clocks; later refusals leave these
        // marks alone.
        waitingTap_ = index;
        waitingSince_ = wallSeconds();
        waitingSinceReplay_ = seconds;
        waitedSteps_ = 0;
    }
    // Both clocks must pass the limit. A replay in virtual time can cover 600 frames, 10 s of its
    // own time, in under a second, too soon for work that takes real time; and a slow machine can
    // use up the real seconds in a few frames, before the screen has had its steps.
    const bool waitedLongEnough =
        wallSeconds() - waitingSince_ >= kTapWaitSeconds && seconds - waitingSinceReplay_ >= kTapWaitSeconds;
    if (handled && !waitedLongEnough) {
        ++waitedSteps_;
        return false;
    }
    // Without a handler this is reached at the first try, as no waiting could help.
    waitingTap_.reset();
    stopped_ = true;
    stopReason_ = "cannot tap \"" + e.action + "\": " + why;
    if (handled) stopReason_ += " (still after " + std::to_string(int(kTapWaitSeconds)) + " s)";
    return true;
}

void InputScript::addPendingWork(PendingWork work) { pending_.push_back(std::move(work)); }

// Keeps the caller here and runs the main loop until no registered work is in flight or each kind
// has used up its bound.
void InputScript::waitForPendingWork() {
    if (pending_.empty()) return;
    using Seconds = std::chrono::duration<double>;
    // The bounds are real seconds, whatever clock the replay runs on.
    const auto start = std::chrono::steady_clock::now();
    // Lasts for this call only: a kind given up on now is waited for again before the next move.
    std::vector<bool> givenUp(pending_.size(), false);
    // The loop's own limit is this plus one second, so each kind reaches its bound, and its
    // warning, before the loop is cut off.
    double longest = 0;
    for (const PendingWork& work : pending_) longest = std::max(longest, work.boundSeconds);
    // Every kind at once: the answer to one may start another (a reply that sends the next request).
    // Then the tasks the answers posted run too (a view shown a pass later), a few passes at most.
    constexpr int kFollowUpPasses = 16;
    // Counts the checks that find every answer in but tasks still due. The 17th ends the wait, so
    // a task that keeps posting itself cannot hold the replay until the time limit.
    int followUps = 0;
    RunLoop::main().runUntil(
        [&] {
            const double waited = Seconds(std::chrono::steady_clock::now() - start).count();
            bool settled = true;
            for (size_t k = 0; k < pending_.size(); ++k) {
                if (givenUp[k]) continue;
                // A kind without a counter has nothing to wait for.
                const size_t left = pending_[k].inFlight ? pending_[k].inFlight() : 0;
                if (left == 0) continue;
                if (waited >= pending_[k].boundSeconds) {
                    givenUp[k] = true;
                    QM_LOG_WARN("input: %zu %s still in flight after %g s; the replay goes on without them", left,
                                pending_[k].name.c_str(), pending_[k].boundSeconds);
                    continue;
                }
                // One kind still in flight is enough to go on, but the loop looks at the others
                // too, so their bounds are checked in the same pass.
                settled = false;
            }
            return settled && (!RunLoop::main().hasWorkDue() || ++followUps > kFollowUpPasses);
        },
        longest + 1.0);
}

// Sends one entry to whatever takes its kind. A key, text or mouse entry that is refused stops the
// replay; touch and wheel entries are passed over when the run has no touch input.
void InputScript::play(const Entry& e) {
    switch (e.kind) {
        case Entry::Kind::Key:
            // Without a key handler the entry is passed over, while text and mouse entries stop
            // the replay when nobody takes them.
            if (keyHandler_ && !keyHandler_(e.action)) {
                stopped_ = true;
                stopReason_ = "the key \"" + e.action + "\" does nothing here";
            }
            break;
        case Entry::Kind::Tap:
            break;  // playTap
        case Entry::Kind::Text: {
            std::string why = "nothing takes typing in this run";
            if (textHandler_ && textHandler_(e.action, &why)) break;
            stopped_ = true;
            stopReason_ = "cannot type: " + why;
            break;
        }
        case Entry::Kind::Mouse: {
            std::string why = "this run has no window's mouse";
            if (mouseHandler_ && mouseHandler_(e, &why)) break;
            stopped_ = true;
            stopReason_ = "cannot use the mouse: " + why;
            break;
        }
        case Entry::Kind::Wheel:
            // readEntry has made sure that a wheel entry has its position.
            if (touch_) touch_->deliverWheel(WheelEvent{*e.at, 0, float(e.wheel)});
            break;
        case Entry::Kind::Tilt:
            if (!motion_) {
                // Said once per script, however many tilt entries follow.
                if (!warnedNoMotion_) QM_LOG_WARN("input: this run has no scripted tilt; tilt entries are ignored");
                warnedNoMotion_ = true;
                break;
            }
            // The ramp starts when the entry plays: with the clock at 4 s and a ramp of 0.5, the
            // attitude is set as a key for 4.5 s. Without a ramp it applies at once.
            if (e.ramp > 0)
                motion_->addKey(Clock::shared().monotonic() + e.ramp, e.attitude);
            else
                motion_->setAttitude(e.attitude);
            break;
        case Entry::Kind::Touch: {
            if (!touch_) break;
            // After a down at (100, 50) and a move to (120, 50), an "up" without a position ends
            // at (120, 50).
            const Point at = e.at.value_or(lastTouch_);
            Touch finger;
            // The same id throughout, so the script plays a single finger and its phases belong
            // together.
            finger.id = 1;
            finger.location = at;
            finger.previousLocation = lastTouch_;
            finger.timestamp = Clock::shared().monotonic();
            TouchPhase phase = TouchPhase::Began;
            if (e.action == "move") phase = TouchPhase::Moved;
            if (e.action == "up") phase = TouchPhase::Ended;
            // A move or an end must follow a began; one without a finger down is dropped and
            // leaves lastTouch_ as it was.
            if (phase != TouchPhase::Began && !fingerDown_) {
                QM_LOG_WARN("input: touch %s without a finger down; ignored", e.action.c_str());
                break;
            }
            finger.phase = phase;
            // Set only after previousLocation has taken the old place, and before delivery, so the
            // state is up to date while the game handles the touch.
            lastTouch_ = at;
            fingerDown_ = phase != TouchPhase::Ended;
            touch_->deliver(phase, {finger});
            break;
        }
    }
}

}  // namespace qm
