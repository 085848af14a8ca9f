/*
 * Creates the one manager on first use and answers group lookups from its in-memory map, where a
 * key nobody has set counts as group 0.
 */
#include "game/shell/ABTestManagerSniper.h"

#include <memory>

namespace qm {
namespace {

std::unique_ptr<ABTestManagerSniper> gShared;

}  // namespace

ABTestManagerSniper& ABTestManagerSniper::sharedABTestManager() {
    if (!gShared) gShared.reset(new ABTestManagerSniper());
    return *gShared;
}

// Ends the lifetime of references handed out earlier; the next sharedABTestManager() call builds a
// manager without groups.
void ABTestManagerSniper::resetShared() { gShared.reset(); }

int ABTestManagerSniper::getTestForTestKey(const std::string& key) const {
    auto it = groups_.find(key);
    return it == groups_.end() ? 0 : it->second;
}

}  // namespace qm
