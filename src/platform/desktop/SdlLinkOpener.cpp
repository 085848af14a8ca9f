/*
 * Hands the link to SDL, and logs SDL's reason and returns false when that fails.
 */
#include "platform/desktop/SdlLinkOpener.h"

#include <SDL.h>

#include "core/Log.h"

namespace qm {

bool SdlLinkOpener::open(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    QM_LOG_WARN("The desktop's browser did not take the link: %s", SDL_GetError());
    return false;
}

}  // namespace qm
