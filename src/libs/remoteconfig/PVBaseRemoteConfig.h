#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/RunLoop.h"
#include "core/Value.h"
#include "libs/http/HTTPError.h"
#include "libs/remoteconfig/PVBaseRemoteConfigProtocol.h"
#include "platform/Http.h"

namespace qm {

// Name of the notification posted (sender: the configuration) on every status change.
inline constexpr const char* kPVRemoteConfigStatusChangedNotification =
    "is.pellvane.RemoteConfig.statusChangedNotification";

// One configuration document from a server: the last good copy is kept in the
// user defaults and its values are handed out by key path, into the attributes
// of the configuration itself or to mapped components. Subclasses say where the
// document lives, how it is parsed and which key paths go where. Main thread only.
class PVBaseRemoteConfig {
public:
    enum Status : int32_t {
        kStatusNoValues = 0,     // nothing applied yet
        kStatusLocalValues = 1,  // stored or built-in values in use
        kStatusDownloading = 2,
        kStatusFailed = 3,       // the connection failed
        kStatusDownloaded = 4,   // a fresh document was parsed, stored and applied
    };
    using SuccessBlock = std::function<void()>;
    using FailureBlock = std::function<void(const HTTPError& error)>;
    using AttributeSetter = std::function<void(const Value& value)>;

    static constexpr const char* kServerErrorStatus = "Server answered with an error status";
    static constexpr const char* kNoParsedData = "No parsedData found";

    // Builds a configuration and runs init() once the object is whole, so the
    // subclass's mapping and storage keys are the ones used.
    template <class T, class... Args>
    static std::shared_ptr<T> create(Args&&... args) {
        auto config = std::make_shared<T>(std::forward<Args>(args)...);
        config->init();
        return config;
    }

    virtual ~PVBaseRemoteConfig();
    PVBaseRemoteConfig(const PVBaseRemoteConfig&) = delete;
    PVBaseRemoteConfig& operator=(const PVBaseRemoteConfig&) = delete;

    // Empty block lists, then setupMapping(), then loadConfig().
    void init();

    // Key path -> attribute of this object; the attribute takes its default at once.
    void mapRemoteKeyPathToLocalAttributeDefaultValue(const std::string& keyPath, const std::string& attribute,
                                                      const Value& defaultValue);
    void mapRemoteKeyPathToLocalAttributeDefaultValueJsonEncrypted(const std::string& keyPath,
                                                                   const std::string& attribute,
                                                                   const Value& defaultValue);
    void mapRemoteKeyPathToLocalAttributeDefaultInt(const std::string& keyPath, const std::string& attribute,
                                                    int32_t defaultValue);
    void mapRemoteKeyPathToLocalAttributeDefaultFloat(const std::string& keyPath, const std::string& attribute,
                                                      float defaultValue);
    void mapRemoteKeyPathToLocalAttributeDefaultDouble(const std::string& keyPath, const std::string& attribute,
                                                       double defaultValue);
    void mapRemoteKeyPathToLocalAttributeDefaultBool(const std::string& keyPath, const std::string& attribute,
                                                     bool defaultValue);

    // Key path -> component that takes the value through setValuesFromKey.
    void mapRemoteKeyPathToLocalClass(const std::string& keyPath, std::shared_ptr<PVBaseRemoteConfigProtocol> target);
    void mapRemoteKeyPathToLocalClassJsonEncrypted(const std::string& keyPath,
                                                   std::shared_ptr<PVBaseRemoteConfigProtocol> target);
    void mapRemoteKeyPathToLocalClassDefaultValues(const std::string& keyPath,
                                                   std::shared_ptr<PVBaseRemoteConfigProtocol> target,
                                                   const Value& defaultValues);
    void mapRemoteKeyPathToLocalClassDefaultValuesJsonEncrypted(const std::string& keyPath,
                                                                std::shared_ptr<PVBaseRemoteConfigProtocol> target,
                                                                const Value& defaultValues);

    // Applies the stored document (or else the embedded one), status 1, runs the success blocks.
    void loadConfig();
    void loadDefaults() { loadConfig(); }
    // Starts a download unless one runs.
    void downloadRemoteFile();
    bool needsToDownloadRemoteFile() const;
    // Queues the given blocks (either may be empty), then downloadRemoteFile().
    void executeBlockWhenDownloadedOnFailure(SuccessBlock success, FailureBlock failure);
    void executeAllSuccessBlocks();
    void executeAllFailureBlocks(const HTTPError& error);
    // The download gave nothing usable: status 1 (the local values stay), failure blocks run.
    void usingLocalConfigAndReturnError(const HTTPError& error);
    void statusChanged(int32_t status);
    int32_t PVRemoteConfigStatus() const { return status_; }

    // Connection callbacks (the URL loader delivers them on the main loop).
    void connectionDidReceiveResponse(const Http::Response& response);
    void connectionDidReceiveData(const uint8_t* data, size_t size);
    void connectionDidFailWithError(const Http::Error& error);
    void connectionDidFinishLoading();

    // What subclasses override.
    virtual std::string remoteFileLocation() const { return {}; }
    virtual void setupMapping() {}
    virtual std::optional<Value> parseDownloadedData(const Value::Data& data);
    virtual double redownloadRate() const { return 0.0; }
    virtual double timeoutInterval() const { return 30.0; }
    // The longest document taken; a longer answer is aborted (and logged) and the stored one stays.
    virtual size_t maxDocumentBytes() const { return Http::kDefaultMaxBodyBytes; }
    virtual std::string defaultsKeyStoredValues() const { return "is.brm.RemoteConfig.config"; }
    virtual std::string defaultsKeyLastDownload() const { return "is.brm.RemoteConfig.lastDownload"; }
    // Entity tag of the stored document, sent back so an unchanged document is not sent again.
    virtual std::string defaultsKeyStoredETag() const { return defaultsKeyStoredValues() + ".eTag"; }
    // A document shipped with the game, used while nothing has been downloaded; none by default.
    virtual std::filesystem::path embeddedDocumentLocation() const { return {}; }
    virtual void applyMapping(const Value& document);

    // Encrypted fields: AES-CBC, PKCS #7 padding, zero IV; the key's length picks AES-128/192/256.
    void configureCryptoKey(const std::string& key) { cryptoKey_ = key; }
    std::optional<Value::Data> encryptData(const Value::Data& data) const;
    static std::optional<std::string> decryptKeyError(const std::string& base64Text, const std::string& key,
                                                      std::string* error = nullptr);

    // Attributes reachable by name (set by the mapping); subclasses register theirs.
    void registerAttribute(const std::string& name, AttributeSetter setter);
    bool setAttribute(const std::string& name, const Value& value);  // false (logged) when unknown

    // The value under a dotted key path of nested dictionaries, or nullptr.
    static const Value* valueForKeyPath(const Value& document, const std::string& keyPath);
    // The document as a property list can hold it: null members and elements left out.
    static Value withoutNulls(const Value& document);

    int32_t responseStatusCode() const { return responseStatusCode_; }
    const Value::Data& receivedData() const { return receivedData_; }
    const std::map<std::string, std::string>& mapping() const { return mapping_; }
    const std::map<std::string, std::shared_ptr<PVBaseRemoteConfigProtocol>>& classMapping() const {
        return classMapping_;
    }
    const std::map<std::string, bool>& encryptedJsonFields() const { return encryptedJsonFields_; }
    size_t successBlockCount() const { return successBlockArray_.size(); }
    size_t failureBlockCount() const { return failureBlockArray_.size(); }
    const std::string& cryptoKey() const { return cryptoKey_; }

    // The URL loader; by default the platform's.
    void setHttp(std::shared_ptr<Http> http) { http_ = std::move(http); }

protected:
    PVBaseRemoteConfig() = default;

private:
    std::optional<Value> storedDocument() const;
    std::optional<Value> embeddedDocument();
    void storeDocument(const Value& document, const std::optional<std::string>& eTag);
    std::optional<std::string> decryptField(const std::string& keyPath, const Value& value) const;
    void cancelConnection();

    int32_t status_ = kStatusNoValues;
    int32_t responseStatusCode_ = 0;
    Value::Data receivedData_;
    std::optional<std::string> responseETag_;
    std::map<std::string, std::string> mapping_;
    std::map<std::string, std::shared_ptr<PVBaseRemoteConfigProtocol>> classMapping_;
    std::map<std::string, bool> encryptedJsonFields_;
    std::map<std::string, AttributeSetter> attributes_;
    std::vector<SuccessBlock> successBlockArray_;
    std::vector<FailureBlock> failureBlockArray_;
    std::string cryptoKey_;

    std::shared_ptr<Http> http_;
    std::shared_ptr<Http> activeHttp_;  // the loader the open connection belongs to
    Http::RequestId connection_ = 0;
    TimerId noConnectionTimer_ = 0;
};

}  // namespace qm
