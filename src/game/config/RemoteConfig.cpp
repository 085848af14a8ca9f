#include "game/config/RemoteConfig.h"

#include <memory>
#include <mutex>

#include "core/Paths.h"
#include "game/support/Edition.h"

namespace qm {
namespace {

std::mutex instanceMutex;
std::shared_ptr<RemoteConfig> instance;

}  // namespace

RemoteConfig& RemoteConfig::sharedInstance() {
    std::lock_guard lock(instanceMutex);
    if (!instance) instance = PVBaseRemoteConfig::create<RemoteConfig>();
    return *instance;
}

void RemoteConfig::resetSharedInstance() {
    std::lock_guard lock(instanceMutex);
    instance.reset();
}

std::string RemoteConfig::remoteFileLocation() const { return Edition::publisherDocumentUrl(kDocumentPath); }

std::filesystem::path RemoteConfig::embeddedDocumentLocation() const {
    return Paths::shared().resource("remote_config.json");
}

}  // namespace qm
