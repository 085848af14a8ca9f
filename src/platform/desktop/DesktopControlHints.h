#pragma once
#include "platform/ControlHints.h"

namespace qm {

// The hints in a window's words: the mouse aims, the left button steadies and
// shoots, C levels the aim again.
class DesktopControlHints : public ControlHints {
public:
    std::string words(const std::string& text) const override;
};

}  // namespace qm
