#include "libs/analytics/GameAnalytics.h"

#include <mutex>

#include "core/Log.h"

namespace qm {
namespace {

std::mutex gListenerMutex;
GameAnalytics::Listener gListener;

}  // namespace

void GameAnalytics::sendEvent(const std::string& name) { sendEventWithParameters(name, Value()); }

void GameAnalytics::sendEventWithParameters(const std::string& name, const Value& parameters) {
    QM_LOG_DEBUG("GameAnalytics: %s", name.c_str());
    Listener listener;
    {
        std::lock_guard lock(gListenerMutex);
        listener = gListener;
    }
    if (listener) listener(name, parameters);
}

void GameAnalytics::setListener(Listener listener) {
    std::lock_guard lock(gListenerMutex);
    gListener = std::move(listener);
}

}  // namespace qm
