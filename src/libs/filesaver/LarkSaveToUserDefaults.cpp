/*
 * Keeps objects in the shared user defaults under the caller's key, unchanged and with no prefix.
 */
#include "libs/filesaver/LarkSaveToUserDefaults.h"

#include "core/Log.h"
#include "core/UserDefaults.h"

namespace qm {

bool LarkSaveToUserDefaults::saveObjectWithKey(const Value& object, const std::string& key, std::string* error) {
    auto& defaults = UserDefaults::standard();
    defaults.setObject(key, object);
    // The object has already been handed to the defaults at this point, so false means only that
    // writing them out failed.
    if (!defaults.synchronize()) {
        if (error) *error = "user defaults could not be written";
        QM_LOG_ERROR("LarkSaveToUserDefaults: writing %s failed", key.c_str());
        return false;
    }
    return true;
}

std::optional<Value> LarkSaveToUserDefaults::recoverObjectFromKey(const std::string& key, std::string*) {
    auto& defaults = UserDefaults::standard();
    // A missing key gives nothing, and the unnamed error parameter is never filled.
    if (!defaults.hasKey(key)) return std::nullopt;
    return defaults.objectForKey(key);
}

}  // namespace qm
