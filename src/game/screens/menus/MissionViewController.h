#pragma once
#include <memory>

#include "platform/Geometry.h"
#include "game/screens/common/OverlayScreen.h"

namespace qm {

class ImageView;
class Label;
class View;

// The briefing laid over the game screen while a mission is loaded but not yet
// started: the mission's number, name, target, intel, objective, special target
// and achievement, or the survival bests. Its start control starts the mission.
// One shared instance for the whole run; it also decides whether an
// interstitial is shown or pre-loaded before a mission.
class MissionViewController : public SharedOverlay<MissionViewController, OverlayLife::Persistent, true> {
public:
    static std::shared_ptr<MissionViewController> sharedMissionViewController() { return sharedOverlay(); }
    static void removeMissionViewController() { removeSharedOverlay(); }  // the briefing lives for the whole run
    static void resetShared() { resetSharedOverlay(); }  // tests

    explicit MissionViewController(ViewController* parent = nullptr);
    const LayoutBindings& layoutBindings() const override;

    const std::shared_ptr<View>& main() const { return mainView; }
    void setMain(std::shared_ptr<View> view) { mainView = std::move(view); }

    void goMissionViewAnimated(bool animated);
    void removeMissionViewAnimated(bool animated);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void loadMissionDetails();
    void loadInfinity();

    // Actions of the layout's start and menu controls.
    void goCurLevel(View* sender);
    void goMenu(View* sender);

    void goInterstitialAtViewController(ViewController* viewController);
    void goCacheInterstitial();
    // The four conditions both interstitial operations test.
    static bool interstitialsAllowed();

    // The start sound of mission M of chapter N.
    static const char* startSoundFor(int mission, int chapter);

    std::shared_ptr<View> mainView, vi_mission, vi_infinity;
    std::shared_ptr<Label> lb_missionNumber, lb_missionName, lb_targetName, lb_targetLabel, lb_intel, lb_objective;
    std::shared_ptr<ImageView> specialTarget;
    std::shared_ptr<View> vi_achievement, vi_achievement_money;
    std::shared_ptr<Label> lb_achievement, lb_achievementMoney;
    std::shared_ptr<ImageView> im_achievement_tick;
    std::shared_ptr<Label> lb_highestScore, lb_maxStreak, lb_maxKills;

    Rect labelTargetName, frameIntel, labelObjectiveFrame;
};

}  // namespace qm
