/*
 * Takes the version from the build's QM_VERSION, or "0.0.0" without one.
 */
#include "platform/headless/FixedDevice.h"

#include "core/Settings.h"

#ifndef QM_VERSION
#define QM_VERSION "0.0.0"
#endif

namespace qm {

FixedDevice::FixedDevice()
    : appVersion_(QM_VERSION), bundleIdentifier_(Settings::shared().getString("app.bundleIdentifier")) {}

}  // namespace qm
