#pragma once

namespace qm {

// The "inmobi" banner listener: the game makes no such banner, so it has nothing to hear.
class AdsControllerIMBannerDelegate {};

}  // namespace qm
