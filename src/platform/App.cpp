/*
 * Maps each lifecycle event to a string literal, so callers never free the result.
 */
#include "platform/App.h"

namespace qm {

const char* appEventName(AppEvent e) {
    switch (e) {
        case AppEvent::Launched: return "Launched";
        case AppEvent::BecameActive: return "BecameActive";
        case AppEvent::WillResignActive: return "WillResignActive";
        case AppEvent::DidEnterBackground: return "DidEnterBackground";
        case AppEvent::WillEnterForeground: return "WillEnterForeground";
        case AppEvent::WillTerminate: return "WillTerminate";
        case AppEvent::MemoryWarning: return "MemoryWarning";
        case AppEvent::OpenUrl: return "OpenUrl";
    }
    // Reached only by a value outside the enumerators, such as a bad cast; the switch has no
    // default.
    return "Unknown";
}

}  // namespace qm
