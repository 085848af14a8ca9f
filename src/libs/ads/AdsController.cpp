#include "libs/ads/AdsController.h"

#include <memory>

namespace qm {
namespace {

std::unique_ptr<AdsController>& slot() {
    static std::unique_ptr<AdsController> controller;
    return controller;
}

}  // namespace

AdsController& AdsController::instance() {
    if (!slot()) slot().reset(new AdsController());
    return *slot();
}

void AdsController::resetInstance() { slot().reset(); }

}  // namespace qm
