#pragma once
#include <memory>

#include "core/RunLoop.h"
#include "ui/AlertViewDelegate.h"
#include "ui/ViewController.h"

namespace qm {

class Button;
class ConfigController;
class ImageView;
class Label;
class View;
class WorldViewController;

// The title screen, the window's root for the whole run: it plays the menu
// music and leads to the chapter map, the two-player lobby and the options.
// It owns the map. Its promotional badges stay hidden; the weekly-challenge
// rule still runs each time it appears, for its effect on the record.
class MainMenuViewController : public ViewController {
public:
    MainMenuViewController();
    ~MainMenuViewController() override;
    const LayoutBindings& layoutBindings() const override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidUnload();
    // Nothing to go back to from the title.
    bool pressBack() override { return false; }

    // Updates the two-player controls, which stay hidden whatever the group. Its first
    // call fetches the A/B manager, creating it when this is not a fresh install.
    void updateMultiplayerDisplay();
    int multiplayerDisplayUpdates() const { return multiplayerDisplayUpdates_; }

    // The badges, kept hidden; the weekly one runs the weekly-cycle rule first.
    void updateStartersPack();
    void updateAnniversaryPack();
    void updateBonusSession();
    void updateWeeklyChallenge();
    void checkStartersPack() { updateStartersPack(); }
    void checkAnniversaryPack() { updateAnniversaryPack(); }
    void checkBonusSession() { updateBonusSession(); }
    void checkWeeklyChallenge() { updateWeeklyChallenge(); }
    // Each runs its check once and then every second (no screen flow starts them).
    void setTimerStartersPack();
    void setTimerAnniversaryPack();
    void setTimerBonusSession();
    void setTimerWeeklyChallenge();

    // Buttons.
    void goPlayMenu(View* sender = nullptr);
    void goMultiplayer(View* sender = nullptr);
    // The network and version check before the two-player mode.
    bool checkIfShouldProceed();
    void goOptions(View* sender = nullptr);
    void goStartersPack(View* sender = nullptr);
    void goAnniversaryPack(View* sender = nullptr);
    void goBonusSession(View* sender = nullptr);
    void goChapter(View* sender = nullptr);
    void clicked_showWeekly(View* sender = nullptr);

    // Cancels every scheduled local notification and clears the badge.
    static void cameBackToApp();

    // What the application delegate keeps and hands the title at launch: the
    // configuration client and the two-player lobby.
    // The map gets the same two.
    void setConfigController(std::shared_ptr<ConfigController> config);
    void setControladorProfile(std::shared_ptr<ViewController> profile);

    const std::shared_ptr<WorldViewController>& controladorMundo() const { return controladorMundo_; }
    void setControladorMundo(std::shared_ptr<WorldViewController> world) { controladorMundo_ = std::move(world); }

    // Outlets.
    std::shared_ptr<Button> buttonMultiplayer, buttonSingleplayer, bt_play, bt_options, bt_twoPlayer;
    std::shared_ptr<ImageView> imageViewMultiplayerLock, imgBackground, img_weekly_badge;
    std::shared_ptr<View> viewStartersPack, viewAnniversaryPack, viewBonusSession, vi_weekly_badge;
    std::shared_ptr<Label> lb_timeShowStartersPack, lb_timeShowAnniversaryPack, lb_timeShowBonusSession,
        lb_weekly_badge_timeRemaining;

private:
    void schedule(TimerId& timer, void (MainMenuViewController::*check)());
    static void cancel(TimerId& timer);

    std::shared_ptr<WorldViewController> controladorMundo_;
    std::shared_ptr<ConfigController> configController_;
    std::shared_ptr<ViewController> controladorProfile_;
    TimerId timerStartersPack = 0, timerAnniversaryPack = 0, timerBonusSession = 0, timerWeeklyChallenge = 0;
    int multiplayerDisplayUpdates_ = 0;
};

}  // namespace qm
