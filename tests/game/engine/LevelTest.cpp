/*
 * Checks the base mission class by itself: its defaults, member lists, frame step, result codes,
 * records and drawing. Most tests drive the fixture's own `level`, which is not the mission the
 * game is running; where a scope, a chapter or the running level matters, the test first sets it
 * through LevelManager. Small local subclasses replace a hook to count or log its calls. Records,
 * the current chapter and the analytics listener are shared by the whole process, so a test writes
 * the values it depends on before it acts.
 */
#include "game/engine/Level.h"

#include <gtest/gtest.h>

#include <utility>

#include "core/RunLoop.h"
#include "game/shell/AppDelegate.h"
#include "game/behaviors/Behavior.h"
#include "game/config/UserRetentionManager.h"
#include "game/engine/Aim.h"
#include "game/engine/Character.h"
#include "game/engine/FrameRegistry.h"
#include "game/engine/GameLogic.h"
#include "game/engine/LevelFactory.h"
#include "game/engine/LevelManager.h"
#include "game/engine/PracticeLevel.h"
#include "game/records/RecordsManager.h"
#include "libs/analytics/GameAnalytics.h"
#include "support/EngineTest.h"

namespace qm {
namespace {

using Kind = GraphicsCall::Kind;

// The default place is the origin, so people made without arguments overlap; tests that care about
// position pass their own. For a round hit area the radius is also what getHorizDim returns.
std::shared_ptr<Character> person(Point at = {0, 0}, float radius = 0.05f) {
    auto character = std::make_shared<Character>(1.0f, Target::initWithRadiusAtPos(radius, at), at,
                                                 BehaviorList{std::make_shared<Behavior>()});
    character->setDeathBehavior(std::make_shared<Behavior>());
    return character;
}

// A character that runs a piece of script on its frame step.
struct Scripted : Character {
    // May be left empty, in which case the step is only counted. It is run from inside the level's
    // walk over its members, so it can change the lists while they are in use.
    std::function<void()> onStep;
    int steps = 0;
    // The null hit area is used by the bounds test, which needs a character without one.
    Scripted() : Character(1, nullptr, {}, {std::make_shared<Behavior>()}) {}
    // Replaces the base step altogether, so the behavior given to the constructor is not run from
    // here.
    void behaviourLogicCurTime(double, double) override {
        ++steps;
        if (onStep) onStep();
    }
};

class LevelTest : public test::EngineTest {
protected:
    Level level;
    RecordsManager& record() { return RecordsManager::sharedRecordsManager(); }
};

TEST_F(LevelTest, AFreshLevelHasTheBaseDefaults) {
    EXPECT_FALSE(level.playerWon());
    EXPECT_FALSE(level.playerWasKilled());
    EXPECT_EQ(level.DT(), 4.0);
    EXPECT_FLOAT_EQ(level.bg_size(), 3.55f);
    EXPECT_FLOAT_EQ(level.zoom0(), 1.0f);
    EXPECT_EQ(level.targetLabel(), "TARGET");
    EXPECT_EQ(level.winComment(), "Well done!");
    EXPECT_EQ(level.winTitle(), "Mission Accomplished");
    // For the two times -1 means that it has not happened yet, and for the grow factor that
    // nothing has grown. Zero would not do for the times, as it can be a real game time.
    EXPECT_EQ(level.timeOfResult(), -1);
    EXPECT_EQ(level.timeOfReaction(), -1);
    EXPECT_EQ(level.growFactor(), -1);
    EXPECT_EQ(level.achievementRewardString(), "0");
    EXPECT_FALSE(level.missionName());
    EXPECT_FALSE(level.shouldShowZoomButton());
    EXPECT_TRUE(level.hasAccomplishedAchievement());
    // Half the background size is 3.55 / 2 = 1.775. The side bounds add 0.05 to that, the upper
    // and lower ones add nothing.
    EXPECT_FLOAT_EQ(level.maxBoundX(), 1.825f);
    EXPECT_FLOAT_EQ(level.minBoundX(), -1.825f);
    EXPECT_FLOAT_EQ(level.maxBoundY(), 1.775f);
    EXPECT_FLOAT_EQ(level.minBoundY(), -1.775f);
}

TEST_F(LevelTest, TargetsAddedAfterTheMagicRifleGrewTheOthersGrowToo) {
    auto first = person();
    level.addCriminal(first);  // no grow factor yet
    EXPECT_FLOAT_EQ(first->mainTarget()->getHorizDim(), 0.05f);
    // Grows the targets present now and is remembered for those added later. Each is grown once:
    // 0.05 * 4 = 0.2, where a second growth of the first one would give 0.8.
    level.growTargetsByFactor(4);
    auto later = person();
    level.addCriminalAtIndex(later, 0);
    EXPECT_FLOAT_EQ(first->mainTarget()->getHorizDim(), 0.2f);  // grown once
    EXPECT_FLOAT_EQ(later->mainTarget()->getHorizDim(), 0.2f);
    // Index 0 is the start of the draw order, so the later target is drawn first and stands behind
    // the other.
    EXPECT_EQ(level.drawList().front(), later);
    EXPECT_EQ(level.killList().size(), 2u);
    EXPECT_EQ(level.charactersList().size(), 2u);
}

TEST_F(LevelTest, ARemovedCriminalIsInNoListAndARemovedCharacterStaysATarget) {
    auto a = person(), b = person();
    level.addCriminal(a);
    level.addCriminal(b);
    level.removeCriminal(a);
    EXPECT_FALSE(level.contains(level.killList(), a));
    EXPECT_FALSE(level.contains(level.charactersList(), a));
    EXPECT_EQ(level.drawList().size(), 1u);
    level.removeCharacter(b);
    // The kill list decides the win, so a target that left by removeCharacter still has to be dead
    // for the mission to be done. removeCriminal is the call that drops the duty as well.
    EXPECT_TRUE(level.contains(level.killList(), b));  // only the scene lets go of it
    EXPECT_TRUE(level.charactersList().empty());
    EXPECT_TRUE(level.drawList().empty());
}

TEST_F(LevelTest, MembersRemovedDuringTheFrameStepLeaveAfterIt) {
    auto killer = std::make_shared<Scripted>();
    auto victim = std::make_shared<Scripted>();
    auto self = std::make_shared<Scripted>();
    auto last = std::make_shared<Scripted>();
    level.addCharacter(killer);
    level.addCriminal(victim);
    level.addCharacter(self);
    level.addCharacter(last);
    // The victim comes after the killer in the list, so it is removed before its own turn and must
    // still get its step in this frame. `self` covers the other case, a member removed during its
    // own step.
    killer->onStep = [&] { level.removeCriminal(victim); };
    self->onStep = [&] { level.removeCharacter(self); };
    level.behaviorLogicCurTime(0.016, 1.0);
    // Every member present when the walk began was stepped once, in order.
    EXPECT_EQ(killer->steps + victim->steps + self->steps + last->steps, 4);
    EXPECT_EQ(level.charactersList(), (CharacterList{killer, last}));
    EXPECT_TRUE(level.killList().empty());
    EXPECT_EQ(level.drawList().size(), 2u);
    // The script is cleared so that the second frame removes nobody. It shows that the victim gets
    // no more steps and that the last member is not skipped.
    killer->onStep = nullptr;
    level.behaviorLogicCurTime(0.016, 1.1);
    EXPECT_EQ(victim->steps, 1);
    EXPECT_EQ(last->steps, 2);
}

TEST_F(LevelTest, ThePremiumRifleOfferFollowsTheCounterAndSaysNoneWhenAllAreOwned) {
    struct Case {
        int counter;
        bool psycho, gauss, magic;
        int offered;
        int counterAfter;
    };
    // An owned rifle is passed over by moving the counter on: from 2 with one rifle owned it goes
    // to 3 and offers 4, and from 0 with two owned it goes through 1 to 2 and offers 6. An offer
    // that is free at once leaves the counter alone, as in the rows that start at 0 and 1 with
    // nothing owned. With all three owned the counter ends at 5 and there is no weapon.
    for (Case c : {Case{4, true, false, false, 6, 5}, Case{5, true, false, false, 6, 5}, Case{0, false, false, false, 4, 0},
                   Case{1, false, false, false, 5, 1}, Case{2, false, true, false, 4, 3},
                   Case{0, true, false, true, 6, 2}, Case{2, true, true, true, Level::kNoWeapon, 5},
                   Case{1, true, true, true, Level::kNoWeapon, 5}}) {
        SCOPED_TRACE(testing::Message() << "counter " << c.counter << " owned " << c.psycho << c.gauss << c.magic);
        record().setUnlocked_psycho(c.psycho);
        record().setUnlocked_gauss(c.gauss);
        record().setUnlocked_magic(c.magic);
        // Offer and recommendation each have a counter of their own. Both start from the same
        // value here, so the two calls must give the same weapon and leave the same number behind.
        record().setOfferedWeapon(c.counter);
        record().setRecommendedWeapon(c.counter);
        EXPECT_EQ(level.weaponToOffer(), c.offered);
        EXPECT_EQ(record().offeredWeapon(), c.counterAfter);
        EXPECT_EQ(level.weaponToRecommend(), c.offered);
        EXPECT_EQ(record().recommendedWeapon(), c.counterAfter);
    }
}

TEST_F(LevelTest, EscapesWidenTheSideBoundsByTheHitAreasHorizontalSize) {
    // Characters without a hit area, and null, must be accepted and count as inside.
    EXPECT_FALSE(level.isOutOfBounds(std::make_shared<Scripted>()));  // no hit area: at x = 0
    EXPECT_FALSE(level.isOutOfBounds(nullptr));
    // The limit is the side bound plus the hit area's size, 1.825 + 0.05 = 1.875. So 1.87 is still
    // inside and 1.88 has escaped, which is when the whole body has left the view.
    EXPECT_FALSE(level.isOutOfBoundsRight(person({1.87f, 0}, 0.05f)));
    EXPECT_TRUE(level.isOutOfBoundsRight(person({1.88f, 0}, 0.05f)));
    EXPECT_TRUE(level.isOutOfBoundsLeft(person({-1.9f, 0}, 0.05f)));
    // Each side has its own test: being far out on the right does not count as an escape to the
    // left.
    EXPECT_FALSE(level.isOutOfBoundsLeft(person({1.9f, 0}, 0.05f)));
    EXPECT_TRUE(level.isOutOfBounds(person({-1.9f, 5}, 0.05f)));
    EXPECT_FALSE(level.isOutOfBounds(person({0, 50}, 0.05f)));  // y is not tested
}

TEST_F(LevelTest, AResultIsSetOnceWithItsTime) {
    level.setGameResult(13);
    const double at = level.timeOfResult();
    // Neither a win nor the player's death replaces a result that is already set, and the time
    // stays that of the first.
    level.setGameResult(1);
    level.killPlayer();
    EXPECT_EQ(level.myResult, 13);
    EXPECT_EQ(level.timeOfResult(), at);
    Level other;
    // On a mission without a result the same call does decide it, and stamps it with the game
    // time.
    other.killPlayer();
    EXPECT_TRUE(other.playerWasKilled());
    EXPECT_EQ(other.timeOfResult(), GameLogic::getGameTime());
}

TEST_F(LevelTest, DeadInnocentsClientsAndTargetsDecideTheCode) {
    auto target = person(), innocent = person(), client = person(), lamp = person();
    client->setClient(true);
    for (auto& c : {target, innocent, client, lamp}) level.addCharacter(c);
    // Pushed straight into the list because addCriminal would also add the target to the
    // characters, where it already is.
    level.killList().push_back(target);
    level.objectList().push_back(lamp);
    EXPECT_FALSE(level.killListDone());
    lamp->die();
    // The lamp is in the character list and dead, so it is only the object list that keeps it from
    // counting as an innocent.
    EXPECT_FALSE(level.innocentWasKilled());  // objects are not innocents
    target->die();
    EXPECT_TRUE(level.killListDone());
    innocent->die();
    EXPECT_TRUE(level.killedAnInnocent());
    EXPECT_FALSE(level.killedAClient());
    // All targets are dead as well, so the check for innocents has to come before the check for
    // the win.
    level.checkEndAfterShooting();
    EXPECT_EQ(level.myResult, 8);  // the last target with an innocent loses

    Level frame;
    auto c2 = person(), i2 = person();
    c2->setClient(true);
    frame.addCharacter(i2);
    frame.addCharacter(c2);
    i2->die();
    c2->die();
    // The kill list is empty and therefore done, and the dead client still decides. The frame step
    // uses 10 for a client where the check after a shot uses 9.
    frame.checkEndInLogic();
    EXPECT_EQ(frame.myResult, 10);  // the client comes first

    Level empty;
    empty.checkEndAfterShooting();
    EXPECT_EQ(empty.myResult, 1);  // an empty kill list is done
}

TEST_F(LevelTest, TheCommentFollowsTheCodeUnlessTheScriptHasItsOwn) {
    struct Own : Level {
        // Handles only a code for which the base has no text, and returns nothing for the others.
        Text commentForGameResult(int32_t code) override { return code == 12 ? Text("Both gone.") : std::nullopt; }
    };
    // Texts are compared byte for byte. The mark in the text for 17 is an acute accent, not a
    // plain apostrophe, and has to stay that way. Codes without a text must give no value, which
    // is not the same as an empty string.
    const std::map<int, Text> comments = {{1, "Well done!"},
                                          {8, "Ya killed an innocent!"},
                                          {9, "Ya killed your client!"},
                                          {10, "Your Client was killed!"},
                                          {11, "An innocent was killed!"},
                                          {13, "You let the targets run away!"},
                                          {14, "Time of reaction has elapsed!"},
                                          {15, "Targets have escaped!"},
                                          {16, "Killed before due time!"},
                                          {17, "You´ve raised enemy alarms!"},
                                          {18, "Missed and targets ran away!"},
                                          {19, "You died!"},
                                          {12, std::nullopt},
                                          {0, std::nullopt},
                                          {24, std::nullopt}};
    for (const auto& [code, text] : comments) {
        Level l;
        // Written directly, without setGameResult, because the comment depends on the code alone
        // and no time is needed.
        l.myResult = code;
        EXPECT_EQ(l.comment(), text) << code;
    }
    Own own;
    own.myResult = 12;
    EXPECT_EQ(own.comment(), Text("Both gone."));
}

TEST_F(LevelTest, TheFastTrackChapterRecordsItsOutcomeUntilTheEnd) {
    // The outcome is recorded by the chapter that is current in LevelManager, not by anything
    // stored in the level. That is why the plain levels below can stand for fast track missions.
    LevelManager::sharedLevelManager().setCurChapter(record().chapters()[18]);
    level.setGameResult(1);
    level.goFimDaFaseAfterResult();
    EXPECT_EQ(record().fastTrackStatus(), 1);
    EXPECT_TRUE(record().shouldUnlockAllChapters());
    Level lost;
    // The win above has set this flag. It is cleared so that the check after the loss shows that
    // losing does not set it again.
    record().setShouldUnlockAllChapters(false);
    lost.setGameResult(13);
    lost.goFimDaFaseAfterResult();
    EXPECT_EQ(record().fastTrackStatus(), -1);
    EXPECT_FALSE(record().shouldUnlockAllChapters());
    Level open;
    // The loss left -1 here. Going back to 0 makes it visible if a mission without a result were
    // to write 1 or -1.
    record().setFastTrackStatus(0);
    open.goFimDaFaseAfterResult();  // no result yet: nothing
    EXPECT_EQ(record().fastTrackStatus(), 0);
}

TEST_F(LevelTest, TheFirstPlayEventIsSentOnlyForInstallsInTheAnalyticsWindow) {
    AppDelegate::sharedAppDelegate().setUserRetention(UserRetentionManager::init());  // installed now: 2026-01-01
    LevelManager::sharedLevelManager().setCurChapter(record().chapters()[2]);
    LevelManager::sharedLevelManager().setLevel(4);
    std::vector<std::pair<std::string, Value>> sent;
    // Other events may be sent too, so only the one under test is kept. The lambda holds a
    // reference to the local `sent`, which is why the listener is taken away at the end of the
    // test.
    GameAnalytics::setListener([&](const std::string& name, const Value& p) {
        if (name == "jogou fase pela 1a vez _cliente") sent.emplace_back(name, p);
    });
    // Writes both ends of the window into the records and sends at once, so each call below is one
    // complete attempt.
    auto window = [&](int y0, int m0, int d0, int y1, int m1, int d1) {
        record().setAnalyticsYear0(y0);
        record().setAnalyticsMonth0(m0);
        record().setAnalyticsDay0(d0);
        record().setAnalyticsYear1(y1);
        record().setAnalyticsMonth1(m1);
        record().setAnalyticsDay1(d1);
        level.sendEventFirstTime();
    };
    window(2014, 10, 11, 2014, 10, 17);  // the default window, long past
    window(2026, 2, 1, 2025, 12, 1);     // a start after its end
    EXPECT_TRUE(sent.empty());
    // A window of a single day, the day of the install. It passes only if the start and the end
    // both belong to it.
    window(2026, 1, 1, 2026, 1, 1);  // both ends included
    ASSERT_EQ(sent.size(), 1u);
    // The chapter in the text counts from 1, so index 2 becomes 3, while the mission number 4
    // appears as it was set. as_const selects the lookup that does not change the value.
    EXPECT_EQ(std::as_const(sent[0].second)["v4.7"].asString(), "Capitulo 3 Missao 4");
    GameAnalytics::setListener(nullptr);
}

TEST_F(LevelTest, AchievementsAreCheckedOnlyInAChapterWithAStar) {
    struct Achiever : Level {
        int checks = 0;
        void checkAchievement() override { ++checks; }
    } achiever;
    auto chapter = record().chapters()[0];
    LevelManager::sharedLevelManager().setCurChapter(chapter);
    achiever.behaviorLogicCurTime(0.016, 1);
    EXPECT_EQ(achiever.checks, 0);
    // Changes the same chapter object the manager holds. The stars are read on each frame step, so
    // the next one already runs the check.
    chapter->setNStars(1);
    achiever.behaviorLogicCurTime(0.016, 1);
    EXPECT_EQ(achiever.checks, 1);
}

TEST_F(LevelTest, WindAndDistanceDisplaceTheShotByTheScopeRadius) {
    // Opening the chapter needs some level under this name. Only the scope matters here, because
    // the shots are computed by the fixture's own level.
    LevelFactory::shared().registerLevel<PracticeLevel>("Level_Ponzi");
    LevelManager::sharedLevelManager().goChapter(1);  // a scope of radius 1.05, zoom 1
    level.setWind(10);
    Point s = level.shotPosWithWindAndDistance({0, 0});
    EXPECT_NEAR(s.x, 0.194565f, 1e-6);
    EXPECT_FLOAT_EQ(s.y, 0);
    // The wind is taken away so that the drop caused by distance is measured alone.
    level.setWind(0);
    level.setDistance(100);
    s = level.shotPosWithWindAndDistance({0, 0});
    EXPECT_NEAR(s.y, -0.024213f, 1e-6);
    // The kill circle is where to aim so that the shot lands on the hit centre.
    auto target = person({0.5f, 0.5f});
    // The distance of 100 is still set, so the aim has to be about 0.024213 above the centre, near
    // y = 0.524213, for the bullet to fall to 0.5. Feeding the answer back through the shot's own
    // formula shows that the two methods are inverse.
    Point aimAt = level.killCirclePosForCharacter(target);
    Point lands = level.shotPosWithWindAndDistance(aimAt);
    EXPECT_NEAR(lands.x, 0.5f, 1e-6);
    EXPECT_NEAR(lands.y, 0.5f, 1e-6);
}

TEST_F(LevelTest, TheTextureListStartsWithTheScopeAndTheCommonSheets) {
    // No chapter has been opened, so there is no scope yet and the list holds the common sheets
    // alone. With a scope it comes first and makes the count 1 + 4 = 5.
    EXPECT_EQ(level.texturesArray(),
              (std::vector<std::string>{"blood_ground.png", "rocket_explosion.png", "hurt.png", "windowFrame.png"}));
    LevelFactory::shared().registerLevel<PracticeLevel>("Level_Ponzi");  // the base level's list
    LevelManager::sharedLevelManager().goChapter(1);
    auto list = GameLogic::getLevel()->texturesArray();
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(list[0], GameLogic::getAim()->aimTexture());
    EXPECT_EQ(GameLogic::getTexturesArray(), list);
}

struct Marker : SceneObject {
    // Not owned. It points to the log inside the level that holds the marker, so the marker must
    // not be drawn after that level is gone.
    std::vector<std::string>* log;
    std::string name;
    Marker(std::vector<std::string>* l, std::string n) : log(l), name(std::move(n)) {}
    void draw() override { log->push_back(name); }
};

TEST_F(LevelTest, TheSceneIsDrawnBackToFrontThenMasksWindowFrameAndHelpers) {
    // Each hook writes its name where it would draw, so the log is the order of the calls and no
    // graphics are needed.
    struct Ordered : Level {
        std::vector<std::string> log;
        void drawBackGround() override { log.push_back("background"); }
        void drawMasks() override { log.push_back("masks"); }
        void drawWindowFrame() override { log.push_back("frame"); }
        void drawPlayerDeath() override { log.push_back("death"); }
        void drawWindDistanceHelper() override { log.push_back("helper"); }
    } ordered;
    // Added out of order on purpose. "front" asks for index 5 in a list of one and lands at the
    // end, then "middle" at 1 goes between the two.
    ordered.addObstacleAtIndex(std::make_shared<Marker>(&ordered.log, "back"), 0);
    ordered.addObstacleAtIndex(std::make_shared<Marker>(&ordered.log, "front"), 5);
    ordered.addObstacleAtIndex(std::make_shared<Marker>(&ordered.log, "middle"), 1);
    ordered.draw();
    EXPECT_EQ(ordered.log,
              (std::vector<std::string>{"background", "back", "middle", "front", "masks", "frame", "death", "helper"}));
}

TEST_F(LevelTest, TheWindowFrameIsABlackRectangleUnderAWhiteOne) {
    graphics->clearCalls();
    level.drawWindowFrame();
    auto strips = graphics->callsOf(Kind::DrawStrip);
    ASSERT_EQ(strips.size(), 2u);
    EXPECT_EQ(strips[0].color, (Color{0, 0, 0, 1}));
    EXPECT_EQ(strips[1].color, (Color{1, 1, 1, 1}));
    // Each strip stores x and y in turn. Width is the third vertex's x minus the first's, and
    // height is the first vertex's y minus the second's, so both come out positive only while the
    // corners keep this order.
    auto width = [](const GraphicsCall& c) { return c.xy[4] - c.xy[0]; };
    auto height = [](const GraphicsCall& c) { return c.xy[1] - c.xy[3]; };
    // The sizes are fractions of the background size: 1.562 * 3.55 is about 5.55 for the black one
    // and 1.42 * 3.55 about 5.04 for the white. The black one reaches out past the white, which is
    // drawn later and covers its middle.
    EXPECT_NEAR(width(strips[0]), 1.562f * 3.55f, 1e-4);
    EXPECT_NEAR(width(strips[1]), 1.42f * 3.55f, 1e-4);
    EXPECT_NEAR(height(strips[1]), 1.45f * 3.55f, 1e-4);
    // The mean of the left and right x gives the centre. It lies slightly left of zero, at about
    // -0.0153.
    EXPECT_NEAR((strips[0].xy[0] + strips[0].xy[4]) / 2, -0.0043f * 3.55f, 1e-5);
}

TEST_F(LevelTest, ThePlayersDeathFlashesOnlyAfterTheKillingResultAndHoldsItsLastFrame) {
    LevelManager::sharedLevelManager().goChapter(1);
    graphics->clearCalls();
    level.drawPlayerDeath();
    // Without a killing result the call must draw nothing, though the game calls it on each draw
    // of the scene.
    EXPECT_TRUE(graphics->callsOf(Kind::DrawStrip).empty());
    level.killPlayer();
    RunLoop::main().advance(1);
    GameLogic::startGame();
    frames(12);  // 0.2 s of game time after the result
    graphics->clearCalls();
    level.drawPlayerDeath();
    auto strips = graphics->callsOf(Kind::DrawStrip);
    ASSERT_EQ(strips.size(), 1u);
    // By this time the flash has run through its frames and must stay on the last one instead of
    // starting over or vanishing. The first eight numbers of a frame record are the four texture
    // corners, which is what the strip is compared with.
    const FrameRecord& last = FrameRegistry::shared().frame("tc_hurt_04");
    EXPECT_EQ(strips[0].uv, (std::vector<float>(last.begin(), last.begin() + 8)));
}

TEST_F(LevelTest, KillCirclesAreDrawnForLivingTargetsOnly) {
    auto alive = person({0.2f, 0}), dead = person({-0.2f, 0});
    level.addCriminal(alive);
    level.addCriminal(dead);
    // Killed after being added, so the dead one is still in the kill list. Drawing has to look at
    // who is alive and not just at the list.
    dead->die();
    graphics->clearCalls();
    level.drawKillCircles();
    EXPECT_EQ(graphics->callsOf(Kind::DrawStrip).size(), 1u);
}

}  // namespace
}  // namespace qm
