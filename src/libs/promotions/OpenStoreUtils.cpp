/*
 * Turns a promotion's configured link into the final one and hands it to the platform's link
 * opener, whose answer is returned.
 */
#include "libs/promotions/OpenStoreUtils.h"

#include "core/Log.h"
#include "platform/LinkOpener.h"
#include "platform/Platform.h"

namespace qm {

std::string OpenStoreUtils::resolvedURL(const std::string& url, const std::string& fallback) {
    const std::optional<std::string> id = adid();
    std::string link = !id && !fallback.empty() ? fallback : url;
    const std::string tag = "<adid>", replacement = id.value_or("");
    // The search resumes behind the inserted text, so a replacement is not scanned again. With an
    // empty identifier, "id=<adid>&x=1" becomes "id=&x=1".
    for (size_t at = link.find(tag); at != std::string::npos; at = link.find(tag, at + replacement.size()))
        link.replace(at, tag.size(), replacement);
    return link;
}

bool OpenStoreUtils::openURLOrNullADIDURL(const std::string& url, const std::string& fallback) {
    const std::string link = resolvedURL(url, fallback);
    auto links = Platform::shared().links;
    if (!links) {
        QM_LOG_WARN("PromotionsLib: nothing can open links; the promotion's link stays closed");
        return false;
    }
    return links->openAllowedURL(link);
}

}  // namespace qm
