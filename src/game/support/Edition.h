#pragma once
#include <string>

namespace qm {

// Free or paid edition: the build is the paid edition exactly when its bundle
// identifier (setting "app.bundleIdentifier") equals the paid edition's
// identifier (setting "app.paidBundleIdentifier"); anything else is free.
class Edition {
public:
    static bool isPaid();
    static std::string bundleIdentifier();

    // The address of a document on the publisher's static file host: the base
    // address of the edition's folder (settings "publisher.freeBaseUrl" and
    // "publisher.paidBaseUrl"), or of the free edition's folder when asked, with
    // the document's path appended. Empty when that base address is not set.
    static std::string publisherDocumentUrl(const std::string& path, bool freeFolder = false);
};

}  // namespace qm
