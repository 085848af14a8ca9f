/*
 * Supplies the player's id, password and display name. loadOrCreate takes the stored id and
 * password if both pass its checks, and otherwise draws both anew and stores them, so a usable
 * half is not combined with a fresh one. The alias is worked out separately on each call and is
 * not stored.
 */
#include "platform/desktop/LocalPlayerIdentity.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <random>

#include "core/Log.h"
#include "core/Settings.h"
#include "platform/SecureStore.h"

namespace qm {
namespace {

constexpr size_t kIdDigits = 18;
constexpr size_t kPasswordSize = 32;

// Draws characters one by one, each equally likely, until the text has the wanted size. The size
// must not be 0 for the alphabet, as the upper bound is alphabetSize - 1.
std::string randomText(size_t size, const char* alphabet, size_t alphabetSize, bool noLeadingZero) {
    std::random_device entropy;  // the system's random source
    std::uniform_int_distribution<size_t> pick(0, alphabetSize - 1);
    std::string text;
    while (text.size() < size) {
        char c = alphabet[pick(entropy)];
        // Draws again rather than replacing the zero, so 1 to 9 stay equally likely in first place
        // and the id keeps its 18 digits when read as a number.
        if (noLeadingZero && text.empty() && c == '0') continue;
        text += c;
    }
    return text;
}

bool allDigits(const std::string& s) {
    // Accepts up to 30 digits, more than the 18 drawn here, so a longer stored id is still kept.
    return !s.empty() && s.size() <= 30 && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

LocalPlayerIdentity LocalPlayerIdentity::loadOrCreate(SecureStore* store) {
    LocalPlayerIdentity identity;
    if (store) {
        auto digits = store->get(kService, "player.id");
        auto password = store->get(kService, "lobby.password");
        if (digits && password && allDigits(*digits) && password->size() >= 16) {
            identity.digits = *digits;
            identity.password = *password;
            return identity;
        }
        if (digits || password) QM_LOG_WARN("Game Center: the stored identity is damaged; drawing a new one");
    }
    identity.digits = randomText(kIdDigits, "0123456789", 10, true);
    static const char kAlphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    // sizeof counts the closing zero byte; minus 1 leaves the 62 letters and digits.
    identity.password = randomText(kPasswordSize, kAlphabet, sizeof kAlphabet - 1, false);
    if (!store || !store->set(kService, "player.id", identity.digits) ||
        !store->set(kService, "lobby.password", identity.password))
        QM_LOG_WARN("Game Center: the player's identity could not be stored; it lasts this run only");
    return identity;
}

std::string LocalPlayerIdentity::alias() {
    std::string alias = Settings::shared().getString("player.alias");
    if (!alias.empty()) return alias;
    // getpwuid returns storage owned by the C library; the name is copied into the returned string
    // before another call can overwrite it.
    if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_name && *user->pw_name) return user->pw_name;
    if (const char* name = std::getenv("USER"); name && *name) return name;
    return "Player";
}

}  // namespace qm
