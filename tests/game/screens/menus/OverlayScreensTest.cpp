/*
 * Drives the mission briefing, the loading overlay and the dialog, first over a bare parent and
 * then through the game screen's own calls. The first fixture resets the process-wide managers and
 * overlays, swaps in silent audio and places a stub level in the level manager. Tests change that
 * level, the chapter, the records or a test group and then read the overlay's labels and views.
 * The second fixture builds on the first and puts a real game screen in the window. Time moves
 * only when a test advances the run loop, so states in the middle of an animation can be checked.
 */
#include <gtest/gtest.h>

#include "core/Paths.h"
#include "core/RunLoop.h"
#include "core/Settings.h"
#include "game/shell/GameViewController.h"
#include "game/config/ABTestManagerSniper.h"
#include "game/engine/GameLogic.h"
#include "game/engine/Level.h"
#include "game/engine/LevelManager.h"
#include "game/records/Chapter.h"
#include "game/records/RecordsManager.h"
#include "game/screens/menus/DialogViewController.h"
#include "game/screens/menus/LoadingViewController.h"
#include "game/screens/menus/MissionViewController.h"
#include "game/support/SoundManager.h"
#include "libs/ads/AdsController.h"
#include "platform/Platform.h"
#include "platform/desktop/DesktopControlHints.h"
#include "platform/headless/SilentAudio.h"
#include "support/SoundFixtures.h"
#include "support/UiTest.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/LayoutLoader.h"
#include "ui/ViewController.h"

namespace qm {
namespace {

// A level with fixed briefing texts. The fields at the end are the parts a test may change, and
// because the overrides read them at each call, a change reaches an overlay the next time it loads
// its details.
struct BriefedLevel : Level {
    Text missionName() override { return "the quiet bridge"; }
    Text targetName() override { return "Viktor Halden"; }
    std::string targetLabel() override { return "TARGET"; }
    Text intel() override { return "He crosses the bridge at noon with two guards and never looks up."; }
    Text objective() override { return "Eliminate the target."; }
    Text achievementString() override { return achievement; }
    bool hasAccomplishedAchievement() override { return won; }
    bool isInfinityLevel() const override { return infinity; }
    Text tutorComment() override { return comment; }
    Text achievement = "Head shot only";
    bool won = false;
    bool infinity = false;
    // Holds no value until a test sets it; the dialog tests do so before they ask for the dialog.
    Text comment;
};

class OverlayScreensTest : public test::UiTest {
protected:
    // The overlays and managers are shared by the whole process, so they are reset before the
    // level is set; a briefing left from an earlier test would bring its old parent and panel
    // along. The chapter, the mission number and the level are three separate settings, and the
    // briefing draws on all of them.
    void SetUp() override {
        UiTest::SetUp();
        LayoutLoader::setLayoutFolder(Paths::shared().resources() / "layouts");
        // The app runs as the free edition by default. The interstitial test turns it into the
        // paid one by setting the first identifier equal to the second.
        Settings::shared().set("app.bundleIdentifier", "com.example.free");
        Settings::shared().set("app.paidBundleIdentifier", "com.example.paid");
        sounds = std::make_unique<test::TempDir>();
        SoundManager::reset();
        SoundManager::setSoundFolders({sounds->path()});
        // Sounds are looked up only in the temporary folder, so each effect the tests expect by
        // name needs a file there.
        for (const char* name : {"yes_alto", "roger_alto", "visao_noturna_on", "loading_8", "loading_5"})
            test::writeToneWav(*sounds / (std::string(name) + ".wav"), 0.1);
        // The fixture keeps its own pointer to the silent audio in order to read back which
        // effects were requested.
        audio = std::make_shared<SilentAudio>();
        Platform::shared().audio = audio;
        ABTestManagerSniper::resetShared();
        RecordsManager::resetSharedRecordsManager();
        RecordsManager::sharedRecordsManager().reset();
        AdsController::resetInstance();
        LevelManager::reset();
        MissionViewController::resetShared();
        LoadingViewController::resetShared();
        DialogViewController::removeDialogViewController();
        GameLogic::reset();
        // Without a game screen, the tests of this fixture exercise the overlays alone. The second
        // fixture sets one after this has run.
        GameLogic::setGameScreen(nullptr);

        chapter = Chapter::resetedChapterForNumber(1);
        level = std::make_shared<BriefedLevel>();
        LevelManager::sharedLevelManager().setCurChapter(chapter);
        LevelManager::sharedLevelManager().setLevel(1);
        LevelManager::sharedLevelManager().setCurLevel(level);
        parent = std::make_shared<ViewController>();
        window->setRootViewController(parent);
    }
    // The overlays hold the parent as a plain pointer. They are reset here, while the parent is
    // still alive, because the fixture's members are destroyed only after this function.
    void TearDown() override {
        MissionViewController::resetShared();
        LoadingViewController::resetShared();
        DialogViewController::removeDialogViewController();
        LevelManager::reset();
        RecordsManager::resetSharedRecordsManager();
        ABTestManagerSniper::resetShared();
        AdsController::resetInstance();
        SoundManager::reset();
        Platform::shared().audio.reset();
        UiTest::TearDown();
    }

    // The parent has to be set before the briefing is shown, since it is the parent's view that
    // receives it. A second call returns the same instance and loads the current level's texts
    // into it.
    std::shared_ptr<MissionViewController> showBriefing(bool animated = false) {
        auto briefing = MissionViewController::sharedMissionViewController();
        briefing->setParent(parent.get());
        briefing->goMissionViewAnimated(animated);
        return briefing;
    }
    // Lists the requested effects in order, with repeats, as bare file names without folder or
    // extension.
    std::vector<std::string> effectNames() const {
        std::vector<std::string> names;
        for (const auto& e : audio->effects()) names.push_back(std::filesystem::path(e.path).stem().string());
        return names;
    }
    // Puts the player in a group of the named A/B test. The choice holds until the shared manager
    // is reset, so a table of cases must set it again in each row.
    void group(const std::string& key, int value) {
        ABTestManagerSniper::sharedABTestManager().setTestForTestKey(key, value);
    }

    std::unique_ptr<test::TempDir> sounds;
    std::shared_ptr<SilentAudio> audio;
    std::shared_ptr<Chapter> chapter;
    std::shared_ptr<BriefedLevel> level;
    std::shared_ptr<ViewController> parent;
};

// Some texts are changed on the way to the screen: the mission's name is put in capitals, while
// the target's name stays as written. The story and survival panels are swapped in and out of the
// main view instead of being hidden, which is why the unused one has no superview.
TEST_F(OverlayScreensTest, BriefingShowsTheMissionsTextsAndIsNotTouchableYet) {
    auto briefing = showBriefing();
    ASSERT_TRUE(briefing->loadError().empty()) << briefing->loadError();
    EXPECT_TRUE(briefing->isOnTopOfParent());
    EXPECT_EQ(briefing->lb_missionNumber->text(), "MISSION 1/5");
    EXPECT_EQ(briefing->lb_missionName->text(), "THE QUIET BRIDGE");
    EXPECT_EQ(briefing->lb_targetName->text(), "Viktor Halden");
    EXPECT_EQ(briefing->lb_intel->text(), level->intel());
    EXPECT_EQ(briefing->lb_objective->text(), "Eliminate the target.");
    EXPECT_TRUE(briefing->specialTarget->isHidden());
    EXPECT_EQ(briefing->vi_mission->superview(), briefing->mainView.get());
    EXPECT_EQ(briefing->vi_infinity->superview(), nullptr);
    // Showing the briefing does not make it touchable. That is a separate step, which the game
    // screen takes later, so a tap meant for the loading overlay cannot start the mission.
    EXPECT_FALSE(briefing->view()->isUserInteractionEnabled());
    EXPECT_EQ(briefing->view()->frame().size.width, 568);
    EXPECT_FLOAT_EQ(briefing->mainView->alpha(), 1);  // not animated: no fade
}

TEST_F(OverlayScreensTest, LongIntelAfterShortStartsFromTheLayoutFrame) {
    auto briefing = showBriefing();
    // `frameIntel` keeps the frame the layout gave the label. The label itself is sized to its
    // text, so measuring the next text from the label's current frame would let an earlier,
    // shorter text narrow it.
    const Rect layoutFrame = briefing->frameIntel;
    EXPECT_GT(briefing->lb_intel->frame().size.height, 0);
    EXPECT_LE(briefing->lb_intel->frame().size.width, layoutFrame.size.width);
    EXPECT_EQ(briefing->lb_intel->frame().origin.y, layoutFrame.origin.y);
}

// The box needs at least one star and an achievement text. Inside it, a won achievement shows the
// tick and no reward; one still open shows the reward unless the soft currency group is 1 or 3.
TEST_F(OverlayScreensTest, AchievementBoxRules) {
    struct Case {
        int stars;
        bool won;
        int noSoftCurrency;
        bool box, tick, money;
    };
    const Case cases[] = {
        {0, false, 0, false, false, false},  // a chapter never completed shows no box
        {1, false, 0, true, false, true},
        {1, true, 0, true, true, false},   // already won: the tick, no reward
        {1, false, 1, true, false, false},  // no soft currency hides the reward
        {1, false, 3, true, false, false},
        {1, false, 2, true, false, true},
    };
    // One briefing serves all the rows and is reloaded without being shown. Each load therefore
    // has to undo the one before: the third row shows the tick and the fourth must hide it again.
    auto briefing = MissionViewController::sharedMissionViewController();
    briefing->setParent(parent.get());
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stars << " stars, won " << c.won << ", group " << c.noSoftCurrency);
        chapter->setNStars(c.stars);
        level->won = c.won;
        group("kABTest_NoSoftCurrencyMode", c.noSoftCurrency);
        briefing->loadMissionDetails();
        EXPECT_EQ(!briefing->vi_achievement->isHidden(), c.box);
        // With the box hidden, whatever it contains is out of sight and its state does not matter.
        if (!c.box) continue;
        EXPECT_EQ(briefing->lb_achievement->text(), "Head shot only");
        EXPECT_EQ(!briefing->im_achievement_tick->isHidden(), c.tick);
        EXPECT_EQ(!briefing->vi_achievement_money->isHidden(), c.money);
    }
    // Two stars would be enough for the box, so only the missing text can hide it here.
    chapter->setNStars(2);
    level->achievement.reset();
    briefing->loadMissionDetails();
    EXPECT_TRUE(briefing->vi_achievement->isHidden());
}

// The briefing is not removed between the two missions. The second show must refresh its texts
// even though the view is already in place.
TEST_F(OverlayScreensTest, AnotherMissionLoadedUnderTheStandingBriefingGetsItsTexts) {
    auto briefing = showBriefing();
    struct Third : BriefedLevel {
        Text missionName() override { return "the long walk"; }
    };
    // The number on the briefing comes from the level manager and the name from the level object,
    // so both are changed; with only the new level it would still read "MISSION 1/5".
    LevelManager::sharedLevelManager().setLevel(3);
    LevelManager::sharedLevelManager().setCurLevel(std::make_shared<Third>());
    showBriefing();
    EXPECT_EQ(briefing->lb_missionNumber->text(), "MISSION 3/5");
    EXPECT_EQ(briefing->lb_missionName->text(), "THE LONG WALK");
}

TEST_F(OverlayScreensTest, SurvivalThenStoryBriefingSwapsThePanel) {
    // The records are set before the briefing is shown, because that is when the survival panel's
    // labels are filled.
    RecordsManager::sharedRecordsManager().setInfinity_maxScore(1234);
    RecordsManager::sharedRecordsManager().setInfinity_maxStreak(7);
    RecordsManager::sharedRecordsManager().setInfinity_maxKills(42);
    level->infinity = true;
    auto briefing = showBriefing();
    EXPECT_EQ(briefing->vi_infinity->superview(), briefing->mainView.get());
    EXPECT_EQ(briefing->vi_mission->superview(), nullptr);
    EXPECT_EQ(briefing->lb_highestScore->text(), "1234 pts");
    EXPECT_EQ(briefing->lb_maxStreak->text(), "7");
    EXPECT_EQ(briefing->lb_maxKills->text(), "42");
    // The same instance comes back for the story mission with the survival panel still inside it,
    // so showing it again has to exchange the panels in the other direction as well.
    briefing->removeMissionViewAnimated(false);
    level->infinity = false;
    showBriefing();
    EXPECT_EQ(briefing->vi_mission->superview(), briefing->mainView.get());
    EXPECT_EQ(briefing->vi_infinity->superview(), nullptr);
}

// The view's own alpha jumps to its final value, and only the presentation state runs from 0 to 1.
// Code that reads the plain alpha during the fade therefore sees 1.
TEST_F(OverlayScreensTest, AnimatedBriefingFadesItsPanelInOverOneAndAHalfSeconds) {
    auto briefing = showBriefing(true);
    EXPECT_FLOAT_EQ(briefing->mainView->alpha(), 1);  // the model at once
    EXPECT_NEAR(briefing->mainView->presentationState().alpha, 0, 0.01);
    // Half of the 1.5 seconds. The limits of 0.2 and 0.8 are wide, so they hold for a linear fade
    // as well as an eased one.
    RunLoop::main().advance(0.75);
    EXPECT_GT(briefing->mainView->presentationState().alpha, 0.2);
    EXPECT_LT(briefing->mainView->presentationState().alpha, 0.8);
    // Brings the total to 1.55 seconds, just past the end, when the finished animation must have
    // been taken off the view.
    RunLoop::main().advance(0.8);
    EXPECT_FALSE(briefing->mainView->hasAnimations());
}

// The first argument is the mission within the chapter and the second the chapter's number. The
// last line is a pair with no sound of its own, which falls back to "loading_8".
TEST_F(OverlayScreensTest, StartSoundByMissionAndChapter) {
    EXPECT_STREQ(MissionViewController::startSoundFor(1, 3), "yes_alto");
    EXPECT_STREQ(MissionViewController::startSoundFor(1, 4), "roger_alto");
    EXPECT_STREQ(MissionViewController::startSoundFor(2, 11), "visao_noturna_on");
    EXPECT_STREQ(MissionViewController::startSoundFor(2, 1), "loading_8");
}

// Groups 1 and 4 get the ads while 0 and 5, just outside them, do not. The three rows with group 2
// each set a single flag, so each shows that its flag alone is enough to refuse.
TEST_F(OverlayScreensTest, InterstitialRule) {
    struct Case {
        int group;
        bool paid, bought, ratingPending, allowed;
    };
    const Case cases[] = {
        {1, false, false, false, true}, {4, false, false, false, true}, {0, false, false, false, false},
        {5, false, false, false, false}, {2, true, false, false, false}, {2, false, true, false, false},
        {2, false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "group " << c.group << " paid " << c.paid << " bought " << c.bought
                                        << " rating " << c.ratingPending);
        // Empties the list of requests, so the comparison below sees only this row's calls.
        AdsController::resetInstance();
        group("kABTEST_interstitials", c.group);
        Settings::shared().set("app.bundleIdentifier", c.paid ? "com.example.paid" : "com.example.free");
        RecordsManager::sharedRecordsManager().setPrimeiraCompra(c.bought);
        RecordsManager::sharedRecordsManager().setShouldAksRating(c.ratingPending);
        // The same briefing serves each row, so the rule has to be worked out at each call; an
        // answer stored when the briefing was made would fail as soon as the rows change.
        auto briefing = MissionViewController::sharedMissionViewController();
        briefing->goInterstitialAtViewController(parent.get());
        briefing->goCacheInterstitial();
        // The order matters: the ad is shown first, then two are cached for later. When ads are
        // refused nothing may be requested at all, not even a cached one.
        const std::vector<std::string> expected =
            c.allowed ? std::vector<std::string>{"show:missionViewController", "cache:missionViewController",
                                                 "cache:backToMenu"}
                      : std::vector<std::string>{};
        EXPECT_EQ(AdsController::instance().interstitialRequests(), expected);
    }
}

// The game screen's overlay calls: loading, briefing after it, start by a tap.
class GameScreenOverlaysTest : public OverlayScreensTest {
protected:
    // The game screen replaces the bare parent as the window's root. GameLogic is given a plain
    // pointer to it, so the fixture must keep the screen alive for as long as that pointer is set.
    void SetUp() override {
        OverlayScreensTest::SetUp();
        game = std::make_shared<GameViewController>(graphics, display);
        window->setRootViewController(game);
        GameLogic::setGameScreen(game.get());
    }
    // The overlays go first, then both GameLogic and the window let go of the screen, and only
    // then is it released. Releasing it earlier would leave GameLogic pointing at a destroyed
    // object.
    void TearDown() override {
        MissionViewController::resetShared();
        LoadingViewController::resetShared();
        DialogViewController::removeDialogViewController();
        GameLogic::setGameScreen(nullptr);
        window->setRootViewController(nullptr);
        game.reset();
        GameLogic::reset();
        OverlayScreensTest::TearDown();
    }
    // Sends one whole tap through the window, so it reaches a button only if the views above it
    // take touches. Both phases carry the same id and position, which makes them one finger that
    // does not move.
    void tapGame(Point at) {
        Touch t;
        t.id = 7;
        t.location = t.previousLocation = at;
        t.phase = TouchPhase::Began;
        window->handleTouches(TouchPhase::Began, {t});
        t.phase = TouchPhase::Ended;
        window->handleTouches(TouchPhase::Ended, {t});
    }
    std::shared_ptr<GameViewController> game;
};

// The loading overlay is dismissed before the briefing is asked for, as the game does it. The two
// advances stop at 0.45 and 0.55 seconds, one on each side of the half second.
TEST_F(GameScreenOverlaysTest, BriefingTakesTouchesHalfASecondAfterTheLoadingOverlayGoes) {
    game->goLoadingViewAnimated(false);
    auto loading = LoadingViewController::sharedLoadingViewController();
    EXPECT_TRUE(game->overlayParent()->view()->containsSubview(loading->view().get()));
    game->dismissLoadingView(false);
    game->goMissionViewAnimated(false);
    EXPECT_FALSE(game->overlayParent()->view()->containsSubview(loading->view().get()));
    auto briefing = MissionViewController::sharedMissionViewController();
    EXPECT_TRUE(briefing->isOnTopOfParent());
    RunLoop::main().advance(0.45);
    EXPECT_FALSE(briefing->view()->isUserInteractionEnabled());
    RunLoop::main().advance(0.1);
    EXPECT_TRUE(briefing->view()->isUserInteractionEnabled());
}

TEST_F(GameScreenOverlaysTest, TheStartButtonStartsTheMissionWithItsSound) {
    // Renumbers the chapter that is already current. With mission 1 this selects "yes_alto", which
    // tells the button's sound apart from the fallback.
    chapter->setNumber(3);
    game->goMissionViewAnimated(false);
    // Makes the briefing touchable at once in place of the half-second wait. Without it the tap
    // below would have no effect.
    GameViewController::enableMissionView();
    auto briefing = MissionViewController::sharedMissionViewController();
    // The start button of the phone layout: START MISSION at the panel's lower right.
    tapGame({34 + 296 + 96, 14 + 248 + 17});
    EXPECT_EQ(GameLogic::getCurrentState(), 2);
    EXPECT_FALSE(briefing->isOnTopOfParent());
    EXPECT_EQ(effectNames(), std::vector<std::string>{"yes_alto"});
}

// The game screen refuses the call for a two-player level. Asking for the shared briefing
// afterwards may create it, but it must not be on the parent.
TEST_F(GameScreenOverlaysTest, NoBriefingOverATwoPlayerLevel) {
    struct Duel : BriefedLevel {
        bool isMultiplayer() const override { return true; }
    };
    LevelManager::sharedLevelManager().setCurLevel(std::make_shared<Duel>());
    game->goMissionViewAnimated(false);
    EXPECT_FALSE(MissionViewController::sharedMissionViewController()->isOnTopOfParent());
}

TEST_F(GameScreenOverlaysTest, LoadingOverlayShownTwiceIsOneCopyAndSurvivesRemoval) {
    game->goLoadingViewAnimated(true);
    game->goLoadingViewAnimated(true);
    auto loading = LoadingViewController::sharedLoadingViewController();
    const auto& subviews = game->overlayParent()->view()->subviews();
    EXPECT_EQ(std::count(subviews.begin(), subviews.end(), loading->view()), 1);
    // The slide in is over by now, and the overlay takes touches.
    RunLoop::main().advance(0.25);
    EXPECT_TRUE(loading->view()->isUserInteractionEnabled());
    // An animated removal leaves the view in place until the slide ends, so it is still found
    // right after the call and gone a quarter of a second later.
    loading->removeLoadingViewAnimated(true);
    EXPECT_TRUE(game->overlayParent()->view()->containsSubview(loading->view().get()));  // sliding out
    RunLoop::main().advance(0.25);
    EXPECT_FALSE(game->overlayParent()->view()->containsSubview(loading->view().get()));
    EXPECT_EQ(LoadingViewController::sharedLoadingViewController(), loading);  // persistent
}

// The level has a comment, so the dialog would have something to show; only the standing briefing
// keeps it away. The refusal comes before the sound, so no hint is heard either.
TEST_F(GameScreenOverlaysTest, DialogNeverCoversTheBriefing) {
    level->comment = "Tilt to aim, tap to fire.";
    game->goMissionViewAnimated(false);
    game->goDialogViewAnimated(true);
    auto dialog = DialogViewController::sharedDialogViewController();
    EXPECT_FALSE(game->overlayParent()->view()->containsSubview(dialog->view().get()));
    EXPECT_TRUE(effectNames().empty());
}

// The dialog is asked for five times, three with the first text and two with the second. The sound
// follows the change of text and not the call, which makes two plays.
TEST_F(GameScreenOverlaysTest, DialogPlaysTheHintSoundOncePerChange) {
    level->comment = "Tilt to aim, tap to fire.";
    for (int i = 0; i < 3; ++i) game->goDialogViewAnimated(true);
    auto dialog = DialogViewController::sharedDialogViewController();
    const auto& subviews = game->overlayParent()->view()->subviews();
    EXPECT_EQ(std::count(subviews.begin(), subviews.end(), dialog->view()), 1);
    EXPECT_EQ(dialog->lb_comment->text(), "Tilt to aim, tap to fire.");
    // Changed while the dialog is on screen, so the next call has to update the label in place.
    level->comment = "Hold your breath: zoom in.";
    game->goDialogViewAnimated(true);
    game->goDialogViewAnimated(true);
    EXPECT_EQ(dialog->lb_comment->text(), "Hold your breath: zoom in.");
    EXPECT_EQ(effectNames(), (std::vector<std::string>{"loading_5", "loading_5"}));
}

// The label shows the platform's wording, which differs from the level's own text. Deciding
// whether the hint is new by comparing the label with the raw comment would find a change each
// time and play the sound three times.
TEST_F(GameScreenOverlaysTest, DialogWordsAHintForThePlatformsControlsAndSoundsItOnce) {
    Platform::shared().controlHints = std::make_shared<DesktopControlHints>();
    level->comment = "Tilt the device to move aim to target's head.";
    for (int i = 0; i < 3; ++i) game->goDialogViewAnimated(true);
    auto dialog = DialogViewController::sharedDialogViewController();
    EXPECT_EQ(dialog->lb_comment->text(), "Move the mouse to bring the aim to the target's head.");
    EXPECT_EQ(effectNames(), std::vector<std::string>{"loading_5"});
    // The platform object is shared between tests, and the others here expect the level's comment
    // word for word.
    Platform::shared().controlHints.reset();
}

TEST_F(GameScreenOverlaysTest, DialogIsDisposable) {
    level->comment = "Tilt to aim, tap to fire.";
    game->goDialogViewAnimated(false);
    // A weak pointer watches the dialog without keeping it alive, so expiry shows that its removal
    // dropped the last owner.
    std::weak_ptr<DialogViewController> first = DialogViewController::sharedDialogViewController();
    game->dismissDialogView(true);
    RunLoop::main().advance(0.25);
    EXPECT_TRUE(first.expired());
    // Asking again makes a new dialog, which has no parent until someone shows it.
    auto fresh = DialogViewController::sharedDialogViewController();
    EXPECT_EQ(fresh->parent(), nullptr);
    // With no parent an animated removal does nothing; a plain one always takes it away.
    fresh->removeDialogViewAnimated(true);
    // This question is used because it does not create a dialog, whereas fetching the shared one
    // would make it exist. `fresh` still holds the object during the second removal, so only the
    // shared reference goes.
    EXPECT_TRUE(DialogViewController::hasSharedInstance());
    fresh->removeDialogViewAnimated(false);
    EXPECT_FALSE(DialogViewController::hasSharedInstance());
}

}  // namespace
}  // namespace qm
