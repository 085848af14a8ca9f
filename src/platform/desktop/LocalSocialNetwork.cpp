/*
 * Plays a social network from one JSON profile file. A login first loads the file into profile_,
 * then the policy or a prompt decides whether the player gets in. Later calls are answered from
 * that copy in memory: answerGraph sorts them by method and path and passes queries on to
 * answerQuery, and both describe users through userFields. The two helpers read profile_
 * unchecked, so answerGraph turns calls away until a profile is loaded. Dialogs go to the
 * presenter if there is one, else the policy settles them.
 */
#include "platform/desktop/LocalSocialNetwork.h"

#include <algorithm>
#include <regex>

#include "core/FileUtil.h"
#include "core/Json.h"
#include "core/Log.h"
#include "core/Paths.h"
#include "core/Settings.h"

namespace qm {
namespace fs = std::filesystem;
namespace {

// True for 1 to 20 ASCII digits. The comparison with '0' and '9' avoids the locale and the trouble
// isdigit has with negative chars.
bool isDecimalId(const std::string& id) {
    return !id.empty() && id.size() <= 20 && std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A profile id written as text or as a whole number.
std::optional<std::string> idOf(const Value& value) {
    // Stays empty for any other kind of value and for numbers below 1, and the check below then
    // refuses it.
    std::string id;
    if (value.isString()) id = value.text();
    else if (value.isInteger() && value.asInt() > 0) id = std::to_string(value.asInt());
    if (!isDecimalId(id)) return std::nullopt;
    return id;
}

// The network writes ids as numbers; one too long for a 64-bit number stays text.
Value uidValue(const std::string& id) {
    // The largest 18-digit id, 999999999999999999, is below the 64-bit limit of about 9.22e18, so
    // stoll cannot overflow. The id must already have passed isDecimalId, since stoll throws on
    // text without digits.
    if (id.size() <= 18) return Value(int64_t(std::stoll(id)));
    return Value(id);
}

std::string trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    // A character that is no blank was found above, so the search from the end finds one too.
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// A list of decimal ids inside a query; none when any of them is not one.
std::optional<std::vector<std::string>> idList(const std::string& text) {
    std::vector<std::string> ids;
    // A blank list is valid and empty, unlike nullopt, which means malformed.
    if (trimmed(text).empty()) return ids;
    for (const std::string& piece : ScriptedSocialNetwork::splitIds(text + ",")) {
        std::string id = trimmed(piece);
        // One bad entry spoils the whole list: "12, x" gives nothing rather than 12, and
        // answerQuery reports a malformed query.
        if (!isDecimalId(id)) return std::nullopt;
        ids.push_back(id);
    }
    return ids;
}

SocialError unsupported(const std::string& what) { return SocialError{"unsupported request: " + what, 100}; }

}  // namespace

// The pointer leads into friends and holds until that vector changes or the profile is loaded
// again. readProfile also uses this to find duplicates.
const LocalSocialNetwork::Friend* LocalSocialNetwork::Profile::friendWithId(const std::string& friendId) const {
    for (const Friend& f : friends)
        if (f.id == friendId) return &f;
    return nullptr;
}

LocalSocialNetwork::LocalSocialNetwork(fs::path profileFile, Policy policy, std::shared_ptr<SecureStore> secureStore,
                                       std::string appId, std::string graphHost)
    : ScriptedSocialNetwork(std::move(secureStore), std::move(appId)), file_(std::move(profileFile)), policy_(policy),
      graphHost_(std::move(graphHost)) {}

// Reads the settings once; the object keeps its file, policy and host from then on.
std::shared_ptr<LocalSocialNetwork> LocalSocialNetwork::createDefault(std::shared_ptr<SecureStore> secureStore) {
    const Settings& settings = Settings::shared();
    return std::make_shared<LocalSocialNetwork>(profileFileFromSettings(), policyFromSettings(), std::move(secureStore),
                                                settings.getString("social.facebookAppId"),
                                                settings.getString("social.graphHost"));
}

fs::path LocalSocialNetwork::profileFileFromSettings() {
    const std::string setting = Settings::shared().getString("social.profileFile");
    // An empty path is passed on, and readProfile turns it into an error that names the setting.
    if (setting.empty()) return {};
    fs::path path(setting);
    if (path.is_absolute()) return path;
    std::error_code ec;
    // A relative name is looked for in the data folder first, so a file there takes the place of
    // the bundled resource of the same name.
    fs::path own = Paths::shared().applicationSupport() / path;
    if (fs::exists(own, ec)) return own;
    return Paths::shared().resource(setting);
}

LocalSocialNetwork::Policy LocalSocialNetwork::policyFromSettings() {
    const std::string policy = Settings::shared().getString("social.loginPolicy", "ask");
    if (policy == "approve") return Policy::Approve;
    if (policy == "decline") return Policy::Decline;
    // A misspelt policy is logged and then treated like "ask", the default.
    if (policy != "ask") QM_LOG_ERROR("social: unknown social.loginPolicy \"%s\"; asking the player", policy.c_str());
    return Policy::Ask;
}

// Reads a profile in two degrees of strictness: without a readable file, a JSON object, an id and
// a name there is no profile, while a bad friend or request is merely left out. The reason goes to
// error, which may be null.
std::optional<LocalSocialNetwork::Profile> LocalSocialNetwork::readProfile(const fs::path& path, std::string* error) {
    auto fail = [error](std::string why) -> std::optional<Profile> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    if (path.empty()) return fail("no profile file is set (social.profileFile)");
    std::string why;
    std::optional<std::string> text = readFile(path, &why, kOutsideFileLimit);
    if (!text) return fail(why);
    std::optional<Value> document = parseJson(*text, &why);
    // parseJson has put its reason in why when there is no document; valid JSON of another kind,
    // such as a list, needs its own words.
    if (!document || !document->isDictionary()) return fail(document ? "not a JSON object" : "not JSON: " + why);
    std::optional<std::string> id = idOf((*document)["id"]);
    if (!id) return fail("no decimal \"id\"");
    if (!(*document)["name"].isString() || (*document)["name"].text().empty()) return fail("no \"name\"");
    Profile profile;
    profile.id = *id;
    profile.name = (*document)["name"].text();
    int skipped = 0;
    for (const Value& f : (*document)["friends"].asArray()) {
        std::optional<std::string> friendId = idOf(f["id"]);
        // A friend whose id is already in the list is dropped as well, so the first entry wins and
        // friendWithId has one answer. The test of friendId comes first because the last one
        // dereferences it.
        if (!friendId || !f["name"].isString() || f["name"].text().empty() || profile.friendWithId(*friendId)) {
            ++skipped;
            continue;
        }
        profile.friends.push_back({*friendId, f["name"].text(), f["installed"].asBool(), f["frictionless"].asBool()});
    }
    if (skipped) QM_LOG_WARN("social: %d friends of the profile have no decimal id or no name and are left out", skipped);
    for (const Value& r : (*document)["requests"].asArray()) {
        const std::string requestId = r["id"].asString();
        std::optional<std::string> from = idOf(r["from"]);
        // Both are needed later: DELETE finds a request by its id, and the answer to
        // "me/apprequests" names the sender. Such entries are dropped without a log line.
        if (requestId.empty() || !from) continue;
        profile.requests.push_back({requestId, *from, r["message"].asString(), r["data"].asString()});
    }
    return profile;
}

std::optional<SocialError> LocalSocialNetwork::loadProfile() {
    std::string why;
    // Replaces the old profile even when reading fails, so after an error profile_ is empty and
    // answerGraph refuses calls. A successful reload also brings back requests deleted in memory
    // if the file still lists them.
    profile_ = readProfile(file_, &why);
    if (profile_) return std::nullopt;
    QM_LOG_ERROR("social: the profile %s cannot be used (%s); the session does not open", file_.c_str(), why.c_str());
    return SocialError{"The profile cannot be read", 3};
}

// Loads the profile before it looks at the policy, so an unreadable file fails the login even
// under Approve, and the prompt has a name to show.
void LocalSocialNetwork::chooseLogin(std::function<void(std::optional<SocialError>)> answer) {
    if (std::optional<SocialError> error = loadProfile()) {
        answer(error);
        return;
    }
    // Holds its own copy of answer, so the prompt may keep it and reply after this method has
    // returned.
    auto decide = [answer](bool yes) {
        if (yes) answer(std::nullopt);
        else answer(SocialError{"The player did not log in", 2});
    };
    switch (policy_) {
        case Policy::Approve: decide(true); return;
        case Policy::Decline: decide(false); return;
        case Policy::Ask:
            if (prompt_) {
                prompt_(profile_->name, decide);
                return;
            }
            // With no prompt set, Ask lets the player in; waiting for a reply would leave the
            // login open for good.
            Log::once("social.noLoginPrompt", LogLevel::Warning, "social: nobody to ask about the login; it is approved");
            decide(true);
            return;
    }
}

// A stored login was decided earlier, so neither policy nor prompt is asked again; the profile
// must still be readable.
std::optional<SocialError> LocalSocialNetwork::checkStoredLogin() { return loadProfile(); }

// Describes the player or one of the friends; any other id gives a null value, which callers use
// to detect an unknown user. profile_ must be set.
Value LocalSocialNetwork::userFields(const std::string& id, const std::string& fields) const {
    std::string name;
    if (id == profile_->id) name = profile_->name;
    else if (const Friend* f = profile_->friendWithId(id)) name = f->name;
    else return Value();
    Value user = Value::dictionary();
    user.set("id", id);
    user.set("name", name);
    // A plain text search, so "id,picture" and "picture.type(large)" both ask for it. Without a
    // graph host there is no address to build, and the picture is left out.
    if (fields.find("picture") != std::string::npos && !graphHost_.empty()) {
        Value data = Value::dictionary();
        data.set("url", graphHost_ + "/" + id + "/picture?type=square");
        Value picture = Value::dictionary();
        picture.set("data", data);
        user.set("picture", picture);
    }
    return user;
}

// Understands two forms of query, the player's friends with optional filters and a lookup by ids,
// and refuses the rest. Both fill rows, which the end of the method turns into one shape of
// answer.
ScriptedSocialNetwork::GraphAnswer LocalSocialNetwork::answerQuery(const std::string& query) const {
    // Group 1 holds the columns, 2 the is_app_user digit, 3 the ids to leave out and 4 the ORDER
    // BY. The optional parts must come in this order. Being static, the pattern is compiled once.
    static const std::regex friends(
        R"(^\s*SELECT\s+(uid(?:\s*,\s*name)?)\s+FROM\s+user\s+WHERE\s+uid\s+in\s*\(\s*SELECT\s+uid2\s+FROM\s+friend\s+)"
        R"(WHERE\s+uid1\s*=\s*me\(\)\s*\)\s*(?:AND\s+is_app_user\s*=\s*([01])\s*)?)"
        R"((?:AND\s+NOT\s*\(\s*uid\s+in\s*\(([^()]*)\)\s*\)\s*)?(ORDER\s+BY\s+name\s*)?$)",
        std::regex::icase);
    // Group 1 holds the columns and 2 the ids. Brackets are barred from group 2, so a nested
    // SELECT cannot match here.
    static const std::regex lookup(R"(^\s*SELECT\s+(uid(?:\s*,\s*name)?)\s+FROM\s+user\s+WHERE\s+uid\s+in\s*\(([^()]*)\)\s*$)",
                                   std::regex::icase);
    struct Row {
        std::string id, name;
    };
    std::vector<Row> rows;
    std::smatch m;
    bool withName = false;
    if (std::regex_match(query, m, friends)) {
        // The columns are either "uid" or "uid, name", so a comma means that the name was asked
        // for.
        withName = m[1].str().find(',') != std::string::npos;
        // Without the NOT clause group 3 is empty text, which idList reads as a valid empty list,
        // so nobody is left out.
        std::optional<std::vector<std::string>> excluded = idList(m[3].str());
        if (!excluded) return {std::nullopt, SocialError{"malformed query", 601}};
        for (const Friend& f : profile_->friends) {
            // With "is_app_user = 1" friends who have installed the game stay, with 0 the others;
            // without the clause both do.
            if (m[2].matched && f.installed != (m[2].str() == "1")) continue;
            if (std::find(excluded->begin(), excluded->end(), f.id) != excluded->end()) continue;
            rows.push_back({f.id, f.name});
        }
        // Names compare byte by byte, so "Zoe" comes before "adam". Equal names keep the order of
        // the profile, as do all rows when no ORDER BY is given.
        if (m[4].matched)
            std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.name < b.name; });
    } else if (std::regex_match(query, m, lookup)) {
        withName = m[1].str().find(',') != std::string::npos;
        std::optional<std::vector<std::string>> ids = idList(m[2].str());
        if (!ids) return {std::nullopt, SocialError{"malformed query", 601}};
        // Rows follow the order of the ids asked for; unknown ids are skipped without an error,
        // and the player's own id is found too.
        for (const std::string& id : *ids) {
            Value user = userFields(id, "");
            if (!user.isNull()) rows.push_back({id, user["name"].text()});
        }
    } else {
        return {std::nullopt, unsupported("query " + query)};
    }
    Value data = Value::array();
    for (const Row& row : rows) {
        Value user = Value::dictionary();
        user.set("uid", uidValue(row.id));
        if (withName) user.set("name", row.name);
        data.push(user);
    }
    Value answer = Value::dictionary();
    answer.set("data", data);
    return {answer, std::nullopt};
}

// Brings the path to a bare form, then tries the known requests from top to bottom. Failures come
// back as a SocialError beside an empty value, in the same pair as answers.
ScriptedSocialNetwork::GraphAnswer LocalSocialNetwork::answerGraph(const GraphCall& call) {
    if (!profile_) return {std::nullopt, SocialError{"The profile cannot be read", 3}};
    // Slashes at both ends are dropped, with the query cut off in between: "/me/?fields=name"
    // becomes "me/?fields=name", then "me/", then "me". Trimming the end before the cut would miss
    // that last slash.
    std::string path = call.path;
    while (!path.empty() && path.front() == '/') path.erase(path.begin());
    std::string fields;
    if (size_t q = path.find('?'); q != std::string::npos) {
        std::smatch m;
        const std::string query = path.substr(q + 1);
        // The name must stand at the start or after "&", so "xfields=" does not match. The value
        // is taken as written, without percent-decoding.
        if (std::regex_search(query, m, std::regex("(?:^|&)fields=([^&]*)"))) fields = m[1].str();
        path.erase(q);
    }
    // A "fields" parameter overrides the one in the path.
    if (auto it = call.parameters.find("fields"); it != call.parameters.end()) fields = it->second;
    while (!path.empty() && path.back() == '/') path.pop_back();
    const std::string what = call.method + " " + call.path;

    if (call.method == "GET" && path == "me") return {userFields(profile_->id, fields), std::nullopt};
    if (call.method == "GET" && path == "fql") {
        auto q = call.parameters.find("q");
        if (q == call.parameters.end()) return {std::nullopt, SocialError{"malformed query", 601}};
        return answerQuery(q->second);
    }
    if (call.method == "GET" && path == "me/apprequests") {
        // The limit can only shorten the list. With 3 requests, "2" gives 2 and "50" gives 3; "-1"
        // and "abc" give 0, as strtol returns 0 for text without a number and max lifts negatives.
        // The loop index thus stays inside the list.
        size_t limit = profile_->requests.size();
        if (auto l = call.parameters.find("limit"); l != call.parameters.end())
            limit = std::min(limit, size_t(std::max(0L, std::strtol(l->second.c_str(), nullptr, 10))));
        Value data = Value::array();
        for (size_t i = 0; i < limit; ++i) {
            const AppRequest& r = profile_->requests[i];
            Value request = Value::dictionary();
            request.set("id", r.id);
            // A sender who is neither the player nor a friend has no name to give, so "from" is
            // then null.
            request.set("from", userFields(r.fromId, ""));
            request.set("to", userFields(profile_->id, ""));
            request.set("message", r.message);
            if (!r.data.empty()) request.set("data", r.data);
            data.push(request);
        }
        Value answer = Value::dictionary();
        answer.set("data", data);
        return {answer, std::nullopt};
    }
    // Every DELETE is taken as naming a request by its id. It is removed from memory and not from
    // the file, so it stays away until the profile is next loaded.
    if (call.method == "DELETE") {
        auto it = std::find_if(profile_->requests.begin(), profile_->requests.end(),
                               [&](const AppRequest& r) { return r.id == path; });
        if (it == profile_->requests.end()) return {std::nullopt, SocialError{"unknown request " + path, 803}};
        profile_->requests.erase(it);
        return {Value(true), std::nullopt};
    }
    // Users are looked up by number alone; other names fall through to the unsupported answer,
    // which quotes the path as it was sent.
    if (call.method == "GET" && isDecimalId(path)) {
        Value user = userFields(path, fields);
        if (user.isNull()) return {std::nullopt, SocialError{"unknown user " + path, 803}};
        return {user, std::nullopt};
    }
    return {std::nullopt, unsupported(what)};
}

// Gives an empty set while no profile is loaded, the same as for a profile without such friends.
std::set<std::string> LocalSocialNetwork::frictionlessRecipients() {
    std::set<std::string> ids;
    if (profile_)
        for (const Friend& f : profile_->friends)
            if (f.frictionless) ids.insert(f.id);
    return ids;
}

// Works out the recipients, then settles the dialog by the first way that applies: at once for
// frictionless recipients, through the presenter, or by the login policy.
void LocalSocialNetwork::answerDialog(const SocialDialog& dialog, std::function<void(DialogOutcome)> answer) {
    std::vector<std::string> recipients;
    // The first key with a value wins, so an empty "to" gives way to "suggestions".
    for (const char* key : {"to", "suggestions"}) {
        auto it = dialog.parameters.find(key);
        if (it != dialog.parameters.end() && !it->second.empty()) {
            recipients = splitIds(it->second);
            break;
        }
    }
    // A request that names nobody is offered to the whole friend list; other kinds of dialog keep
    // an empty list.
    if (recipients.empty() && profile_ && dialog.kind == SocialDialog::Kind::Requests)
        for (const Friend& f : profile_->friends) recipients.push_back(f.id);
    // Captures copies of the answer and the recipients, so the presenter may call it long after
    // this method has returned.
    auto settle = [answer, recipients](bool send) {
        DialogOutcome outcome;
        if (send) outcome.recipients = recipients;
        else outcome.url = kResultUrlBase;  // closed without sending: a link without a query
        answer(outcome);
    };
    // Skipping the dialog takes a "to" parameter and a recipient cache that vouches for the list.
    // Suggestions alone do not qualify, so they go on to the presenter or the policy.
    const bool direct = dialog.parameters.count("to") > 0;
    if (dialog.kind == SocialDialog::Kind::Requests && direct && dialog.frictionlessRecipients &&
        dialog.frictionlessRecipients->areFrictionlessRecipients(recipients)) {
        settle(true);
        return;
    }
    if (presenter_) {
        std::vector<std::string> names;
        for (const std::string& id : recipients) {
            const Friend* f = profile_ ? profile_->friendWithId(id) : nullptr;
            // An id that is not among the friends stands in for its own name, so names and
            // recipients keep matching positions.
            names.push_back(f ? f->name : id);
        }
        presenter_(dialog, names, settle);
        return;
    }
    Log::once("social.noDialogPresenter", LogLevel::Warning,
              "social: no screen to show dialogs on; they are settled by social.loginPolicy");
    // Approve and Ask both send, in line with chooseLogin, which approves when there is nobody to
    // ask.
    settle(policy_ != Policy::Decline);
}

}  // namespace qm
