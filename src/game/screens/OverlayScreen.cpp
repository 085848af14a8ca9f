#include "game/screens/OverlayScreen.h"

#include "platform/Device.h"
#include "platform/Platform.h"

namespace qm {

bool overlayIsOnTablet() {
    Device* device = Platform::shared().device.get();
    return device && device->idiom() == Idiom::Tablet;
}

}  // namespace qm
