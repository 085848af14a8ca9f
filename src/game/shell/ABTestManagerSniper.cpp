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

void ABTestManagerSniper::resetShared() { gShared.reset(); }

}  // namespace qm
