#pragma once
#include <functional>
#include <string>

#include "core/Value.h"

namespace qm {

// The one door through which the game reports analytics events.
// For now events are only logged and handed to an optional listener; the
// analytics services behind it come later.
class GameAnalytics {
public:
    static void sendEvent(const std::string& name);
    static void sendEventWithParameters(const std::string& name, const Value& parameters);

    // Sees every event sent (tests); nullptr removes it.
    using Listener = std::function<void(const std::string& name, const Value& parameters)>;
    static void setListener(Listener listener);
};

}  // namespace qm
