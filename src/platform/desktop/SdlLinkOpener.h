#pragma once
#include "platform/LinkOpener.h"

namespace qm {

// Links open in the desktop's browser through SDL's URL opener.
class SdlLinkOpener : public LinkOpener {
protected:
    bool open(const std::string& url) override;
};

}  // namespace qm
