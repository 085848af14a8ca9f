/*
 * Turns the key names of an input script into calls on the game's screens and engine. One table,
 * built at first use, holds a function for each name; a press looks the name up and runs the
 * function before returning. Several entries check at that moment which screen is up, so one key
 * may press a screen's button or go straight to the engine.
 */
#include "app/ScriptKeys.h"

#include <functional>
#include <map>

#include "game/app/AppDelegate.h"
#include "game/app/GameViewController.h"
#include "game/engine/GameLogic.h"
#include "game/engine/LevelManager.h"
#include "game/screens/FimDaFaseViewController.h"
#include "game/screens/MissionViewController.h"
#include "game/screens/PauseViewController2.h"

namespace qm {
namespace {

const std::map<std::string, std::function<void()>>& actions() {
    // The functions capture nothing, so they look up the screens when a key is pressed and not
    // when the table is built.
    static const std::map<std::string, std::function<void()>> table = {
        // The briefing's start control when the briefing is up, else the start itself.
        {"start", [] {
             // In any state but 1 the key does nothing, yet pressScriptKey still returns true: its
             // result tells only that the name is known.
             if (GameLogic::getCurrentState() != 1) return;
             auto briefing = MissionViewController::sharedMissionViewController();
             if (briefing->isOnTopOfParent()) briefing->goCurLevel(nullptr);
             else GameLogic::startGame();
         }},
        // The game screen's pause button and the pause overlay's resume, when there is a game screen.
        {"pause", [] {
             if (const auto& game = AppDelegate::sharedAppDelegate().controladorJogo())
                 game->goPause();
             else
                 GameLogic::pause();
         }},
        {"resume", [] {
             PauseViewController2& overlay = PauseViewController2::sharedPauseViewController2();
             if (overlay.isOnTopOfParent())
                 overlay.back();
             else
                 GameLogic::unpause();
         }},
        {"fire", [] { GameLogic::fire(); }},
        {"zoom", [] { GameLogic::toggleZoom(); }},
        {"recalibrate", [] {
             GameLogic::zeroAttitude();
             GameLogic::centerAim();
         }},
        {"controlMode", [] { GameLogic::changeControlMode(); }},
        {"nightVision", [] { LevelManager::sharedLevelManager().toggleNightVision(); }},
        // Retry and menu press the result screen's buttons while it is up; retry the pause screen's too.
        {"retry", [] {
             FimDaFaseViewController& result = FimDaFaseViewController::sharedFimDaFaseViewController();
             PauseViewController2& overlay = PauseViewController2::sharedPauseViewController2();
             // The order decides when both screens are up: the result screen takes the key before
             // the pause overlay does.
             if (result.isOnTopOfParent())
                 result.retry();
             else if (overlay.isOnTopOfParent())
                 overlay.retry();
             else
                 LevelManager::sharedLevelManager().retry();
         }},
        {"next", [] { LevelManager::sharedLevelManager().next(); }},
        {"menu", [] {
             FimDaFaseViewController& result = FimDaFaseViewController::sharedFimDaFaseViewController();
             // The pause overlay is not asked here, so with only that one up the key goes to the
             // level manager.
             if (result.isOnTopOfParent())
                 result.goMenu();
             else
                 LevelManager::sharedLevelManager().menu();
         }},
    };
    return table;
}

}  // namespace

bool pressScriptKey(const std::string& key) {
    // Names must match exactly, case included: "controlMode" is found, "controlmode" is not.
    auto found = actions().find(key);
    if (found == actions().end()) return false;
    found->second();
    return true;
}

const std::vector<std::string>& scriptKeyNames() {
    // Taken once from the map, so the names come sorted, from "controlMode" to "zoom".
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        for (const auto& [name, action] : actions()) list.push_back(name);
        return list;
    }();
    return names;
}

}  // namespace qm
