#include "platform/headless/FixedDevice.h"

#ifndef QM_VERSION
#define QM_VERSION "0.0.0"
#endif

namespace qm {

FixedDevice::FixedDevice() : appVersion_(QM_VERSION) {}

}  // namespace qm
