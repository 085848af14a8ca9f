#pragma once
#include <filesystem>
#include <string>

#include "libs/remoteconfig/BRMJSONRemoteConfig.h"

namespace qm {

// Remote settings document of the game, fetched as "config/remote_config.json"
// from the edition's folder on the publisher's host; until a download succeeds the
// bundled copy is used. AppDelegate wires its key paths to the notifications,
// promotions and ads components.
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
