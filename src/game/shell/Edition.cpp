/*
 * Compares two settings on each call; an empty paid identifier means free, even if both are empty.
 */
#include "game/shell/Edition.h"

#include "core/Settings.h"

namespace qm {

std::string Edition::bundleIdentifier() { return Settings::shared().getString("app.bundleIdentifier"); }

bool Edition::isPaid() {
    const std::string paid = Settings::shared().getString("app.paidBundleIdentifier");
    return !paid.empty() && bundleIdentifier() == paid;
}

}  // namespace qm
