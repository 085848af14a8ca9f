#pragma once
#include <cstdint>
#include <functional>
#include <memory>

namespace qm {

class View;

// What the overlay screens share.

// The device reports the tablet idiom (the overlays then use their tablet layouts and sizes).
bool overlayIsOnTablet();

// The leaving slide of the loading overlay and the dialog: the view's upper edge
// on the parent's, then 0.2 s up out of sight; then done.
void slideOverlayOutUpwards(const std::shared_ptr<View>& view, float parentWidth, uint32_t options,
                            std::function<void()> done);

}  // namespace qm
