/*
 * Keeps the settings in one tree of nested dictionaries, which dotted keys address level by level.
 * The first shared() call loads the built-in file; mergeFile(), set() and applyEnvironment() then
 * change the same tree, so for one key the last change wins. The getters look values up without
 * adding entries.
 */
#include "core/Settings.h"

#include <cctype>
#include <cstdlib>

#include "core/FileUtil.h"
#include "core/Json.h"
#include "core/Log.h"
#include "core/Paths.h"

namespace qm {
namespace {

// Keys are dotted paths ("ntp.port"); a file may write them flat or as nested objects.
std::vector<std::string> splitKey(const std::string& key) {
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    for (;;) {
        auto dot = key.find('.', start);
        // Without a further dot the count still exceeds what is left, so substr takes the rest:
        // "ntp.port" gives "ntp" and "port", and an empty key gives one empty part.
        parts.push_back(key.substr(start, dot - start));
        if (dot == std::string::npos) return parts;
        start = dot + 1;
    }
}

void setPath(Value& root, const std::string& key, Value value) {
    Value* node = &root;
    for (const std::string& part : splitKey(key)) node = &(*node)[part];
    *node = std::move(value);
}

// Lays overlay over base: objects merge key by key (dotted keys spread into nested
// objects), anything else replaces.
void merge(Value& base, const Value& overlay) {
    for (const auto& [key, value] : overlay.asDictionary()) {
        Value* node = &base;
        // An overlay entry "ntp.port": 2 lands on the port inside base's "ntp" and leaves its
        // siblings alone, as {"ntp": {"port": 2}} does through the recursion.
        for (const std::string& part : splitKey(key)) node = &(*node)[part];
        if (!value.isDictionary()) {
            *node = value;
            continue;
        }
        // A plain value in the way gives place to an empty dictionary for the nested keys to land
        // in.
        if (!node->isDictionary()) *node = Value::dictionary();
        merge(*node, value);
    }
}

// "ntp.port" becomes QM_NTP_PORT. The cast is needed because toupper is undefined for negative
// char values.
std::string environmentName(const std::string& key) {
    std::string name = "QM_";
    for (char c : key) name += c == '.' ? '_' : char(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

// Each setting (at every depth) may be replaced by its environment variable.
void applyEnvironmentBelow(Value& node, const std::string& prefix) {
    // Only settings already in the tree are looked up, so files must be merged first for their
    // keys to be replaceable.
    for (auto& [key, value] : node.mutableDictionary()) {
        std::string path = prefix.empty() ? key : prefix + "." + key;
        // A variable naming a whole group replaces it and ends the descent: with QM_NTP set,
        // QM_NTP_PORT is not read.
        if (const char* text = std::getenv(environmentName(path).c_str())) {
            // Text that parses as JSON keeps its JSON type; other text is stored as a string.
            std::optional<Value> parsed = parseJson(text);
            value = parsed ? std::move(*parsed) : Value(text);
        } else if (value.isDictionary()) {
            applyEnvironmentBelow(value, path);
        }
    }
}

std::optional<Value> readSettingsFile(const std::filesystem::path& file, std::string* error) {
    std::string readError;
    std::optional<std::string> text = readFile(file, &readError, kOutsideFileLimit);
    if (!text) {
        if (error) *error = readError;
        return std::nullopt;
    }
    std::string parseError;
    std::optional<Value> parsed = parseJson(*text, &parseError);
    if (!parsed) {
        if (error) *error = file.string() + " is not valid JSON: " + parseError;
        return std::nullopt;
    }
    if (!parsed->isDictionary()) {
        if (error) *error = file.string() + " must hold a JSON object";
        return std::nullopt;
    }
    return parsed;
}

Settings& loaded(Settings& settings) {
    std::filesystem::path builtIn = Paths::shared().resource("settings.json");
    std::string error;
    if (!settings.mergeFile(builtIn, &error)) QM_LOG_ERROR("settings: %s", error.c_str());
    return settings;
}

}  // namespace

Settings& Settings::shared() {
    static Settings settings;
    // The initializer runs loaded() once, after settings is constructed.
    static bool once = (loaded(settings), true);
    (void)once;
    return settings;
}

void Settings::reset() {
    Settings& settings = shared();
    // Assigned in place, so references from shared() stay valid, while merged files, set() values
    // and environment replacements are gone.
    settings = Settings();
    loaded(settings);
}

bool Settings::mergeFile(const std::filesystem::path& file, std::string* error) {
    std::optional<Value> overlay = readSettingsFile(file, error);
    // values_ is touched only after the whole file has been read and checked.
    if (!overlay) return false;
    merge(values_, *overlay);
    return true;
}

void Settings::applyEnvironment() { applyEnvironmentBelow(values_, ""); }

void Settings::set(const std::string& key, Value value) { setPath(values_, key, std::move(value)); }

const Value& Settings::get(const std::string& key) const {
    const Value* node = &values_;
    for (const std::string& part : splitKey(key)) {
        if (!node->contains(part)) return Value::null();
        node = &(*node)[part];
    }
    // This points into values_, so copy the value before changing any settings.
    return *node;
}

std::string Settings::getString(const std::string& key, const std::string& fallback) const {
    const Value& v = get(key);
    return v.isNull() ? fallback : v.asString(fallback);
}

int64_t Settings::getInt(const std::string& key, int64_t fallback) const { return get(key).asInt(fallback); }

double Settings::getDouble(const std::string& key, double fallback) const { return get(key).asDouble(fallback); }

bool Settings::getBool(const std::string& key, bool fallback) const { return get(key).asBool(fallback); }

}  // namespace qm
