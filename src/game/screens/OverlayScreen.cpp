/*
 * Gives the overlay screens their tablet check and their common way of leaving.
 */
#include "game/screens/OverlayScreen.h"

#include "platform/Device.h"
#include "platform/Platform.h"
#include "ui/View.h"
#include "ui/ViewAnimation.h"

namespace qm {

bool overlayIsOnTablet() {
    Device* device = Platform::shared().device.get();
    // Without a device object the answer is false, so the phone layout is used.
    return device && device->idiom() == Idiom::Tablet;
}

void slideOverlayOutUpwards(const std::shared_ptr<View>& view, float parentWidth, uint32_t options,
                            std::function<void()> done) {
    const float height = view->bounds().size.height;
    view->setCenter({parentWidth / 2, height / 2});
    // For a height of 320 the centre goes from 160 to -160, leaving the lower edge at 0.
    ViewAnimation::animate(0.2, 0, options, [view, parentWidth, height] { view->setCenter({parentWidth / 2, -height / 2}); },
                           [done = std::move(done)](bool) { done(); });
}

}  // namespace qm
