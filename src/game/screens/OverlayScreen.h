#pragma once

namespace qm {

// What the overlay screens share.

// The device reports the tablet idiom (the overlays then use their tablet layouts and sizes).
bool overlayIsOnTablet();

}  // namespace qm
