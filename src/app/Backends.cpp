#include "app/Backends.h"

#include <memory>

#include "core/Clock.h"
#include "core/Log.h"
#include "core/RunLoop.h"
#include "platform/Display.h"
#include "platform/headless/FixedDevice.h"
#include "platform/headless/HeadlessApp.h"
#include "platform/headless/HeadlessDisplay.h"
#include "platform/headless/MemorySecureStore.h"
#include "platform/headless/ScheduledNotifications.h"

namespace qm {

Backends::Choice Backends::create(const BackendOptions& options) {
    if (!options.headless) {
        // ---- Desktop backends plug in here --------------------------------------
        // The SDL2 window with its GL ES 1.1 context (Display, Graphics), the real
        // clock, FileSecureStore and StoredNotifications from platform/desktop/.
        // Until the window exists the game runs on the headless backends.
        QM_LOG_WARN("backends: the desktop window is not available yet; running headless");
    }
    Choice choice = headless(options);
    const Display& display = *choice.platform.display;
    QM_LOG_INFO("backends: %s (display %gx%g points, scale %g)", choice.name.c_str(),
                double(display.sizeInPoints().width), double(display.sizeInPoints().height), double(display.scale()));
    return choice;
}

Backends::Choice Backends::headless(const BackendOptions&) {
    auto clock = std::make_shared<VirtualClock>(RealClock().now());
    Clock::setShared(clock);
    RunLoop::resetMain(clock);

    Choice choice;
    choice.name = "headless";
    choice.virtualTime = true;
    auto device = std::make_shared<FixedDevice>();
    Platform& p = choice.platform;
    p.app = std::make_shared<HeadlessApp>();
    p.display = std::make_shared<HeadlessDisplay>(device->screenSizeInPoints(), device->screenScale());
    p.device = device;
    p.secureStore = std::make_shared<MemorySecureStore>();
    p.notifications = std::make_shared<ScheduledNotifications>();
    return choice;
}

}  // namespace qm
