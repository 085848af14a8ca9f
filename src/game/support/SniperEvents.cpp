/*
 * Turns a mission's start and win into analytics events, with level, time and aim type sent as
 * text. Each moment sends a one-time event with the level in its name and a general event with the
 * level as a parameter.
 */
#include "game/support/SniperEvents.h"

#include <array>
#include <cstdio>

#include "core/Value.h"
#include "libs/analytics/GameAnalytics.h"

namespace qm {
namespace {

// Pads to three digits, so 7 becomes "007", while 1234 keeps all its digits.
std::string levelText(int levelId) {
    char text[16];
    std::snprintf(text, sizeof text, "%03d", levelId);
    return text;
}

// Gives four decimals: 12.5 becomes "12.5000".
std::string timeText(float seconds) {
    char text[64];
    std::snprintf(text, sizeof text, "%.04f", double(seconds));
    return text;
}

}  // namespace

std::string SniperEvents::getAimTypeId(int aimType) {
    // The position in the list is the aim type's number, so reordering would change what is
    // reported for existing types.
    static const std::array<const char*, 16> names = {
        "normal", "fastReload", "windAndDistance", "silenced", "magic",        "psycho",
        "gauss",  "carbine",    "chapter8",        "chapter9", "rocket",       "nightVision",
        "nightVision2", "nightVision3", "massive", "multiplayer"};
    if (aimType < 0 || aimType >= int(names.size())) return "";
    return names[size_t(aimType)];
}

void SniperEvents::startLevelHasWonAimType(int levelId, bool hasWon, int aimType) {
    std::string level = levelText(levelId);
    GameAnalytics::sendOneTimeEvent("StartLevel_" + level);
    Value parameters = Value::dictionary();
    parameters.set("LevelDesc", level);
    parameters.set("AimType", getAimTypeId(aimType));
    GameAnalytics::sendEventWithParameters("StartLevel", parameters);
    // Sent in addition to StartLevel, with the same parameters.
    if (!hasWon) GameAnalytics::sendEventWithParameters("StartLevelHasNotCompletedYet", parameters);
}

void SniperEvents::endLevelTimeAimType(int levelId, float time, int aimType) {
    std::string level = levelText(levelId);
    std::string seconds = timeText(time);
    Value once = Value::dictionary();
    once.set("Time", seconds);
    once.set("AimType", getAimTypeId(aimType));
    GameAnalytics::sendOneTimeEventWithParams("FinishedLevel_" + level, once);
    Value won = once;
    // The general event has the same name for every level, so the level is added here.
    won.set("LevelDesc", level);
    GameAnalytics::sendEventWithParameters("WonLevel", won);
}

}  // namespace qm
