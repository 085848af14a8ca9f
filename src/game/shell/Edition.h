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
};

}  // namespace qm
