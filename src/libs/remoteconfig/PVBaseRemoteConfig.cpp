/*
 * Fetches a configuration document over HTTP, keeps the last good copy in the user defaults and
 * pushes its values through registered setters and mapped components. The mapping has to be filled
 * before a document is loaded, since values are handed out only for key paths known at that
 * moment. A download runs from request through response head and data to one finishing callback,
 * which stores, applies, changes the status and then runs the queued blocks, in that order. The
 * status doubles as the lock against a second download, so each way a download ends must move it
 * away from "downloading".
 */
#include "libs/remoteconfig/PVBaseRemoteConfig.h"

#include <openssl/evp.h>

#include "core/Clock.h"
#include "core/FileUtil.h"
#include "core/Log.h"
#include "core/NotificationCenter.h"
#include "core/UserDefaults.h"
#include "platform/Platform.h"

namespace qm {
namespace {

// The key's UTF-8 bytes padded with zeros (or cut) to 16, 24 or 32 bytes.
std::vector<uint8_t> fittedKey(const std::string& key) {
    // A 16-byte key stays as it is, a 17-byte key grows to 24 bytes with seven zeros, and a
    // 40-byte key is cut to its first 32.
    size_t length = key.size() <= 16 ? 16 : key.size() <= 24 ? 24 : 32;
    std::vector<uint8_t> fitted(length, 0);
    std::copy_n(key.begin(), std::min(key.size(), length), fitted.begin());
    return fitted;
}

std::optional<Value::Data> aesCbc(const Value::Data& input, const std::string& key, bool encrypt) {
    std::vector<uint8_t> k = fittedKey(key);
    const EVP_CIPHER* cipher = k.size() == 16 ? EVP_aes_128_cbc() : k.size() == 24 ? EVP_aes_192_cbc() : EVP_aes_256_cbc();
    // Encryption and decryption share this IV, so the encrypted text carries none of its own.
    unsigned char iv[16] = {};
    // Padding adds 1 to 16 bytes when encrypting, so one extra block is enough: 20 bytes become
    // 32, and 16 bytes also become 32. The real length is set once both steps have reported what
    // they wrote.
    Value::Data out(input.size() + 16);
    int written = 0;
    int last = 0;
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    if (!ctx) return std::nullopt;
    bool ok = EVP_CipherInit_ex(ctx, cipher, nullptr, k.data(), iv, encrypt ? 1 : 0) == 1 &&
              EVP_CipherUpdate(ctx, out.data(), &written, input.data(), int(input.size())) == 1 &&
              EVP_CipherFinal_ex(ctx, out.data() + written, &last) == 1;
    EVP_CIPHER_CTX_free(ctx);
    if (!ok) return std::nullopt;
    out.resize(size_t(written + last));
    return out;
}

std::optional<Value::Data> base64Decode(const std::string& text) {
    std::string compact;
    for (char c : text)
        if (c != '\n' && c != '\r' && c != ' ') compact += c;
    // EVP_DecodeBlock works on whole groups of four characters, which is why line breaks and
    // spaces are taken out before the length is checked.
    if (compact.size() % 4 != 0) return std::nullopt;
    Value::Data out(compact.size() / 4 * 3);
    int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(compact.data()), int(compact.size()));
    if (n < 0) return std::nullopt;
    // EVP_DecodeBlock counts padding as zero bytes. "QQ==" decodes to three bytes, and taking off
    // the two "=" leaves the single byte 0x41.
    size_t padding = 0;
    while (padding < 2 && padding < compact.size() && compact[compact.size() - 1 - padding] == '=') ++padding;
    out.resize(size_t(n) - padding);
    return out;
}

bool isValidUtf8(const Value::Data& bytes) {
    size_t i = 0;
    while (i < bytes.size()) {
        uint8_t c = bytes[i];
        size_t extra;
        if (c < 0x80) extra = 0;
        else if ((c & 0xE0) == 0xC0) extra = 1;
        else if ((c & 0xF0) == 0xE0) extra = 2;
        else if ((c & 0xF8) == 0xF0) extra = 3;
        else return false;
        // A sequence cut off at the end of the data is refused here, before the loop below reads
        // its continuation bytes.
        if (i + extra >= bytes.size() && extra > 0) return false;
        for (size_t j = 1; j <= extra; ++j)
            if ((bytes[i + j] & 0xC0) != 0x80) return false;
        i += extra + 1;
    }
    return true;
}

HTTPError statusError(int32_t status) { return HTTPError{PVBaseRemoteConfig::kServerErrorStatus, status}; }

}  // namespace

// The request handlers and the timer capture a bare this, so both are withdrawn before the object
// goes.
PVBaseRemoteConfig::~PVBaseRemoteConfig() { cancelConnection(); }

void PVBaseRemoteConfig::cancelConnection() {
    // The request is cancelled on the loader that started it, which may differ from http_ if
    // setHttp was called since.
    if (connection_ && activeHttp_) activeHttp_->cancel(connection_);
    connection_ = 0;
    activeHttp_.reset();
    if (noConnectionTimer_) RunLoop::main().cancel(noConnectionTimer_);
    noConnectionTimer_ = 0;
}

void PVBaseRemoteConfig::init() {
    successBlockArray_.clear();
    failureBlockArray_.clear();
    // Cleared before setupMapping(), which sets these flags again; the key path mappings
    // themselves are not cleared and are overwritten entry by entry.
    encryptedJsonFields_.clear();
    setupMapping();
    loadConfig();
}

// ---- mapping ----

void PVBaseRemoteConfig::registerAttribute(const std::string& name, AttributeSetter setter) {
    // Registering the same name again replaces the earlier setter. An attribute must be registered
    // before it is mapped, or its default finds no setter and is lost.
    attributes_[name] = std::move(setter);
}

bool PVBaseRemoteConfig::setAttribute(const std::string& name, const Value& value) {
    auto it = attributes_.find(name);
    if (it == attributes_.end()) {
        QM_LOG_ERROR("RemoteConfig: no attribute named \"%s\"", name.c_str());
        return false;
    }
    it->second(value);
    return true;
}

void PVBaseRemoteConfig::mapRemoteKeyPathToLocalAttributeDefaultValue(const std::string& keyPath,
                                                                      const std::string& attribute,
                                                                      const Value& defaultValue) {
    // A key path leads to one attribute; mapping it again replaces the earlier one. The mapping is
    // kept even if the attribute is unknown, in which case each matching document logs the error
    // again.
    mapping_[keyPath] = attribute;
    setAttribute(attribute, defaultValue);
}

void PVBaseRemoteConfig::mapRemoteKeyPathToLocalAttributeDefaultValueJsonEncrypted(const std::string& keyPath,
                                                                                   const std::string& attribute,
                                                                                   const Value& defaultValue) {
    // The flag belongs to the key path, so it covers an attribute and a component mapped to the
    // same path. The default goes straight to the setter and is therefore given as plain text, not
    // encrypted.
    encryptedJsonFields_[keyPath] = true;
    mapRemoteKeyPathToLocalAttributeDefaultValue(keyPath, attribute, defaultValue);
}

void PVBaseRemoteConfig::mapRemoteKeyPathToLocalAttributeDefaultInt(const std::string& keyPath,
                                                                    const std::string& attribute, int32_t defaultValue) {
    mapRemoteKeyPathToLocalAttributeDefaultValue(keyPath, attribute, Value(defaultValue));
}

void PVBaseRemoteConfig::mapRemoteKeyPathToLocalAttributeDefaultFloat(const std::string& keyPath,
                                                                      const std::string& attribute, float defaultValue) {
    mapRemoteKeyPathToLocalAttributeDefaultValue(keyPath, attribute, Value(defaultValue));
}

void PVBaseRemoteConfig::mapRemoteKeyPathToLocalAttributeDefaultDouble(const std::string& keyPath,
                                                                       const std::string& attribute,
                                                                       double defaultValue) {
    mapRemoteKeyPathToLocalAttributeDefaultValue(keyPath, attribute, Value(defaultValue));
}

void PVBaseRemoteConfig::mapRemoteKeyPathToLocalAttributeDefaultBool(const std::string& keyPath,
                                                                     const std::string& attribute, bool defaultValue) {
    mapRemoteKeyPathToLocalAttributeDefaultValue(keyPath, attribute, Value(defaultValue));
}

void PVBaseRemoteConfig::mapRemoteKeyPathToLocalClass(const std::string& keyPath,
                                                      std::shared_ptr<PVBaseRemoteConfigProtocol> target) {
    // A null target is accepted here and skipped when a document is applied.
    classMapping_[keyPath] = std::move(target);
}

void PVBaseRemoteConfig::mapRemoteKeyPathToLocalClassJsonEncrypted(const std::string& keyPath,
                                                                   std::shared_ptr<PVBaseRemoteConfigProtocol> target) {
    encryptedJsonFields_[keyPath] = true;
    mapRemoteKeyPathToLocalClass(keyPath, std::move(target));
}

void PVBaseRemoteConfig::mapRemoteKeyPathToLocalClassDefaultValues(const std::string& keyPath,
                                                                   std::shared_ptr<PVBaseRemoteConfigProtocol> target,
                                                                   const Value& defaultValues) {
    mapRemoteKeyPathToLocalClass(keyPath, target);
    if (target) target->setValuesFromKey(defaultValues, keyPath);
}

void PVBaseRemoteConfig::mapRemoteKeyPathToLocalClassDefaultValuesJsonEncrypted(
    const std::string& keyPath, std::shared_ptr<PVBaseRemoteConfigProtocol> target, const Value& defaultValues) {
    // As with attributes, the default values reach the target undecrypted; only values from a
    // document pass through decryptField.
    encryptedJsonFields_[keyPath] = true;
    mapRemoteKeyPathToLocalClassDefaultValues(keyPath, std::move(target), defaultValues);
}

// Walks one dictionary level per part: "a.b" first finds "a", then "b" inside it. A missing key or
// a value on the way that is no dictionary ends the search. The result points into the document
// and lives no longer than it does.
const Value* PVBaseRemoteConfig::valueForKeyPath(const Value& document, const std::string& keyPath) {
    const Value* current = &document;
    size_t start = 0;
    while (true) {
        size_t dot = keyPath.find('.', start);
        std::string key = keyPath.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        if (!current->isDictionary() || !current->contains(key)) return nullptr;
        current = &(*current)[key];
        if (dot == std::string::npos) return current;
        start = dot + 1;
    }
}

Value PVBaseRemoteConfig::withoutNulls(const Value& document) {
    if (document.isDictionary()) {
        Value out = Value::dictionary();
        for (const auto& [key, member] : document.asDictionary())
            if (!member.isNull()) out.set(key, withoutNulls(member));
        return out;
    }
    if (document.isArray()) {
        Value out = Value::array();
        // Dropping null elements moves later ones forward: [1, null, 2] becomes [1, 2].
        for (const auto& element : document.asArray())
            if (!element.isNull()) out.push(withoutNulls(element));
        return out;
    }
    return document;
}

std::optional<std::string> PVBaseRemoteConfig::decryptField(const std::string& keyPath, const Value& value) const {
    // This reason is logged for a value that is no string; otherwise decryptKeyError replaces it
    // with its own when it fails.
    std::string error = "the value is no text";
    std::optional<std::string> text;
    // The key must be configured before a document is applied, and init() already applies the
    // stored one.
    if (value.isString()) text = decryptKeyError(value.asString(), cryptoKey_, &error);
    if (!text) QM_LOG_ERROR("RemoteConfig: encrypted field \"%s\" skipped: %s", keyPath.c_str(), error.c_str());
    return text;
}

// Attributes are set first, then components, each group in key path order. A key path missing from
// the document, or a field that does not decrypt, leaves the current value as it is and does not
// bring the default back.
void PVBaseRemoteConfig::applyMapping(const Value& document) {
    for (const auto& [keyPath, attribute] : mapping_) {
        const Value* value = valueForKeyPath(document, keyPath);
        if (!value) continue;
        if (encryptedJsonFields_.count(keyPath) && encryptedJsonFields_.at(keyPath)) {
            // Decrypted content is handed over as a string; any JSON inside it is for the receiver
            // to parse.
            if (auto text = decryptField(keyPath, *value)) setAttribute(attribute, Value(*text));
        } else {
            setAttribute(attribute, *value);
        }
    }
    // Copied first: a component may change the mapping while it takes its value.
    auto targets = classMapping_;
    // The copy also holds a reference to each component, so none is destroyed while the loop runs.
    for (const auto& [keyPath, target] : targets) {
        const Value* value = valueForKeyPath(document, keyPath);
        if (!value || !target) continue;
        if (encryptedJsonFields_.count(keyPath) && encryptedJsonFields_.at(keyPath)) {
            if (auto text = decryptField(keyPath, *value)) target->setValuesFromKey(Value(*text), keyPath);
        } else {
            target->setValuesFromKey(*value, keyPath);
        }
    }
}

// ---- storage ----

std::optional<Value> PVBaseRemoteConfig::storedDocument() const {
    const Value& stored = UserDefaults::standard().objectForKey(defaultsKeyStoredValues());
    if (stored.isNull()) return std::nullopt;
    return stored;
}

std::optional<Value> PVBaseRemoteConfig::embeddedDocument() {
    std::filesystem::path location = embeddedDocumentLocation();
    if (location.empty()) return std::nullopt;
    std::string error;
    std::optional<std::string> text = readFile(location, &error, kOutsideFileLimit);
    if (!text) {
        QM_LOG_ERROR("RemoteConfig: embedded document %s unreadable: %s", location.c_str(), error.c_str());
        return std::nullopt;
    }
    // The shipped document goes through the subclass's parser just like a downloaded one, so both
    // must have the same format.
    std::optional<Value> document = parseDownloadedData(Value::Data(text->begin(), text->end()));
    if (!document) QM_LOG_ERROR("RemoteConfig: embedded document %s does not parse", location.c_str());
    // The result is not written to the user defaults, so no download date is set and a download
    // still counts as needed.
    return document ? std::optional<Value>(withoutNulls(*document)) : std::nullopt;
}

void PVBaseRemoteConfig::storeDocument(const Value& document, const std::optional<std::string>& eTag) {
    UserDefaults& defaults = UserDefaults::standard();
    // The date is renewed on a "not modified" answer too, since that path also ends here.
    defaults.setObject(defaultsKeyLastDownload(), Value(Value::Date{Clock::shared().sinceReferenceDate()}));
    defaults.setObject(defaultsKeyStoredValues(), document);
    // An old tag must not outlive its document: sent with the next request, it could bring a "not
    // modified" answer for content that is no longer stored.
    if (eTag)
        defaults.setString(defaultsKeyStoredETag(), *eTag);
    else
        defaults.removeObjectForKey(defaultsKeyStoredETag());
    defaults.synchronize();
}

void PVBaseRemoteConfig::loadConfig() {
    std::optional<Value> document = storedDocument();
    if (!document) document = embeddedDocument();
    // With no document at all, the status stays unchanged, the mapped defaults remain in use and
    // queued success blocks keep waiting.
    if (!document) return;
    applyMapping(*document);
    statusChanged(kStatusLocalValues);
    executeAllSuccessBlocks();
}

bool PVBaseRemoteConfig::needsToDownloadRemoteFile() const {
    const Value& last = UserDefaults::standard().objectForKey(defaultsKeyLastDownload());
    if (!last.isDate()) return true;
    double rate = redownloadRate();
    if (rate == 0) return true;
    // With a rate of 3600 and a last download at 1000, the answer is still false at 4600 and turns
    // true just after. downloadRemoteFile() does not ask this itself; the caller decides.
    return Clock::shared().sinceReferenceDate() - last.asDate().sinceReferenceDate > rate;
}

// ---- blocks and status ----

void PVBaseRemoteConfig::executeBlockWhenDownloadedOnFailure(SuccessBlock success, FailureBlock failure) {
    if (success) successBlockArray_.push_back(std::move(success));
    if (failure) failureBlockArray_.push_back(std::move(failure));
    // The blocks are queued first, so if a download is already running this call starts nothing
    // and they wait for that one to end.
    downloadRemoteFile();
}

void PVBaseRemoteConfig::executeAllSuccessBlocks() {
    // Blocks queued while these run are run too.
    for (size_t i = 0; i < successBlockArray_.size(); ++i) {
        // The block is copied because it may queue another one, and the vector could then move its
        // elements while the block runs.
        SuccessBlock block = successBlockArray_[i];
        block();
    }
    successBlockArray_.clear();
}

void PVBaseRemoteConfig::executeAllFailureBlocks(const HTTPError& error) {
    for (size_t i = 0; i < failureBlockArray_.size(); ++i) {
        // Copied for the same reason as the success blocks.
        FailureBlock block = failureBlockArray_[i];
        block(error);
    }
    failureBlockArray_.clear();
}

void PVBaseRemoteConfig::usingLocalConfigAndReturnError(const HTTPError& error) {
    // The status changes before the blocks run, so a failure block sees local values in use and
    // can start a new download.
    statusChanged(kStatusLocalValues);
    executeAllFailureBlocks(error);
}

void PVBaseRemoteConfig::statusChanged(int32_t status) {
    // Set before posting, so observers that ask for the status get the new one. The notification
    // goes out even when the value is the same as before.
    status_ = status;
    NotificationCenter::defaultCenter().post(kPVRemoteConfigStatusChangedNotification, this);
}

// ---- download ----

void PVBaseRemoteConfig::downloadRemoteFile() {
    if (status_ == kStatusDownloading) return;
    // Set before the request is built, so an observer that asks for another download on this
    // notification is turned away by the check above.
    statusChanged(kStatusDownloading);
    // What the previous answer left behind is reset, so that an old 304 or tag cannot be taken for
    // part of this download.
    responseStatusCode_ = 0;
    responseETag_.reset();

    Http::Request request;
    request.method = "GET";
    request.url = remoteFileLocation();
    request.timeoutSeconds = timeoutInterval();
    request.maxBodyBytes = maxDocumentBytes();
    // Revalidate with the server: the stored copy is only reused when it answers "not modified".
    request.cachePolicy = Http::CachePolicy::ReloadIgnoringLocalCacheData;
    const Value& eTag = UserDefaults::standard().objectForKey(defaultsKeyStoredETag());
    // The tag is sent only while a stored document exists, because a "not modified" answer brings
    // no body and would leave nothing to apply.
    if (eTag.isString() && storedDocument()) request.headers.emplace_back("If-None-Match", eTag.asString());

    std::shared_ptr<Http> loader = http_ ? http_ : Platform::shared().http;
    Http::RequestId id = 0;
    if (loader && !request.url.empty()) {
        Http::Handlers handlers;
        handlers.onResponse = [this](const Http::Response& head) { connectionDidReceiveResponse(head); };
        handlers.onData = [this](const uint8_t* data, size_t size) { connectionDidReceiveData(data, size); };
        handlers.onComplete = [this](Http::Result result) {
            // Cleared before the result is handled: the blocks run from there may start a new
            // download, whose id and loader would otherwise be wiped.
            connection_ = 0;
            activeHttp_.reset();
            if (result.error)
                connectionDidFailWithError(*result.error);
            else
                connectionDidFinishLoading();
        };
        id = loader->start(request, std::move(handlers));
    }
    // An id of 0 means that no request was started. The id is recorded after start() returns, so
    // the handlers are expected to run later than that.
    if (id) {
        connection_ = id;
        activeHttp_ = loader;
        receivedData_.clear();
        return;
    }
    // No connection could be opened: end as a failed connection rather than stay
    // "downloading" (which would refuse every later download), on the next turn of
    // the loop as a real connection failure would.
    std::string url = request.url;
    noConnectionTimer_ = RunLoop::main().after(0, [this, url] {
        // Reset first, because a failure block may start another download that sets a new timer.
        noConnectionTimer_ = 0;
        connectionDidFailWithError(Http::Error{HttpErrorCode::BadURL, "no connection could be made for \"" + url + "\""});
    });
}

void PVBaseRemoteConfig::connectionDidReceiveResponse(const Http::Response& response) {
    // Each response head begins a new body, so bytes gathered under an earlier head are dropped.
    receivedData_.clear();
    responseStatusCode_ = response.status;
    responseETag_ = response.header("ETag");
}

void PVBaseRemoteConfig::connectionDidReceiveData(const uint8_t* data, size_t size) {
    receivedData_.insert(receivedData_.end(), data, data + size);
}

// A failed connection ends in status 3, while an answer that cannot be used ends in status 1; in
// both cases the values already applied stay.
void PVBaseRemoteConfig::connectionDidFailWithError(const Http::Error& error) {
    QM_LOG_ERROR("Connection failed! Error - %s %s", error.message.c_str(), remoteFileLocation().c_str());
    statusChanged(kStatusFailed);
    executeAllFailureBlocks(HTTPError{error.message, error.value()});
}

void PVBaseRemoteConfig::connectionDidFinishLoading() {
    // Checked before parsing, so the body of an error page is never stored as a configuration.
    if (responseStatusCode_ >= 400) {
        QM_LOG_ERROR("RemoteConfig: %s answered with status %d; the local values stay",
                     remoteFileLocation().c_str(), responseStatusCode_);
        usingLocalConfigAndReturnError(statusError(responseStatusCode_));
        return;
    }
    std::optional<Value> document;
    std::optional<std::string> eTag = responseETag_;
    if (responseStatusCode_ == 304) {
        // Not modified: the stored copy is the document.
        document = storedDocument();
        // A 304 may come without a tag. The stored one is carried over, since storeDocument()
        // would remove it when given none.
        if (!eTag) {
            const Value& stored = UserDefaults::standard().objectForKey(defaultsKeyStoredETag());
            if (stored.isString()) eTag = stored.asString();
        }
    } else {
        document = parseDownloadedData(receivedData_);
    }
    if (!document) {
        QM_LOG_ERROR("%s", kNoParsedData);
        usingLocalConfigAndReturnError(HTTPError{kNoParsedData, 1});
        return;
    }
    // Cleaned once for both uses, so the values applied now match those loaded from storage at the
    // next start. A null member thus counts as missing and keeps the current value.
    Value clean = withoutNulls(*document);
    storeDocument(clean, eTag);
    applyMapping(clean);
    // By the time the success blocks run, the document is stored, its values are applied and the
    // status allows a new download.
    statusChanged(kStatusDownloaded);
    executeAllSuccessBlocks();
}

// Without an override, a download with a new body ends as "No parsedData found", and an embedded
// document is not used either.
std::optional<Value> PVBaseRemoteConfig::parseDownloadedData(const Value::Data&) { return std::nullopt; }

// ---- encrypted fields ----

std::optional<Value::Data> PVBaseRemoteConfig::encryptData(const Value::Data& data) const {
    // Returns raw encrypted bytes, whereas decryptKeyError() takes Base64 text, so the caller has
    // to encode the result before placing it in a document.
    return aesCbc(data, cryptoKey_, true);
}

std::optional<std::string> PVBaseRemoteConfig::decryptKeyError(const std::string& base64Text, const std::string& key,
                                                               std::string* error) {
    // Callers may pass a null error pointer when they need no reason.
    auto fail = [error](const char* reason) -> std::optional<std::string> {
        if (error) *error = reason;
        return std::nullopt;
    };
    std::optional<Value::Data> cipherText = base64Decode(base64Text);
    if (!cipherText) return fail("the text is no Base64");
    std::optional<Value::Data> plain = aesCbc(*cipherText, key, false);
    if (!plain) return fail("the data do not decrypt with the key");
    // A wrong key can by chance leave valid padding, so the text check is a second test of the
    // result.
    if (!isValidUtf8(*plain)) return fail("the decrypted data are no UTF-8 text");
    return std::string(plain->begin(), plain->end());
}

}  // namespace qm
