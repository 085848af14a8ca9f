/*
 * Saves and recovers single objects through one of two back ends, with an optional cipher layer in
 * between. On a save the object is archived, enciphered and handed over as data; recovery undoes
 * these steps in reverse order. The constructor picks the back end and fixes whether the cipher is
 * used, so a key has to be read with the same settings it was saved with. Failures, exceptions
 * included, come back as false or nothing, with a text in the caller's error string if there is
 * one.
 */
#include "libs/filesaver/LarkFileSaver.h"

#include <openssl/evp.h>
#include <openssl/sha.h>

#include <exception>

#include "core/KeyedArchive.h"
#include "core/Log.h"
#include "libs/filesaver/LarkSaveToFile.h"
#include "libs/filesaver/LarkSaveToUserDefaults.h"
#include "libs/filesaver/LarkSecureUDID.h"

namespace qm {
namespace {

void setError(std::string* error, std::string message) {
    if (error) *error = std::move(message);
}

// AES-256-CBC, PKCS #7 padding, zero IV; nothing when the cipher reports an error.
std::optional<Value::Data> runCipher(const Value::Data& input, bool encrypt) {
    // Derived anew on each call, so a missing identifier fails this call only and a later one can
    // succeed.
    auto key = LarkFileSaver::getEncryptDecryptKey();
    if (!key) return std::nullopt;
    // Both directions must use the same IV. The stored bytes carry none, so changing it would
    // garble the first block of data already saved.
    const uint8_t iv[16] = {};
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    if (!ctx) return std::nullopt;
    // Padding adds 1 to 16 bytes, so one extra block is enough room: 20 bytes encipher to 32, and
    // 32 to 48.
    Value::Data out(input.size() + 16);
    int written = 0;
    int last = 0;
    // The steps stop at the first failure. When deciphering, the padding is checked only in the
    // final step, so the bytes written before it count for nothing until it succeeds.
    bool ok = EVP_CipherInit_ex(ctx, EVP_aes_256_cbc(), nullptr, key->data(), iv, encrypt ? 1 : 0) == 1 &&
              EVP_CipherUpdate(ctx, out.data(), &written, input.data(), int(input.size())) == 1 &&
              EVP_CipherFinal_ex(ctx, out.data() + written, &last) == 1;
    // Freed before the result is tested, so both outcomes release the context.
    EVP_CIPHER_CTX_free(ctx);
    if (!ok) return std::nullopt;
    // Cuts the buffer to what was produced. Enciphering 20 bytes allocates 36, gets 16 from the
    // update and 16 from the final step, and keeps 32.
    out.resize(size_t(written) + size_t(last));
    return out;
}

}  // namespace

LarkFileSaver::LarkFileSaver(int32_t fileType, bool useCryptography) : useCryptography_(useCryptography) {
    if (fileType == kFileTypeFile)
        saveProtocol_ = std::make_unique<LarkSaveToFile>();
    else
        saveProtocol_ = std::make_unique<LarkSaveToUserDefaults>();
    // Ask early, so that the identifier (or its retries) exists before the first encryption.
    if (useCryptography_) LarkSecureUDID::identifier();
}

std::shared_ptr<LarkFileSaver> LarkFileSaver::initWithFileTypeToSaveUseCryptography(int32_t fileType,
                                                                                   bool useCryptography) {
    return std::make_shared<LarkFileSaver>(fileType, useCryptography);
}

bool LarkFileSaver::saveObjectWithKey(const Value& object, const std::string& key, std::string* error) {
    try {
        if (object.isNull()) {
            setError(error, "nothing to save");
            QM_LOG_ERROR("LarkFileSaver: nothing to save under %s", key.c_str());
            return false;
        }
        // Without the cipher the back end does its own archiving. With it the archive is made
        // here, because the cipher needs bytes, and the file back end then wraps the enciphered
        // data in a second archive.
        if (!useCryptography_) return saveProtocol_->saveObjectWithKey(object, key, error);

        std::string archived = KeyedArchive::archive(object);
        if (archived.empty()) {
            setError(error, "archiving failed");
            QM_LOG_ERROR("LarkFileSaver: archiving %s failed", key.c_str());
            return false;
        }
        auto encrypted = encryptData(Value::Data(archived.begin(), archived.end()));
        if (!encrypted) {
            setError(error, "encryption failed (no device identifier?)");
            QM_LOG_ERROR("LarkFileSaver: encrypting %s failed", key.c_str());
            return false;
        }
        return saveProtocol_->saveObjectWithKey(Value(std::move(*encrypted)), key, error);
    } catch (const std::exception& e) {
        setError(error, e.what());
        QM_LOG_ERROR("LarkFileSaver: saving %s failed: %s", key.c_str(), e.what());
        return false;
    }
}

std::optional<Value> LarkFileSaver::recoverObjectWithKey(const std::string& key, std::string* error) {
    try {
        auto stored = saveProtocol_->recoverObjectFromKey(key, error);
        // An empty result passes through unchanged; any error text was set by the back end.
        if (!stored || !useCryptography_) return stored;

        // An object saved under this key without the cipher ends here, unless it was itself data;
        // then the deciphering below has to turn it down.
        if (!stored->isData()) {
            setError(error, std::string("stored object is no enciphered data but ") + typeName(stored->type()));
            QM_LOG_ERROR("LarkFileSaver: %s holds no enciphered data", key.c_str());
            return std::nullopt;
        }
        auto plain = decryptData(stored->asData());
        if (!plain) {
            setError(error, "data do not decipher under this device's key");
            QM_LOG_ERROR("LarkFileSaver: %s does not decipher under this device's key", key.c_str());
            return std::nullopt;
        }
        std::string archiveError;
        auto root = KeyedArchive::unarchive(
            std::string_view(reinterpret_cast<const char*>(plain->data()), plain->size()), &archiveError);
        // Also catches bytes whose padding happened to fit although they were enciphered under
        // another key.
        if (!root) {
            setError(error, "deciphered data are no keyed archive: " + archiveError);
            QM_LOG_ERROR("LarkFileSaver: deciphered %s is no keyed archive: %s", key.c_str(), archiveError.c_str());
        }
        return root;
    } catch (const std::exception& e) {
        setError(error, e.what());
        QM_LOG_ERROR("LarkFileSaver: recovering %s failed: %s", key.c_str(), e.what());
        return std::nullopt;
    }
}

// A SHA-256 digest is 32 bytes, exactly the key length AES-256 takes. If the identifier changes,
// so does the key, and data saved earlier no longer decipher.
std::optional<std::array<uint8_t, 32>> LarkFileSaver::getEncryptDecryptKey() {
    auto identifier = LarkSecureUDID::identifier();
    if (!identifier) return std::nullopt;
    std::array<uint8_t, 32> key{};
    SHA256(reinterpret_cast<const unsigned char*>(identifier->data()), identifier->size(), key.data());
    return key;
}

std::optional<Value::Data> LarkFileSaver::encryptData(const Value::Data& data) { return runCipher(data, true); }

std::optional<Value::Data> LarkFileSaver::decryptData(const Value::Data& data) { return runCipher(data, false); }

}  // namespace qm
