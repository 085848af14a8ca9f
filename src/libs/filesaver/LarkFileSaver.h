#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/Value.h"
#include "libs/filesaver/LarkSaveProtocol.h"

namespace qm {

// Keeps one object under a string key, in a file of its own (file type 1) or in
// the user defaults (any other type), optionally enciphered with a key derived
// from the device identifier.
//
// Enciphered form: the object is put in a keyed archive, the archive's bytes are
// enciphered with AES-256-CBC (PKCS #7 padding, zero IV, no header) and the back
// end stores those bytes as a data object. The saver caches nothing.
class LarkFileSaver {
public:
    static constexpr int32_t kFileTypeFile = 1;
    static constexpr int32_t kFileTypeUserDefaults = 0;

    LarkFileSaver(int32_t fileType, bool useCryptography);
    static std::shared_ptr<LarkFileSaver> initWithFileTypeToSaveUseCryptography(int32_t fileType, bool useCryptography);

    // False (and nothing stored) for a null object, a failed encryption or a failed write.
    bool saveObjectWithKey(const Value& object, const std::string& key, std::string* error = nullptr);
    // Nothing for a missing key, an unreadable archive, or data that do not decipher
    // under this device's key; `error` says which (empty for a plain missing key).
    std::optional<Value> recoverObjectWithKey(const std::string& key, std::string* error = nullptr);

    bool useCryptography() const { return useCryptography_; }
    LarkSaveProtocol& saveProtocol() { return *saveProtocol_; }

    // SHA-256 of the device identifier's text; nothing while there is no identifier.
    static std::optional<std::array<uint8_t, 32>> getEncryptDecryptKey();
    static std::optional<Value::Data> encryptData(const Value::Data& data);
    // Nothing on a wrong key or bad padding.
    static std::optional<Value::Data> decryptData(const Value::Data& data);

private:
    bool useCryptography_;
    std::unique_ptr<LarkSaveProtocol> saveProtocol_;
};

}  // namespace qm
