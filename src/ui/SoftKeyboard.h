#pragma once

namespace qm {

// The keyboard a text field raises while it is edited. On the desktop it is the
// physical keyboard, so it takes no room: the shown and hidden notifications
// still fire (screens follow them), with a frame of zero height at the bottom
// edge. User info: "animationDuration" (seconds), "animationCurve" (an
// AnimationCurve as a number), "frameBegin" and "frameEnd" ([x, y, w, h] in
// window points). Also tells the platform's keyboard input to deliver text.
class SoftKeyboard {
public:
    static constexpr const char* kWillShowNotification = "KeyboardWillShowNotification";
    static constexpr const char* kDidShowNotification = "KeyboardDidShowNotification";
    static constexpr const char* kWillHideNotification = "KeyboardWillHideNotification";
    static constexpr const char* kDidHideNotification = "KeyboardDidHideNotification";
    static constexpr double kAnimationDuration = 0.25;

    static void show();
    static void hide();
    static bool isShown();
    static void reset();  // tests: hidden, without notifications
};

}  // namespace qm
