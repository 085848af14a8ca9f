#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Geometry.h"

namespace qm {

enum class TouchPhase { Began, Moved, Ended, Cancelled };

// One finger on the screen, in window points.
struct Touch {
    int64_t id = 0;
    TouchPhase phase = TouchPhase::Began;
    Point location;
    Point previousLocation;
    double timestamp = 0;
    int tapCount = 1;
};

// Touches of one event, grouped by phase as the game receives them.
using TouchHandler = std::function<void(TouchPhase phase, const std::vector<Touch>& touches)>;

// The keys that edit text or answer a dialog.
enum class EditKey { Backspace, Delete, Return, Escape, Left, Right, Home, End, Tab };

// Typing: text as the keyboard composed it (UTF-8), or one edit key.
struct TextInputEvent {
    std::string text;
    std::optional<EditKey> key;
};
using TextInputHandler = std::function<void(const TextInputEvent& event)>;

// Keys held down for as long as an on-screen button would be (the duel's move buttons).
enum class HoldKey { MoveLeft, MoveRight };
using HoldKeyHandler = std::function<void(HoldKey key, bool down)>;

// The mouse wheel over a window point; dy > 0 when the wheel turns away from the player.
struct WheelEvent {
    Point location;
    float dx = 0, dy = 0;
};
using WheelHandler = std::function<void(const WheelEvent& event)>;

}  // namespace qm
