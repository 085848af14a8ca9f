/*
 * Tells the paid edition from the free one by comparing two settings, and picks the publisher's
 * base address to match.
 */
#include "game/support/Edition.h"

#include "core/Settings.h"

namespace qm {

std::string Edition::bundleIdentifier() { return Settings::shared().getString("app.bundleIdentifier"); }

bool Edition::isPaid() {
    const std::string paid = Settings::shared().getString("app.paidBundleIdentifier");
    // Without the first test, two empty identifiers would compare equal and count as paid.
    return !paid.empty() && bundleIdentifier() == paid;
}

std::string Edition::publisherDocumentUrl(const std::string& path, bool freeFolder) {
    const bool paidFolder = !freeFolder && isPaid();
    std::string base = Settings::shared().getString(paidFolder ? "publisher.paidBaseUrl" : "publisher.freeBaseUrl");
    if (base.empty()) return {};
    // A single slash joins the two: base "files/" and path "/a.html" give "files/a.html".
    if (base.back() != '/') base += '/';
    return base + (!path.empty() && path.front() == '/' ? path.substr(1) : path);
}

}  // namespace qm
