/*
 * Fetches the configuration document, holds it, and copies its sections into the player record. A
 * request ends in dataReceived, which parses and keeps the body and runs processData, or in
 * noInformationReturned, which asks again after a growing wait. processData checks a section
 * against a table before its apply method writes and saves it, so the table's order decides what a
 * bad section keeps out. The update checks and the rating message read the held document directly.
 * The retry delay and the alert presenter are shared between controllers; the document and the
 * timer belong to one.
 */
#include "game/services/ConfigController.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cctype>
#include <cstdint>
#include <string_view>

#include "core/Json.h"
#include "core/Log.h"
#include "game/config/ABTestManagerSniper.h"
#include "game/records/RecordsManager.h"
#include "game/support/Edition.h"
#include "game/support/Utils.h"
#include "libs/ads/AdsController.h"
#include "libs/http/AsyncronousConnection.h"
#include "platform/LinkOpener.h"
#include "platform/Platform.h"

namespace qm {
namespace {

// Lives outside the object, so a new controller goes on from the delay the last one reached;
// resetRetryDelay sets it back.
float gRetryDelay = ConfigController::kInitialRetryDelay;

// A function-local static is built on first use, so it can be set from anywhere during start-up.
// It holds an empty function until setAlertPresenter is called, which showUpdateAlert tests for.
ConfigController::AlertPresenter& alertPresenter() {
    static ConfigController::AlertPresenter presenter;
    return presenter;
}

RecordsManager& record() { return RecordsManager::sharedRecordsManager(); }

// What a member of the document must be.
enum class Kind { String, Number, Integer, Count, Scalars, Version };

// One row of the check: a member that an apply method reads but that has no row here would reach
// the record without its kind being tested.
struct Member {
    const char* name;
    Kind kind;
};

// Pairs a section's checks with the method that copies it, so processData can run both from one
// loop.
struct Section {
    const char* name;
    void (ConfigController::*apply)();
    std::vector<Member> members;
};

// The sections copied into the record, in the order they are applied, with every member the
// game reads; anything else in the document is ignored. "Versioning" is only read on demand.
const std::vector<Section>& appliedSections() {
    using C = ConfigController;
    // The order matters: a problem in one section keeps the later ones from being applied. A bad
    // "Price" still leaves the first two sections saved, but "Utils" to "StartersPack" are not
    // copied.
    static const std::vector<Section> sections = {
        {"Rating",
         &C::processRatingAlertData,
         {{"title", Kind::String},
          {"message", Kind::String},
          {"buttonCancel", Kind::String},
          {"buttonRate", Kind::String},
          {"linkFree", Kind::String},
          {"linkPaied", Kind::String},
          {"linkFreeIOS7", Kind::String},
          {"linkPaiedIOS7", Kind::String},
          {"specialRatingVersion", Kind::Version}}},
        {"MultiplayerRatingSystem",
         &C::processMultiplayerRatingSystemData,
         {{"FABAngularCoefficient", Kind::Number},
          {"FABLinearCoefficient", Kind::Number},
          {"FABMax", Kind::Number},
          {"FABMin", Kind::Number},
          {"tiers", Kind::Scalars},
          {"timesToAddTutorial", Kind::Count},
          {"timesToAddTutorial2", Kind::Count}}},
        {"Price", &C::processPriceData, {{"multiplyFactor", Kind::Number}, {"multiplyFactor2", Kind::Number}}},
        {"Utils",
         &C::processUtilsData,
         {{"adMob", Kind::String},
          {"analyticsDay0", Kind::Integer},
          {"analyticsDay1", Kind::Integer},
          {"analyticsMonth0", Kind::Integer},
          {"analyticsMonth1", Kind::Integer},
          {"analyticsYear0", Kind::Integer},
          {"analyticsYear1", Kind::Integer}}},
        {"Lives",
         &C::processLivesData,
         {{"timeToGiveLife", Kind::Count},
          {"timeToGiveLife2", Kind::Count},
          {"maxLives", Kind::Count},
          {"maxLives2", Kind::Count}}},
        {"Ads", &C::processAds, {{"interval", Kind::Number}}},
        {"Notifications",
         &C::processNotifications,
         {{"notifyChristmas", Kind::Integer}, {"notifyMessage", Kind::String}}},
        {"LarkChat", &C::processLarkChat, {{"room", Kind::String}}},
        {"StartersPack",
         &C::processStartersPack,
         {{"startersPackTime", Kind::Count}, {"startersPackTime2", Kind::Count}}},
    };
    return sections;
}

// Infinities and NaN are refused here because the range tests and the conversions to float and
// int32 that follow need a finite value.
bool isFiniteNumber(const Value& v) { return (v.isInteger() || v.isReal()) && std::isfinite(v.asDouble()); }

// The bounds for Integer and Count make the later narrowing in int32Of lossless in range. Count
// stops below INT32_MAX, so the largest whole value let through is 2147483646, and the + 1 added
// to the tutorial counts still fits. Fractions pass these tests.
bool fits(const Value& v, Kind kind) {
    switch (kind) {
    case Kind::String: return v.isString();
    case Kind::Number: return isFiniteNumber(v);
    case Kind::Integer: return isFiniteNumber(v) && std::fabs(v.asDouble()) < double(INT32_MAX);
    case Kind::Count: return isFiniteNumber(v) && v.asDouble() >= 0 && v.asDouble() < double(INT32_MAX);
    case Kind::Scalars:
        // An empty array passes, since all_of is true when there is nothing to test.
        return v.isArray() && std::all_of(v.asArray().begin(), v.asArray().end(),
                                          [](const Value& e) { return e.isString() || isFiniteNumber(e); });
    case Kind::Version: return v.isString() || isFiniteNumber(v);
    }
    return false;
}

// What makes a section of the document unusable, or nothing when it is missing or every
// member the game reads has its kind.
std::optional<std::string> sectionProblem(const Value& document, const Section& s) {
    const Value& section = document[s.name];
    if (section.isNull()) return std::nullopt;
    if (!section.isDictionary()) return std::string("section \"") + s.name + "\" is no object";
    for (const auto& m : s.members) {
        const Value& v = section[m.name];
        // A member that is missing or null is fine, as ifPresent skips it later. The first member
        // of the wrong kind is the one reported.
        if (!v.isNull() && !fits(v, m.kind)) return std::string("\"") + s.name + "." + m.name + "\" has the wrong kind";
    }
    return std::nullopt;
}

// The number at the start of a text, as the phone's float reading of a string takes it:
// blanks skipped, the longest number there ("2.1.3" gives 2.1), 0 when there is none.
float leadingFloat(std::string_view text) {
    // from_chars skips no blanks and accepts no leading plus sign, so both are stepped over by
    // hand first.
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    if (i < text.size() && text[i] == '+') ++i;
    float number = 0;
    auto [end, ec] = std::from_chars(text.data() + i, text.data() + text.size(), number);
    (void)end;
    // Text without a number and a number too large for a float both set ec and give 0; "inf" and
    // "nan" do parse, so the finite test turns them into 0 as well.
    return ec == std::errc() && std::isfinite(number) ? number : 0.0f;
}

// Calls f with the member when the section has it.
template <class F>
void ifPresent(const Value& section, const char* name, F f) {
    // Skipping a null leaves the record's present value in place, so a document may carry just the
    // members it wants to change.
    const Value& v = section[name];
    if (!v.isNull()) f(v);
}

// Relies on fits having bounded the value; the cast itself checks nothing.
int32_t int32Of(const Value& v) { return int32_t(v.asInt()); }

}  // namespace

// Both the retry timer's callback and the shared connection hold a bare pointer to this
// controller, so both must let go of it before it is destroyed.
ConfigController::~ConfigController() {
    if (retryTimer_) RunLoop::main().cancel(retryTimer_);
    if (AsyncronousConnection* connection = AsyncronousConnection::existingConnection())
        connection->forgetDelegate(this);
}

void ConfigController::setAlertPresenter(AlertPresenter presenter) { alertPresenter() = std::move(presenter); }
void ConfigController::resetRetryDelay() { gRetryDelay = kInitialRetryDelay; }
float ConfigController::retryDelay() { return gRetryDelay; }

std::string ConfigController::documentLocation() { return Edition::publisherDocumentUrl(kDocumentPath); }

void ConfigController::explainMissingDocument() {
    if (const std::string url = documentLocation(); !url.empty()) {
        Log::once("config.waiting", LogLevel::Info,
                  "Two players: the network check waits for the configuration document from %s", url.c_str());
        return;
    }
    Log::once("config.nodocument", LogLevel::Info,
              "Two players: no configuration document, since no publisher host is set (publisher.freeBaseUrl); "
              "the network check stays");
}

// Without a location nothing is sent and no retry is scheduled. Otherwise the answer comes back to
// this object as the connection's delegate.
void ConfigController::requestDataFromServer() {
    const std::string url = documentLocation();
    if (url.empty()) {
        Log::once("config.nohost", LogLevel::Warning,
                  "Configuration: no publisher host is configured; playing with the built-in values");
        return;
    }
    AsyncronousConnection::sharedAsyncronousConnection().httpRequestDelegate(url, this);
}

void ConfigController::noInformationReturned() {
    // 4, 8 ... 256 seconds, then no more until the game asks again.
    if (gRetryDelay >= kMaxRetryDelay) return;
    // Doubled before use, so the first wait is 4 seconds, not the initial 2. The limit is tested
    // before doubling: 128 is below 180 and still gives a wait of 256, after which the method
    // returns at once.
    gRetryDelay *= 2;
    QM_LOG_WARN("Configuration: no document; asking again in %.0f s", double(gRetryDelay));
    // Two failures in a row must not leave two timers running, since retryTimer_ can remember just
    // one for the destructor to cancel.
    if (retryTimer_) RunLoop::main().cancel(retryTimer_);
    retryTimer_ = RunLoop::main().after(gRetryDelay, [this] {
        // The timer has fired, so its id is cleared before the new request; otherwise a later
        // cancel would name a spent timer.
        retryTimer_ = 0;
        requestDataFromServer();
    });
}

void ConfigController::dataReceived(const std::vector<uint8_t>& data) {
    // An empty body is not treated as an answer: the document already held stays, and no retry is
    // started here.
    if (data.empty()) return;
    // Every body replaces the document, one that does not parse too: until a good one comes
    // the two-player checks wait as if there were none.
    configContent_.reset();
    std::string error;
    std::optional<Value> document =
        parseJson(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()), &error);
    // Valid JSON of another type, such as an array, is refused too, because the readers look
    // members up by name.
    if (!document || !document->isDictionary()) {
        QM_LOG_ERROR("Configuration: the document is no JSON object (%s); none is held until the next one",
                     document ? "another kind of value" : error.c_str());
        return;
    }
    configContent_ = std::move(document);
    // Must follow the assignment above, as the apply methods find their data through section().
    processData();
}

// The reference points into configContent_ and dies when the next body replaces it. Without a
// document it is the shared null value, which makes the apply methods return early.
const Value& ConfigController::section(const char* name) const {
    return configContent_ ? (*configContent_)[name] : Value::null();
}

void ConfigController::processData() {
    if (!configContent_) return;
    // A section of the wrong kind ends the copying there; each section before it was saved.
    for (const Section& s : appliedSections()) {
        // The whole section is checked before its first member is copied, so a bad member cannot
        // leave that section half applied.
        if (auto problem = sectionProblem(*configContent_, s)) {
            QM_LOG_ERROR("Configuration: %s; it and the sections after it are not applied", problem->c_str());
            return;
        }
        (this->*s.apply)();
    }
}

void ConfigController::processRatingAlertData() {
    const Value& s = section("Rating");
    if (!s.isDictionary()) return;
    RecordsManager& r = record();
    ifPresent(s, "title", [&](const Value& v) { r.setRatingAlertTitle(v.asString()); });
    // Runs even when the document has no "message": ratingMessage picks between the built-in text,
    // the document's text and the one already in the record, and on the way stores whether the
    // special message applies. The save at the end covers that flag too.
    r.setRatingAlertMessage(ratingMessage());
    ifPresent(s, "buttonCancel", [&](const Value& v) { r.setRatingAlertButtonCancel(v.asString()); });
    ifPresent(s, "buttonRate", [&](const Value& v) { r.setRatingAlertButtonRate(v.asString()); });
    struct Link {
        const char* name;
        void (RecordsManager::*setter)(records::String);
    };
    const Link links[] = {{"linkFree", &RecordsManager::setRatingAlertLinkFree},
                          {"linkPaied", &RecordsManager::setRatingAlertLinkPaied},
                          {"linkFreeIOS7", &RecordsManager::setRatingAlertLinkFreeIOS7},
                          {"linkPaiedIOS7", &RecordsManager::setRatingAlertLinkPaiedIOS7}};
    // An address that cannot be opened is skipped alone; the remaining links are still taken.
    for (const auto& link : links) {
        ifPresent(s, link.name, [&](const Value& v) {
            if (LinkOpener::isOpenable(v.asString()))
                (r.*link.setter)(v.asString());
            else
                QM_LOG_ERROR("Configuration: rating link \"%s\" is no http or https address; the current one stays",
                             link.name);
        });
    }
    r.save();
}

void ConfigController::processMultiplayerRatingSystemData() {
    const Value& s = section("MultiplayerRatingSystem");
    if (!s.isDictionary()) return;
    RecordsManager& r = record();
    ifPresent(s, "FABAngularCoefficient",
              [&](const Value& v) { r.setMultiplayer_ratingsystem_FABAngularCoefficient(float(v.asDouble())); });
    ifPresent(s, "FABLinearCoefficient",
              [&](const Value& v) { r.setMultiplayer_ratingsystem_FABLinearCoefficient(float(v.asDouble())); });
    ifPresent(s, "FABMax", [&](const Value& v) { r.setMultiplayer_ratingsystem_FABMax(float(v.asDouble())); });
    ifPresent(s, "FABMin", [&](const Value& v) { r.setMultiplayer_ratingsystem_FABMin(float(v.asDouble())); });
    // The array is stored as it is; fits has already made sure that its elements are strings or
    // finite numbers.
    ifPresent(s, "tiers", [&](const Value& v) { r.setMultiplayer_ratingsystem_tiers(v.asArray()); });
    // The document counts the extra showings; the record counts them all.
    ifPresent(s, "timesToAddTutorial", [&](const Value& v) { r.setTimesToShowTutorial(int32Of(v) + 1); });
    ifPresent(s, "timesToAddTutorial2", [&](const Value& v) { r.setTimesToShowTutorial2(int32Of(v) + 1); });
    r.save();
}

void ConfigController::processPriceData() {
    const Value& s = section("Price");
    if (!s.isDictionary()) return;
    RecordsManager& r = record();
    ifPresent(s, "multiplyFactor", [&](const Value& v) { r.setPriceMultiplyFactor(float(v.asDouble())); });
    ifPresent(s, "multiplyFactor2", [&](const Value& v) { r.setPriceMultiplyFactor2(float(v.asDouble())); });
    // A factor of (almost) nothing would give everything away.
    if (r.priceMultiplyFactor() <= 0.001f) r.setPriceMultiplyFactor(1.0f);
    // The test reads the record and not the document, so a factor stored earlier is also put right
    // when the section leaves that member out. Negative factors and 0.001 itself become 1 as well.
    if (r.priceMultiplyFactor2() <= 0.001f) r.setPriceMultiplyFactor2(1.0f);
    r.save();
}

void ConfigController::processUtilsData() {
    const Value& s = section("Utils");
    if (!s.isDictionary()) return;
    RecordsManager& r = record();
    // The members are independent: a document with just "analyticsDay0" changes that one number
    // and leaves the other analytics values as stored.
    ifPresent(s, "adMob", [&](const Value& v) { r.setAdMob(v.asString()); });
    ifPresent(s, "analyticsDay0", [&](const Value& v) { r.setAnalyticsDay0(int32Of(v)); });
    ifPresent(s, "analyticsDay1", [&](const Value& v) { r.setAnalyticsDay1(int32Of(v)); });
    ifPresent(s, "analyticsMonth0", [&](const Value& v) { r.setAnalyticsMonth0(int32Of(v)); });
    ifPresent(s, "analyticsMonth1", [&](const Value& v) { r.setAnalyticsMonth1(int32Of(v)); });
    ifPresent(s, "analyticsYear0", [&](const Value& v) { r.setAnalyticsYear0(int32Of(v)); });
    ifPresent(s, "analyticsYear1", [&](const Value& v) { r.setAnalyticsYear1(int32Of(v)); });
    r.save();
}

void ConfigController::processLivesData() {
    const Value& s = section("Lives");
    if (!s.isDictionary()) return;
    RecordsManager& r = record();
    ifPresent(s, "timeToGiveLife", [&](const Value& v) { r.setTimeToGiveLife(int32Of(v)); });
    ifPresent(s, "timeToGiveLife2", [&](const Value& v) { r.setTimeToGiveLife2(int32Of(v)); });
    ifPresent(s, "maxLives", [&](const Value& v) { r.setMaxLives(int32Of(v)); });
    ifPresent(s, "maxLives2", [&](const Value& v) { r.setMaxLives2(int32Of(v)); });
    r.save();
}

void ConfigController::processAds() {
    const Value& s = section("Ads");
    if (!s.isDictionary()) return;
    RecordsManager& r = record();
    // Read before the lambda because the test group decides whether the document's interval may be
    // used at all.
    const int group = ABTestManagerSniper::sharedABTestManager().getTestForTestKey(kABTEST_interstitials);
    ifPresent(s, "interval", [&](const Value& v) {
        // Groups 2 and 4 keep the A/B test's own interval.
        if (v.asDouble() <= 0.5 || group == 2 || group == 4) return;
        r.setIntervalToShowInterstitial(v.asDouble());
        // The ads controller keeps its own minimum, so it is told at once; storing the interval in
        // the record alone would not change it here.
        AdsController::instance().setMinInterstitialIntervalInSec(r.intervalToShowInterstitial());
    });
    r.save();
}

void ConfigController::processNotifications() {
    const Value& s = section("Notifications");
    if (!s.isDictionary()) return;
    RecordsManager& r = record();
    ifPresent(s, "notifyChristmas", [&](const Value& v) { r.setNotifyChristmas(int32Of(v)); });
    ifPresent(s, "notifyMessage", [&](const Value& v) { r.setNotifyMessage(v.asString()); });
    r.save();
}

void ConfigController::processLarkChat() {
    const Value& s = section("LarkChat");
    // Without a room this returns before saving, whereas the other sections save even if none of
    // their members is present.
    if (!s.isDictionary() || !s.contains("room")) return;
    RecordsManager& r = record();
    r.setLarkChatRoom(s["room"].asString());
    r.save();
}

void ConfigController::processStartersPack() {
    const Value& s = section("StartersPack");
    if (!s.isDictionary()) return;
    RecordsManager& r = record();
    ifPresent(s, "startersPackTime", [&](const Value& v) { r.setStartersPackTime(int32Of(v)); });
    ifPresent(s, "startersPackTime2", [&](const Value& v) { r.setStartersPackTime2(int32Of(v)); });
    r.save();
}

// Null and other unusable kinds give 0, so a missing version in the document ranks below any
// positive application version.
float ConfigController::versionNumber(const Value& version) {
    if (version.isString()) return leadingFloat(version.asString());
    if (isFiniteNumber(version)) return float(version.asDouble());
    return 0.0f;
}

int ConfigController::versionValue(const Value& version) {
    // Clamped before rounding because a text such as "1e30" is a valid float whose tenfold does
    // not fit an int; 1e9 does.
    const float tenfold = versionNumber(version) * 10.0f;
    return int(std::lround(std::clamp(tenfold, -1e9f, 1e9f)));
}

bool ConfigController::isUpdateAvailable(const char* kind) const {
    if (!configContent_) return false;
    // Strictly less, so equal values mean no update. Only the first decimal counts: an application
    // at "2.1" and a document at "2.1.3" both give 21 and raise nothing. A missing entry gives 0
    // and raises nothing for a positive application version.
    return versionValue(Value(Utils::appVersion())) < versionValue(section("Versioning")[kind]["version"]);
}

bool ConfigController::isMultiplayerHardUpdateAvailable() const { return isUpdateAvailable("HardUpdate"); }
bool ConfigController::isMultiplayerSoftUpdateAvailable() const { return isUpdateAvailable("SoftUpdate"); }

std::optional<ConfigController::UpdateAlert> ConfigController::updateAlert() const {
    const char* kind = nullptr;
    // A required update is tested first and ignores the player's switch; that switch silences just
    // the recommended one.
    if (isMultiplayerHardUpdateAvailable())
        kind = "HardUpdate";
    else if (isMultiplayerSoftUpdateAvailable() && !record().updateAlertDisabled())
        kind = "SoftUpdate";
    if (!kind) return std::nullopt;
    const Value& object = section("Versioning")[kind];
    UpdateAlert alert;
    // Comparing with a std::string compares the text; two char pointers would compare addresses.
    alert.required = kind == std::string("HardUpdate");
    alert.title = object["title"].asString();
    alert.message = object["message"].asString();
    // The position in this list is the index alertViewClickedButtonAtIndex receives, so cancel
    // must stay 0 and update 1. The third button is added only when the document names it, which
    // keeps index 2 for switching off.
    alert.buttons.push_back(object["buttonCancel"].asString("Cancel"));
    alert.buttons.push_back(object["buttonUpdate"].asString("Update"));
    const std::string disable = object["buttonDisableAlert"].asString();
    if (!disable.empty()) alert.buttons.push_back(disable);
    return alert;
}

void ConfigController::showUpdateAlert() {
    std::optional<UpdateAlert> alert = updateAlert();
    if (!alert) return;
    if (alertPresenter())
        alertPresenter()(*alert);
    else
        QM_LOG_INFO("Configuration: %s update: %s", alert->required ? "required" : "recommended",
                    alert->message.c_str());
}

std::string ConfigController::updateLink() const {
    const bool pre7 = Utils::isUsingSystemPreiOS7();
    // These keys belong to "Versioning" and are spelled differently from those in "Rating"
    // (linkPaid here, linkPaied there), so the two sets cannot be swapped.
    const char* key = Edition::isPaid() ? (pre7 ? "linkPaidIOS6" : "linkPaid") : (pre7 ? "linkFreeIOS6" : "linkFree");
    return section("Versioning")[key].asString();
}

// The alert itself is not consulted: the link is read from the document held at the time of the
// click. Index 0 and unknown indexes do nothing.
void ConfigController::alertViewClickedButtonAtIndex(const UpdateAlert&, int buttonIndex) {
    if (buttonIndex == 1) {
        const std::string link = updateLink();
        if (!LinkOpener::isOpenable(link)) {
            QM_LOG_ERROR("Configuration: the update link is no http or https address; not opened");
            return;
        }
        // The platform may have no link opener, so the pointer is tested before use; either
        // failure is just logged.
        LinkOpener* links = Platform::shared().links.get();
        if (!links || !links->openURL(link)) QM_LOG_WARN("Configuration: could not open the update link");
    } else if (buttonIndex == 2) {
        record().setUpdateAlertDisabled(true);
        record().save();
    }
}

bool ConfigController::shouldShowSpecialMessage() {
    bool special = true;
    if (configContent_) {
        const float specialVersion = versionNumber(section("Rating")["specialRatingVersion"]);
        // With the application at "2.1", a special version of 2.2 gives false and 2.1 gives true.
        // A document without the member counts as version 0, so the special message applies to any
        // version that is not negative.
        special = !(versionNumber(Value(Utils::appVersion())) < specialVersion);
    }
    // Changes the record without saving it; a caller that needs the flag kept has to save, as
    // processRatingAlertData does.
    record().setShouldShowSpecialRatingMessage(special);
    return special;
}

std::string ConfigController::ratingMessage() {
    // Without a document the short circuit skips shouldShowSpecialMessage, so the stored flag is
    // left untouched in that case.
    if (!configContent_ || shouldShowSpecialMessage()) return kBuiltInRatingMessage;
    const Value& message = section("Rating")["message"];
    return message.isString() ? message.asString() : record().ratingAlertMessage();
}

}  // namespace qm
