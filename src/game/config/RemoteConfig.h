#pragma once
#include <filesystem>
#include <string>

#include "libs/remoteconfig/BRMJSONRemoteConfig.h"

namespace qm {

// The game's remote configuration: "config/remote_config.json" in the edition's
// folder on the publisher's static file host, with the copy shipped in the
// resources until one has been downloaded. The application delegate maps its
// key paths onto the notification, promotion and advertising components.
class RemoteConfig : public BRMJSONRemoteConfig {
public:
    static constexpr const char* kDocumentPath = "config/remote_config.json";

    static RemoteConfig& sharedInstance();
    // The same, as the shared owner (for components that keep it).
    static std::shared_ptr<RemoteConfig> sharedPointer();
    static void resetSharedInstance();  // tests

    std::string remoteFileLocation() const override;
    void setupMapping() override {}
    std::filesystem::path embeddedDocumentLocation() const override;
};

}  // namespace qm
