/*
 * Assigns the player a group for each test of a downloaded JSON document and keeps the result in a
 * property list. load() restores groups, versions and tag, then polls through
 * updateInformationFromServer(); the connection answers through the delegate methods.
 * dataReceived() checks the whole document, processes its tests, stores the tag, saves and calls
 * the handler, while noInformationReturned() sets a retry timer. The last request time and the
 * retry delay are file-level state, so they outlive a manager object until resetShared() sets them
 * back.
 */
#include "game/config/ABTestManagerSniper.h"

#include <algorithm>
#include <charconv>
#include <memory>

#include "core/Clock.h"
#include "core/FileUtil.h"
#include "core/Json.h"
#include "core/Log.h"
#include "core/Paths.h"
#include "core/PropertyList.h"
#include "core/SharedInstance.h"
#include "game/support/Edition.h"
#include "game/support/RandomHelper.h"
#include "libs/analytics/GameAnalytics.h"
#include "libs/http/AsyncronousConnection.h"

namespace qm {
namespace {

// Process-wide poll state: the time of the last request (seconds since 2001, 0
// for none yet) and the delay before the next retry of a failed poll.
double gLastRequest = 0;
int32_t gRetryDelay = ABTestManagerSniper::kMinRetryDelay;

bool isNumber(const Value& v) { return v.isInteger() || v.isReal(); }

// A group is named by an integer written as text ("0", "2").
std::optional<int> groupFromName(const std::string& name) {
    int group = 0;
    const char* end = name.data() + name.size();
    auto [ptr, ec] = std::from_chars(name.data(), end, group);
    // The end check refuses trailing text: "2b" parses as 2 but leaves "b" unread.
    if (ec != std::errc() || ptr != end || name.empty()) return std::nullopt;
    return group;
}

// What makes the experiment document unusable, or nothing when every test in it
// is well formed. Nothing of a bad document is applied.
std::optional<std::string> documentProblem(const Value& document) {
    for (const auto& [key, test] : document.asDictionary()) {
        if (!test.isDictionary()) return "test \"" + key + "\" is no object";
        const Value& percentages = test["percentage"];
        // Absent fields are accepted here because dataReceived() has defaults for them: version 0
        // and no reset.
        if (!percentages.isNull()) {
            if (!percentages.isDictionary()) return "the percentages of \"" + key + "\" are no object";
            for (const auto& [group, share] : percentages.asDictionary()) {
                if (!groupFromName(group)) return "\"" + key + "\" names a group \"" + group + "\" that is no number";
                if (!isNumber(share)) return "the share of group " + group + " of \"" + key + "\" is no number";
            }
        }
        const Value& reset = test["reset"];
        if (!reset.isNull() && !reset.isBool() && !reset.isInteger()) return "\"reset\" of \"" + key + "\" is no boolean";
        const Value& version = test["version"];
        if (!version.isNull() && !isNumber(version)) return "\"version\" of \"" + key + "\" is no number";
    }
    return std::nullopt;
}

// A stored dictionary of integers; entries of another kind are dropped (logged).
template <class Int>
std::map<std::string, Int> storedIntegers(const Value& stored, const char* name) {
    std::map<std::string, Int> out;
    if (stored.isNull()) return out;
    if (!stored.isDictionary()) {
        QM_LOG_ERROR("A/B tests: stored \"%s\" is no dictionary; starting it empty", name);
        return out;
    }
    for (const auto& [key, value] : stored.asDictionary()) {
        if (!isNumber(value)) {
            QM_LOG_ERROR("A/B tests: stored \"%s\" of \"%s\" is no number; dropped", name, key.c_str());
            continue;
        }
        out[key] = Int(value.asInt());
    }
    return out;
}

template <class Int>
Value toDictionary(const std::map<std::string, Int>& map) {
    // Both maps are written as 64-bit integers, whatever their own integer type.
    Value out = Value::dictionary();
    for (const auto& [key, value] : map) out.set(key, Value(int64_t(value)));
    return out;
}

}  // namespace

std::function<void()>& ABTestManagerSniper::groupsUpdatedHandler() {
    // A local static is built on first use, so a handler can be set before the manager exists;
    // resetShared() leaves it in place.
    static std::function<void()> handler;
    return handler;
}

void ABTestManagerSniper::setGroupsUpdatedHandler(std::function<void()> handler) {
    groupsUpdatedHandler() = std::move(handler);
}

ABTestManagerSniper& ABTestManagerSniper::sharedABTestManager() {
    return SharedInstance<ABTestManagerSniper>::get([] { return std::unique_ptr<ABTestManagerSniper>(new ABTestManagerSniper()); },
                                                    [](ABTestManagerSniper& manager) { manager.load(); });
}

void ABTestManagerSniper::resetShared() {
    SharedInstance<ABTestManagerSniper>::reset();
    gLastRequest = 0;
    gRetryDelay = kMinRetryDelay;
}

ABTestManagerSniper::~ABTestManagerSniper() {
    // The timer's callback captures this object and the connection may hold it as delegate, so
    // both must let go before it is destroyed.
    if (retryTimer_) RunLoop::main().cancel(retryTimer_);
    if (AsyncronousConnection* connection = AsyncronousConnection::existingConnection())
        connection->forgetDelegate(this);
}

int32_t ABTestManagerSniper::retryDelay() { return gRetryDelay; }

int ABTestManagerSniper::getTestForTestKey(const std::string& key) const {
    auto it = dictionaryOfTestsGroup_.find(key);
    // An unknown test reads as group 0, the same answer as for a player kept out of it.
    return it == dictionaryOfTestsGroup_.end() ? 0 : it->second;
}

std::filesystem::path ABTestManagerSniper::filePath() { return Paths::shared().documents() / kFileName; }

std::string ABTestManagerSniper::documentLocation() {
    // Both editions read the experiments of the free edition's folder.
    return Edition::publisherDocumentUrl(kDocumentPath, true);
}

void ABTestManagerSniper::reset() {
    dictionaryOfTestsGroup_.clear();
    currentTestVersion_.clear();
    // The tag has to go with the groups: sent with the next request, it could bring a "not
    // modified" answer and leave the groups empty.
    eTagSaved_.reset();
}

void ABTestManagerSniper::load() {
    const std::filesystem::path file = filePath();
    std::error_code ec;
    // With the error code form, a failing lookup counts as a missing file instead of throwing.
    if (!std::filesystem::exists(file, ec)) {
        reset();
    } else {
        std::string error;
        std::optional<Value> stored;
        if (auto bytes = readFile(file, &error)) stored = parsePropertyList(*bytes, &error);
        if (!stored || !stored->isDictionary()) {
            QM_LOG_ERROR("A/B tests: %s cannot be read (%s); it is set aside and the groups start empty",
                         file.string().c_str(), stored ? "no dictionary" : error.c_str());
            // Moving the unreadable file keeps its content, which the next save() would otherwise
            // replace.
            moveAside(file);
            reset();
        } else {
            dictionaryOfTestsGroup_ = storedIntegers<int>((*stored)["dictionaryOfTestsGroup"], "dictionaryOfTestsGroup");
            currentTestVersion_ = storedIntegers<int64_t>((*stored)["currentTestVersion"], "currentTestVersion");
            const Value& tag = (*stored)["eTagSaved"];
            eTagSaved_ = tag.isString() ? std::optional<std::string>(tag.asString()) : std::nullopt;
        }
    }
    // Runs last because the request carries the tag that was just restored or cleared.
    updateInformationFromServer();
}

bool ABTestManagerSniper::save() const {
    Value file = Value::dictionary();
    file.set("dictionaryOfTestsGroup", toDictionary(dictionaryOfTestsGroup_));
    file.set("currentTestVersion", toDictionary(currentTestVersion_));
    // Left out when there is none; load() reads a missing entry back as no tag.
    if (eTagSaved_) file.set("eTagSaved", *eTagSaved_);
    std::string error;
    if (!atomicWriteFile(filePath(), toXmlPropertyList(file), &error)) {
        QM_LOG_ERROR("A/B tests: %s could not be written: %s", filePath().string().c_str(), error.c_str());
        return false;
    }
    return true;
}

void ABTestManagerSniper::updateInformationFromServer() {
    const double now = Clock::shared().sinceReferenceDate();
    // gLastRequest starts at 0, so the first poll of a process passes this test.
    if (now - gLastRequest <= kPollInterval) return;
    const std::string url = documentLocation();
    if (url.empty()) {
        Log::once("abtest.nohost", LogLevel::Warning,
                  "A/B tests: no publisher host is configured (publisher.freeBaseUrl); playing without A/B groups");
        return;
    }
    // Raised only around the call, so noInformationReturned() can tell a refusal given during the
    // call from a failure reported later. Both flags must be set before the request, since the
    // answer may arrive inside it.
    asking_ = true;
    refused_ = false;
    AsyncronousConnection::sharedAsyncronousConnection().httpRequestEtagDelegate(url, eTagSaved_, this);
    asking_ = false;
    // Only a request that really went out starts the hour; a refused one may be retried sooner.
    if (!refused_) gLastRequest = now;
}

// Held apart from eTagSaved_ until the document is accepted. Saved at once, the tag of a refused
// document could make the server answer "not modified" from then on.
void ABTestManagerSniper::eTagReceived(const std::string& eTag) { pendingETag_ = eTag; }

void ABTestManagerSniper::responseLocationReceived(const std::string&) { pendingETag_.reset(); }

void ABTestManagerSniper::noInformationReturned() {
    if (asking_) refused_ = true;
    pendingETag_.reset();
    scheduleRetry();
}

void ABTestManagerSniper::scheduleRetry() {
    // The clamp applies on use, while the stored delay may grow to twice the ceiling. With bounds
    // of 10 and 60, for example, the waits would be 10, 20, 40, 60 and 60.
    const int32_t delay = std::clamp(gRetryDelay, kMinRetryDelay, kMaxRetryDelay);
    QM_LOG_WARN("A/B tests: no experiment document; asking again in %d s", int(delay));
    // At most one retry is pending: a new failure replaces the timer of the earlier one.
    if (retryTimer_) RunLoop::main().cancel(retryTimer_);
    retryTimer_ = RunLoop::main().after(delay, [this] {
        // The timer has fired, so its id is cleared before the update, which may set a new one.
        retryTimer_ = 0;
        updateInformationFromServer();
    });
    // Doubles up to the ceiling and stays there.
    gRetryDelay = std::min(gRetryDelay * 2, kMaxRetryDelay * 2);
}

void ABTestManagerSniper::dataReceived(const std::vector<uint8_t>& data) {
    // Taken out before the checks, so each early return below drops the tag and none is left for a
    // later answer.
    std::optional<std::string> eTag = std::move(pendingETag_);
    pendingETag_.reset();
    if (data.empty()) return;  // also the answer "not modified"
    std::string error;
    std::optional<Value> document = parseJson(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()), &error);
    if (!document || !document->isDictionary()) {
        QM_LOG_ERROR("A/B tests: the experiment document is no JSON object (%s); the groups stay as they are",
                     document ? "another kind of value" : error.c_str());
        return;
    }
    // The whole document is checked before the first test is processed, so a bad entry cannot
    // leave the groups half updated.
    if (auto problem = documentProblem(*document)) {
        QM_LOG_ERROR("A/B tests: the experiment document is refused: %s; the groups stay as they are",
                     problem->c_str());
        return;
    }
    for (const auto& [key, test] : document->asDictionary())
        processGroupForTestVersionResetTestPercentages(key, test["version"].asInt(0), test["reset"].asBool(false),
                                                       test["percentage"]);

    // Also replaced when the answer brought no tag, so the next request does not send an outdated
    // one. Setting it before save() puts the tag in the file together with the groups it belongs
    // to.
    eTagSaved_ = std::move(eTag);
    save();
    // Called after the groups are final and the save has been tried; a failed save does not hold
    // the handler back.
    if (groupsUpdatedHandler()) groupsUpdatedHandler()();
}

void ABTestManagerSniper::processGroupForTestVersionResetTestPercentages(const std::string& key, int64_t version,
                                                                         bool reset, const Value& percentages) {
    const bool hasGroup = dictionaryOfTestsGroup_.count(key) != 0;
    auto storedVersion = currentTestVersion_.find(key);
    // -1 stands for no stored version, so a document's version 0 already counts as newer.
    const int64_t stored = storedVersion == currentTestVersion_.end() ? -1 : storedVersion->second;
    if (hasGroup) {
        // A newer version draws again only when it says so; otherwise the group and its version stay.
        if (stored < version && reset) draw(key, version, percentages);
        return;
    }
    // Without a group, the second condition holds only if a version was stored without its group
    // or the document's version is negative.
    if ((!newUserOfApp_ && !reset) || stored >= version) {
        // Not new when the test first reached this player: kept out of it at this version.
        dictionaryOfTestsGroup_[key] = 0;
        currentTestVersion_[key] = version;
        return;
    }
    draw(key, version, percentages);
}

void ABTestManagerSniper::draw(const std::string& key, int64_t version, const Value& percentages) {
    const int32_t r = getARandomNumber(100);
    int group = 0;
    int64_t sum = 0;
    // Shares add up until they reach r. With "0": 50 and "1": 30, r = 60 passes 50 and stops at
    // 80, giving group 1. r = 90 reaches no share, which leaves group 0 and sends no event.
    for (const auto& [name, share] : percentages.asDictionary()) {
        sum += share.asInt();
        if (r <= sum) {
            group = groupFromName(name).value_or(0);
            sendEventToAnalyticsByKeyAndGroupAndVersion(key, group, version);
            break;
        }
    }
    dictionaryOfTestsGroup_[key] = group;
    // Stored for group 0 too, so the same version is not drawn again on the next poll.
    currentTestVersion_[key] = version;
}

int32_t ABTestManagerSniper::getARandomNumber(int32_t n) { return RandomHelper::getARandomNumber(n); }

void ABTestManagerSniper::sendEventToAnalyticsByKeyAndGroupAndVersion(const std::string& key, int group,
                                                                     int64_t version) {
    // The group is part of the event's name and the version its parameter: key "x" in group 2
    // gives "AB test: x ; Group: 2".
    sendEventWithParametersVersion("AB test: " + key + " ; Group: " + std::to_string(group), version);
}

void ABTestManagerSniper::sendEventWithParametersVersion(const std::string& name, int64_t version) {
    GameAnalytics::sendEventWithParameters(name, Value(Value::Dictionary{{"version", Value(version)}}));
}

}  // namespace qm
