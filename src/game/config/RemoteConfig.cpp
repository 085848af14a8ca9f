/*
 * Supplies the one shared settings object, created on first use, and tells its base class where
 * the download and the bundled copy lie.
 */
#include "game/config/RemoteConfig.h"

#include <memory>
#include <mutex>

#include "core/Paths.h"
#include "core/SharedInstance.h"
#include "game/support/Edition.h"

namespace qm {
RemoteConfig& RemoteConfig::sharedInstance() {
    return SharedInstance<RemoteConfig>::get([] { return PVBaseRemoteConfig::create<RemoteConfig>(); });
}

std::shared_ptr<RemoteConfig> RemoteConfig::sharedPointer() {
    // Called only to make sure the instance exists, so that existingShared() has an owner to hand
    // out.
    sharedInstance();
    return SharedInstance<RemoteConfig>::existingShared();
}

void RemoteConfig::resetSharedInstance() { SharedInstance<RemoteConfig>::reset(); }

std::string RemoteConfig::remoteFileLocation() const { return Edition::publisherDocumentUrl(kDocumentPath); }

std::filesystem::path RemoteConfig::embeddedDocumentLocation() const {
    return Paths::shared().resource("remote_config.json");
}

}  // namespace qm
