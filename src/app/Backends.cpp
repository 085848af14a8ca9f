#include "app/Backends.h"

#include <memory>

#include "core/Clock.h"
#include "core/Log.h"
#include "core/RunLoop.h"
#include "platform/Display.h"
#include "platform/desktop/CurlHttp.h"
#include "platform/desktop/FileSecureStore.h"
#include "platform/desktop/StoredNotifications.h"
#include "platform/headless/FixedDevice.h"
#include "platform/headless/HeadlessApp.h"
#include "platform/headless/HeadlessDisplay.h"
#include "platform/headless/MemorySecureStore.h"
#include "platform/headless/ScheduledNotifications.h"

namespace qm {

Backends::Choice Backends::create(const BackendOptions& options) {
    Choice choice = headless(options);
    if (!options.headless) {
        // ---- Desktop backends plug in here --------------------------------------
        // The SDL2 window with its GL ES 1.1 context (Display, Graphics) and the real
        // clock replace the headless ones once they exist; until then a player's run
        // uses the headless display paced to real time, with the stores that persist.
        choice.platform.secureStore = std::make_shared<FileSecureStore>();
        choice.platform.notifications = std::make_shared<StoredNotifications>();
        choice.name = "desktop stores, headless display (no window yet)";
    }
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
    p.http = std::make_shared<CurlHttp>();  // real URL loading in every run; tests point it at loopback
    return choice;
}

}  // namespace qm
