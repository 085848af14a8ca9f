#include "main/ScriptKeys.h"

#include <cxxabi.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <typeinfo>

#include "game/shell/AppDelegate.h"
#include "game/shell/GameViewController.h"
#include "game/screens/duel/MultiplayerViewController.h"
#include "game/engine/GameLogic.h"
#include "game/engine/LevelManager.h"
#include "game/multiplayer/SingletonGameCenter.h"
#include "game/screens/result/FimDaFaseViewController.h"
#include "game/screens/menus/MissionViewController.h"
#include "game/screens/social/MultiplayerContactListViewController.h"
#include "game/screens/social/MultiplayerFacebookViewController.h"
#include "game/screens/duel/MultiplayerRankingViewController.h"
#include "game/support/SoundManager.h"
#include "game/support/Utils.h"
#include "game/screens/menus/PauseViewController2.h"
#include "game/screens/duel/ProfileViewController.h"
#include "core/Clock.h"
#include "core/FileUtil.h"
#include "core/Json.h"
#include "core/Log.h"
#include "platform/TouchInput.h"
#include "ui/AlertView.h"
#include "ui/LayoutLoader.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

namespace qm {
namespace {

// A lobby action, when the two-player lobby is on screen.
void inLobby(const std::function<void(ProfileViewController&)>& action) {
    const auto& lobby = AppDelegate::sharedAppDelegate().controladorProfile();
    if (lobby && lobby->isViewLoaded() && lobby->view()->window()) action(*lobby);
}

// A duel result action, when the duel's result screen is in front.
// The play-with-friends screen, when it is the front screen (the lobby presents it).
MultiplayerFacebookViewController* friendsScreenInFront() {
    AppDelegate& app = AppDelegate::sharedAppDelegate();
    const auto& screen = app.controladorFacebook();
    if (!screen || !screen->isViewLoaded() || !screen->view()->window() || !screen->presentingViewController()) return nullptr;
    return screen->presentedViewController() ? nullptr : screen.get();
}

// The friends screen's answer to the challenge on its overlay; false when it shows none (the
// lobby's overlay may then take the key).
bool friendsScreenAnswersChallenge(bool accept) {
    MultiplayerFacebookViewController* screen = friendsScreenInFront();
    if (!screen || !screen->isShowingChallenge()) return false;
    if (accept) screen->challengeAccept();
    else screen->challengeDecline();
    return true;
}

void duelResult(void (*action)(FimDaFaseViewController&)) {
    FimDaFaseViewController& result = FimDaFaseViewController::sharedFimDaFaseViewController();
    if (result.isOnTopOfParent() && result.isDuelFormShown()) action(result);
}

const std::map<std::string, std::function<void()>>& actions() {
    static const std::map<std::string, std::function<void()>> table = {
        // The briefing's start control when the briefing is up, else the start itself.
        {"start", [] {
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
        // The HUD's night-vision button, as the player presses it (its sound and
        // picture too); a mission that does not show it has none to press.
        {"nightVision", [] {
             if (const auto& game = AppDelegate::sharedAppDelegate().controladorJogo()) {
                 if (!game->isHidden(HudOutlet::bt_nightVision)) game->toggleNightVision();
             } else {
                 LevelManager::sharedLevelManager().toggleNightVision();
             }
         }},
        // Retry and menu press the result screen's buttons while it is up; retry the pause screen's too.
        {"retry", [] {
             FimDaFaseViewController& result = FimDaFaseViewController::sharedFimDaFaseViewController();
             PauseViewController2& overlay = PauseViewController2::sharedPauseViewController2();
             if (result.isOnTopOfParent())
                 result.retry();
             else if (overlay.isOnTopOfParent())
                 overlay.retry();
             else
                 LevelManager::sharedLevelManager().retry();
         }},
        {"next", [] {
             FimDaFaseViewController& result = FimDaFaseViewController::sharedFimDaFaseViewController();
             if (result.isOnTopOfParent())
                 result.next();
             else
                 LevelManager::sharedLevelManager().next();
         }},
        // The duel's move buttons, pressed and let go.
        {"moveLeft", [] {
             if (const auto& game = AppDelegate::sharedAppDelegate().controladorJogo()) game->moveLeft();
         }},
        {"moveRight", [] {
             if (const auto& game = AppDelegate::sharedAppDelegate().controladorJogo()) game->moveRight();
         }},
        {"stopMoveLeft", [] {
             if (const auto& game = AppDelegate::sharedAppDelegate().controladorJogo()) game->stopMoveLeft();
         }},
        {"stopMoveRight", [] {
             if (const auto& game = AppDelegate::sharedAppDelegate().controladorJogo()) game->stopMoveRight();
         }},
        // The pause screen's resign, its question answered yes (in a duel: a defeat).
        {"resign", [] {
             PauseViewController2& overlay = PauseViewController2::sharedPauseViewController2();
             if (overlay.isOnTopOfParent()) overlay.goMenu();
         }},
        // Escape: the front screen's way back (a mission's pause and resume; an alert's cancel).
        {"back", [] {
             if (const auto& window = AppDelegate::sharedAppDelegate().window()) pressBack(*window);
         }},
        // Return in the text field being edited (a chat's send).
        {"return", [] {
             const auto& window = AppDelegate::sharedAppDelegate().window();
             if (window && window->firstResponder()) window->handleTextInput(TextInputEvent{{}, EditKey::Return});
         }},
        // Return on the alert in front: its first button after the cancel one.
        {"confirm", [] {
             const auto& window = AppDelegate::sharedAppDelegate().window();
             if (window && AlertView::visibleAlert()) window->handleTextInput(TextInputEvent{{}, EditKey::Return});
         }},
        // The front alert's cancel button and its first other button, by index.
        {"alertCancel", [] {
             if (AlertView* alert = AlertView::visibleAlert()) alert->clickButtonAtIndex(alert->cancelButtonIndex());
         }},
        {"alertOther", [] {
             if (AlertView* alert = AlertView::visibleAlert()) alert->clickButtonAtIndex(alert->firstOtherButtonIndex());
         }},
        // The lobby's find-match button when the lobby is in front (its energy and network gates
        // apply); otherwise the find-match screen over the front screen.
        {"findMatch", [] {
             AppDelegate& app = AppDelegate::sharedAppDelegate();
             if (!app.window() || !app.window()->rootViewController()) return;
             ViewController* front = app.window()->rootViewController().get();
             while (front->presentedViewController()) front = front->presentedViewController();
             if (front == app.controladorMultiplayer().get()) return;
             if (front == app.controladorProfile().get()) {
                 app.controladorProfile()->goFindMatch();
                 return;
             }
             front->presentViewController(app.controladorMultiplayer(), true);
         }},
        // The ranking screen over the front screen, as the lobby's ranking button opens it (the
        // lobby has signed the player in); pressed again while it shows, it loads its tab again.
        {"ranking", [] {
             AppDelegate& app = AppDelegate::sharedAppDelegate();
             if (!app.window() || !app.window()->rootViewController()) return;
             SingletonGameCenter& gameCenter = SingletonGameCenter::getInstance();
             if (!gameCenter.isPlayerAuthenticated()) gameCenter.authenticateLocalUser();
             ViewController* front = app.window()->rootViewController().get();
             while (front->presentedViewController()) front = front->presentedViewController();
             const std::shared_ptr<MultiplayerRankingViewController>& ranking = app.controladorRanking();
             if (ranking->view()->superview()) {
                 ranking->setup();
                 return;
             }
             ranking->view()->setFrame(Rect{0, 0, Utils::getScreenWidth(), Utils::getScreenHeight()});
             front->view()->addSubview(ranking->view());
             ranking->setup();
             SoundManager::playSoundFileFormatInLoop("loading_8", "wav", false);
         }},
        {"menu", [] {
             FimDaFaseViewController& result = FimDaFaseViewController::sharedFimDaFaseViewController();
             if (result.isOnTopOfParent())
                 result.goMenu();
             else
                 LevelManager::sharedLevelManager().menu();
         }},
        // The two-player lobby, presented over the front screen as its multiplayer buttons do, and its gear and energy.
        {"lobby", [] {
             const auto& lobby = AppDelegate::sharedAppDelegate().controladorProfile();
             const auto& window = AppDelegate::sharedAppDelegate().window();
             if (!lobby || !window || !window->rootViewController() || lobby->presentingViewController()) return;
             ViewController* top = window->rootViewController().get();
             while (top->presentedViewController()) top = top->presentedViewController();
             top->presentViewController(lobby, true);
         }},
        // The lobby's friends button when the lobby is in front (its network gates apply);
        // otherwise the play-with-friends screen over the front screen.
        {"friends", [] {
             AppDelegate& app = AppDelegate::sharedAppDelegate();
             const auto& screen = app.controladorFacebook();
             if (!screen || !app.window() || !app.window()->rootViewController() || screen->presentingViewController()) return;
             ViewController* front = app.window()->rootViewController().get();
             while (front->presentedViewController()) front = front->presentedViewController();
             if (front == app.controladorProfile().get()) app.controladorProfile()->goFacebook();
             else front->presentViewController(screen, true);
         }},
        // The challenge button of the friends screen's first online friend.
        {"challengeFriend", [] {
             MultiplayerFacebookViewController* screen = friendsScreenInFront();
             if (!screen) return;
             const std::string id = screen->firstOnlineFriend();
             if (id.empty()) QM_LOG_WARN("Script: no friend is online to challenge");
             else if (screen->contactList()->isContactIdChallenging(id)) QM_LOG_WARN("Script: that friend's challenge button is hidden");
             else screen->invitePlayer(id);
         }},
        {"upgrade", [] { inLobby([](ProfileViewController& l) { l.upgradeButtonClicked(); }); }},
        {"finishNow", [] { inLobby([](ProfileViewController& l) { l.finishNow(); }); }},
        {"fillEnergy", [] { inLobby([](ProfileViewController& l) { l.fillEnergy(); }); }},
        {"selectItem1", [] { inLobby([](ProfileViewController& l) { l.selectItem(1); }); }},
        {"selectItem2", [] { inLobby([](ProfileViewController& l) { l.selectItem(2); }); }},
        {"selectItem3", [] { inLobby([](ProfileViewController& l) { l.selectItem(3); }); }},
        {"selectItem4", [] { inLobby([](ProfileViewController& l) { l.selectItem(4); }); }},
        {"selectItem5", [] { inLobby([](ProfileViewController& l) { l.selectItem(5); }); }},
        {"selectItem6", [] { inLobby([](ProfileViewController& l) { l.selectItem(6); }); }},
        {"selectItem7", [] { inLobby([](ProfileViewController& l) { l.selectItem(7); }); }},
        {"selectItem8", [] { inLobby([](ProfileViewController& l) { l.selectItem(8); }); }},
        {"selectItem9", [] { inLobby([](ProfileViewController& l) { l.selectItem(9); }); }},
        // The lobby's challenges: a shown slot's play button, the answers to a challenge and the
        // match-starting panel's back button.
        {"challenge1", [] { inLobby([](ProfileViewController& l) { l.challengeSlot(1); }); }},
        {"challenge2", [] { inLobby([](ProfileViewController& l) { l.challengeSlot(2); }); }},
        {"challenge3", [] { inLobby([](ProfileViewController& l) { l.challengeSlot(3); }); }},
        // The challenge overlay's answers: the friends screen's when it shows one, else the lobby's.
        {"challengeAccept", [] {
             if (!friendsScreenAnswersChallenge(true)) inLobby([](ProfileViewController& l) { l.challengeAccept(); });
         }},
        {"challengeDecline", [] {
             if (!friendsScreenAnswersChallenge(false)) inLobby([](ProfileViewController& l) { l.challengeDecline(); });
         }},
        {"cancelChallenge", [] {
             inLobby([](ProfileViewController& l) {
                 if (l.matchState() == ProfileViewController::MatchStateWaitingAnswer) l.cancelChallenge();
                 else if (l.viewMatchStarting && l.viewMatchStarting->superview()) l.goBackMatchStarting();
             });
         }},
        // The duel result's actions and its answers to the opponent's requests.
        {"rematch", [] { duelResult([](FimDaFaseViewController& r) { r.rematch(); }); }},
        {"rematchAccept", [] { duelResult([](FimDaFaseViewController& r) { r.rematchAccept(); }); }},
        {"rematchDecline", [] { duelResult([](FimDaFaseViewController& r) { r.rematchDecline(); }); }},
        {"addContact", [] { duelResult([](FimDaFaseViewController& r) { r.addContact(); }); }},
        {"addContactAccept", [] { duelResult([](FimDaFaseViewController& r) { r.addContactAccept(); }); }},
        {"addContactDecline", [] { duelResult([](FimDaFaseViewController& r) { r.addContactDecline(); }); }},
    };
    return table;
}

// A view the player can see: itself and every view above it shown, not faded out.
bool isVisible(const View& view) {
    for (const View* v = &view; v; v = v->superview())
        if (v->isHidden() || v->alpha() < 0.01f) return false;
    return true;
}

// The front-most root view of a screen inside view, by drawing order (later is in front).
ViewController* frontScreenIn(View& view) {
    const auto& children = view.subviews();
    for (size_t i = children.size(); i-- > 0;) {
        View& child = *children[i];
        if (child.isHidden()) continue;
        if (ViewController* inner = frontScreenIn(child)) return inner;
        if (child.viewController()) return child.viewController();
    }
    return nullptr;
}

View* frontOutletIn(View& view, const std::string& outlet) {
    const auto& children = view.subviews();
    for (size_t i = children.size(); i-- > 0;) {
        if (View* found = frontOutletIn(*children[i], outlet)) return found;
    }
    return view.outletName() == outlet && isVisible(view) ? &view : nullptr;
}

void collectOutlets(const Value& object, std::set<std::string>& names) {
    if (object.isDictionary()) {
        if (object["outlet"].isString()) names.insert(object["outlet"].asString());
        for (const auto& [key, value] : object.asDictionary()) collectOutlets(value, names);
    } else if (object.isArray()) {
        for (const auto& value : object.asArray()) collectOutlets(value, names);
    }
}

}  // namespace

ViewController* frontScreen(Window& window) {
    ViewController* top = window.rootViewController().get();
    if (!top) return nullptr;
    while (top->presentedViewController()) top = top->presentedViewController();
    if (!top->isViewLoaded()) return top;
    ViewController* overlay = frontScreenIn(*top->view());
    return overlay ? overlay : top;
}

std::string frontScreenName(Window& window) {
    ViewController* screen = frontScreen(window);
    if (!screen) return "none";
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(typeid(*screen).name(), nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : typeid(*screen).name();
    if (name.rfind("qm::", 0) == 0) name.erase(0, 4);
    return name;
}

void pressBack(Window& window) {
    if (AlertView::visibleAlert()) {
        window.handleTextInput(TextInputEvent{{}, EditKey::Escape});
        return;
    }
    const auto& game = AppDelegate::sharedAppDelegate().controladorJogo();
    ViewController* front = frontScreen(window);
    if (!front) return;
    // A pop-up of the front screen closes first, one layer at a time.
    if (front->closeFrontOverlay()) return;
    // The game screen and what lies over it (briefing, pause, result) keep Escape for the mission.
    if (game && game->isViewLoaded() && front->isViewLoaded() && front->view()->isDescendantOfView(game->view().get())) {
        game->handleEscapeKey();
        return;
    }
    front->pressBack();
}

bool isLayoutOutlet(const std::string& name) {
    static const std::set<std::string> names = [] {
        std::set<std::string> found;
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(LayoutLoader::layoutFolder(), ec)) {
            if (entry.path().extension() != ".json") continue;
            if (auto text = readFile(entry.path()))
                if (auto document = parseJson(*text)) collectOutlets(*document, found);
        }
        return found;
    }();
    // Names the screens give in code: a friend's row of the friends list, the --peer waiting panel's cancel,
    // the duel result's MENU.
    static const std::set<std::string> coded = {"contactRow", "buttonCancelPeerWait", "buttonMenuMultiplayer"};
    return names.count(name) > 0 || coded.count(name) > 0;
}

bool tapOutlet(Window& window, TouchInput& touch, const std::string& outlet, std::string* why) {
    window.layoutIfNeeded();
    View* view = frontOutletIn(window, outlet);
    if (!view) {
        if (why) *why = "no visible view has that name";
        return false;
    }
    const Rect frame = view->convertRectToView(view->bounds(), nullptr);
    const Point centre{frame.midX(), frame.midY()};
    View* hit = window.hitTestPoint(centre);
    if (!hit || !hit->isDescendantOfView(view)) {
        if (why) *why = "another view covers it" + (hit && !hit->outletName().empty() ? " (" + hit->outletName() + ")" : "");
        return false;
    }
    Touch finger;
    finger.id = 2;
    finger.location = finger.previousLocation = centre;
    finger.timestamp = Clock::shared().monotonic();
    finger.phase = TouchPhase::Began;
    touch.deliver(TouchPhase::Began, {finger});
    finger.phase = TouchPhase::Ended;
    touch.deliver(TouchPhase::Ended, {finger});
    return true;
}

bool pressScriptKey(const std::string& key) {
    auto found = actions().find(key);
    if (found == actions().end()) return false;
    found->second();
    return true;
}

const std::vector<std::string>& scriptKeyNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        for (const auto& [name, action] : actions()) list.push_back(name);
        return list;
    }();
    return names;
}

}  // namespace qm
