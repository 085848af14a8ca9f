#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/engine/GameScreen.h"
#include "platform/Motion.h"
#include "platform/TouchInput.h"
#include "platform/headless/FixedDevice.h"
#include "platform/headless/HeadlessDisplay.h"
#include "platform/headless/RecordingGraphics.h"
#include "platform/headless/ScriptedMotion.h"
#include "platform/headless/SilentAudio.h"
#include "support/RecordsTestSupport.h"

namespace qm::test {

// A game screen that remembers what the mission engine asked of it: control
// states by outlet and every other call by name, in order.
class RecordingScreen : public GameScreen {
public:
    void goToGameViewController() override { calls.push_back("goToGameViewController"); }
    void dismissModalViewControllerAnimated(bool) override { calls.push_back("dismissModalViewControllerAnimated"); }
    void setHidden(HudOutlet outlet, bool isHidden) override { hidden[outlet] = isHidden; }
    bool isHidden(HudOutlet outlet) const override;
    void setImage(HudOutlet outlet, const std::string& image) override { images[outlet] = image; }
    void setTitle(HudOutlet outlet, const std::string& title) override { titles[outlet] = title; }
    void setText(HudOutlet outlet, const std::string& text) override { texts[outlet] = text; }
    std::optional<Rect> hudFrame(HudOutlet outlet) const override {
        auto it = frames.find(outlet);
        return it == frames.end() ? std::optional<Rect>() : it->second;
    }
    void setHudFrame(HudOutlet outlet, const Rect& frame) override { frames[outlet] = frame; }
    void goMissionViewAnimated(bool) override { calls.push_back("goMissionViewAnimated"); }
    void removeMissionViewAnimated(bool) override { calls.push_back("removeMissionViewAnimated"); }
    void goDialogViewAnimated(bool) override { calls.push_back("goDialogViewAnimated"); }
    void updateWindAndDistanceLabels() override { calls.push_back("updateWindAndDistanceLabels"); }
    void dismissDialogView(bool) override { calls.push_back("dismissDialogView"); }
    void goLoadingViewAnimated(bool) override { calls.push_back("goLoadingViewAnimated"); }
    void goBonusRoundViewAnimated(bool) override { calls.push_back("goBonusRoundViewAnimated"); }
    void goInterstitial() override { calls.push_back("goInterstitial"); }
    void goCacheInterstitial() override { calls.push_back("goCacheInterstitial"); }
    void removePauseViewAnimated(bool) override { calls.push_back("removePauseViewAnimated"); }
    void goFimDaFaseViewAnimatedGameResult(bool, int result) override;
    bool fimDaFaseIsOnTopOfParent() const override { return resultShown; }
    void popUpRating() override { calls.push_back("popUpRating"); }
    void goAchievementViewAnimated(bool) override { calls.push_back("goAchievementViewAnimated"); }
    void dismissAchievementView(bool) override { calls.push_back("dismissAchievementView"); }
    void showSpecialRatingPopup() override { calls.push_back("showSpecialRatingPopup"); }

    int count(const std::string& call) const;

    std::map<HudOutlet, bool> hidden;
    std::map<HudOutlet, std::string> images, titles, texts;
    std::map<HudOutlet, Rect> frames;
    std::vector<std::string> calls;
    std::vector<int> results;  // codes the result screen was shown with
    bool resultShown = false;
};

// The mission engine on the recording backend: recording graphics, a fixed
// four-inch phone, scripted tilt and touches, silent sound, a fresh player
// record with its default chapters, fresh engine singletons and a recording
// game screen. frames() steps the game as the display link would.
class EngineTest : public RecordsTest {
protected:
    static constexpr double kFrame = 1.0 / 60;

    void SetUp() override;
    void TearDown() override;

    // n frames of dt seconds each: the clock (and its timers) moves, then one game frame.
    void frames(int n, double dt = kFrame);
    // Holds the device in an attitude from now on.
    void tilt(double pitch, double roll);

    std::shared_ptr<RecordingGraphics> graphics;
    std::shared_ptr<FixedDevice> device;
    std::shared_ptr<HeadlessDisplay> display;
    std::shared_ptr<TouchInput> touch;
    std::shared_ptr<ScriptedMotion> motion;
    std::shared_ptr<SilentAudio> audio;
    std::unique_ptr<TempDir> images;
    RecordingScreen screen;
};

}  // namespace qm::test
