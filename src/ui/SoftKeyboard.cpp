#include "ui/SoftKeyboard.h"

#include "core/NotificationCenter.h"
#include "core/Value.h"
#include "platform/KeyboardInput.h"
#include "platform/Platform.h"
#include "ui/TimingFunction.h"
#include "ui/Window.h"

namespace qm {
namespace {

bool& shown() {
    static bool value = false;
    return value;
}

Value frameValue(const Rect& r) {
    return Value(Value::Array{Value(double(r.origin.x)), Value(double(r.origin.y)), Value(double(r.size.width)),
                              Value(double(r.size.height))});
}

void post(const char* name) {
    Size screen{480, 320};
    if (Window* w = Window::keyWindow()) screen = w->sizeInPoints();
    const Rect bottom{{0, screen.height}, {screen.width, 0}};
    Value::Dictionary info;
    info["animationDuration"] = Value(SoftKeyboard::kAnimationDuration);
    info["animationCurve"] = Value(int64_t(AnimationCurve::EaseInOut));
    info["frameBegin"] = frameValue(bottom);
    info["frameEnd"] = frameValue(bottom);
    NotificationCenter::defaultCenter().post(name, nullptr, Value(std::move(info)));
}

void setPlatformInput(bool active) {
    if (KeyboardInput* keyboard = Platform::shared().keyboard.get()) keyboard->setTextInputActive(active);
}

}  // namespace

void SoftKeyboard::show() {
    if (shown()) return;
    shown() = true;
    setPlatformInput(true);
    post(kWillShowNotification);
    post(kDidShowNotification);
}

void SoftKeyboard::hide() {
    if (!shown()) return;
    shown() = false;
    setPlatformInput(false);
    post(kWillHideNotification);
    post(kDidHideNotification);
}

bool SoftKeyboard::isShown() { return shown(); }

void SoftKeyboard::reset() { shown() = false; }

}  // namespace qm
