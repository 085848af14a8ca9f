/*
 * Carries out the work that the story missions share, driven by the mission's info and the player
 * record. The record flags are reached through member pointers, so one piece of code serves
 * whichever key word a mission names. First play and achievement follow the same pattern: test the
 * flag, act, set the flag and save, which makes each happen once per record. The static helpers
 * for scopes, textures and scene quads need no mission data and work on the shared managers and
 * the current scope.
 */
#include "game/missions/story/StoryMissionForm.h"

#include <algorithm>

#include "game/config/ABTestManagerSniper.h"
#include "game/engine/Aim.h"
#include "game/engine/FrameRegistry.h"
#include "game/engine/GameLogic.h"
#include "game/engine/GameScreen.h"
#include "game/engine/ImageManager.h"
#include "game/engine/Level.h"
#include "game/engine/SpriteQuads.h"
#include "game/records/RecordsManager.h"
#include "game/support/Edition.h"
#include "game/support/SoundManager.h"
#include "libs/analytics/GameAnalytics.h"

namespace qm {

void StoryMissionForm::sendFirstPlayEvent(Level& level) const {
    RecordsManager& record = RecordsManager::sharedRecordsManager();
    // A mission without a record key has a null pointer here and sends nothing. The test must come
    // first, as calling through a null member pointer is undefined.
    if (!info_.key.alreadyPlayed || (record.*info_.key.alreadyPlayed)()) return;
    GameAnalytics::sendEvent("Jogou 1a vez fase " + info_.eventWord);
    // Saved before anything else is considered, so the event goes once per record.
    (record.*info_.key.setAlreadyPlayed)(true);
    record.save();
    // Comes last, when the played flag is already in the saved record.
    level.sendEventFirstTime();
}

// The first matching pair wins, so a second entry for the same code would not be reached.
std::optional<std::string> StoryMissionForm::commentFor(int32_t code) const {
    for (const auto& [c, text] : info_.texts.resultComments)
        if (c == code) return text;
    return std::nullopt;
}

bool StoryMissionForm::hasAccomplishedAchievement() const {
    // A mission without an achievement key counts as having it. That also makes
    // provideAchievementReward return early, before it would call the null setter.
    if (!info_.key.achievement) return true;
    return (RecordsManager::sharedRecordsManager().*info_.key.achievement)();
}

int32_t StoryMissionForm::achievementReward() const { return Edition::isPaid() ? info_.rewardPaid : info_.rewardFree; }

void StoryMissionForm::provideAchievementReward(double& timeOfAchievement) const {
    if (hasAccomplishedAchievement()) return;
    GameLogic::gameScreen().goAchievementViewAnimated(true);
    // Written into the caller's variable, which dismissAchievementViewAfter later takes as its
    // starting point.
    timeOfAchievement = GameLogic::getGameTime();
    RecordsManager& record = RecordsManager::sharedRecordsManager();
    (record.*info_.key.setAchievement)(true);
    // Flag and money are both set before the single save, so the record is not saved here with one
    // but not the other.
    record.setMoney(record.money() + achievementReward());
    record.save();
    SoundManager::playSoundFileFormatInLoop("dinheiro", "wav", false);
}

void StoryMissionForm::dismissAchievementViewAfter(double timeOfAchievement, double after) {
    // A negative stamp means no achievement has been shown. With a stamp of 12.5 and 4 seconds the
    // view goes once the time is past 16.5. The stamp is not reset here, so later calls with it
    // dismiss again.
    if (timeOfAchievement < 0 || GameLogic::getGameTime() - timeOfAchievement <= after) return;
    GameLogic::gameScreen().dismissAchievementView(false);
}

// Asked anew on each call; a group other than 2 and 3 gets the normal variant.
bool StoryMissionForm::easierLevels() {
    const int group = ABTestManagerSniper::sharedABTestManager().getTestForTestKey("kABTest_easierLevels");
    return group == 2 || group == 3;
}

std::shared_ptr<Aim> StoryMissionForm::lentSilencedScope(float radius, Point pos) {
    constexpr int32_t kSilenced = 3;
    // Weapons 3, 4, 5, 6, 9 and 10 (silenced, magic, psycho, gauss, the chapter 9
    // gun, rocket) are not swapped for the lent one.
    return lentScope(kSilenced, {3, 4, 5, 6, 9, 10}, radius, pos);
}

std::shared_ptr<Aim> StoryMissionForm::lentScope(int32_t lent, std::initializer_list<int32_t> keepTheirs, float radius,
                                                 Point pos) {
    const int32_t equipped = RecordsManager::sharedRecordsManager().aim();
    // With the silenced scope on loan, a player holding weapon 5 keeps 5, since it is in the list,
    // while one holding weapon 1 gets 3.
    const bool keeps = std::find(keepTheirs.begin(), keepTheirs.end(), equipped) != keepTheirs.end();
    return Aim::aimForAimTypeRadiusAtPos(keeps ? equipped : lent, radius, pos);
}

// A null scope and one that cannot be silenced are both left as they are, so callers need not
// check first.
void StoryMissionForm::silenceScope(const std::shared_ptr<Aim>& aim) {
    if (aim && aim->canBeSilenced()) aim->setIsSilenced(true);
}

std::shared_ptr<Aim> StoryMissionForm::currentScope() { return GameLogic::getAim(); }

std::vector<std::string> StoryMissionForm::textures(std::initializer_list<TextureGetter> getters) {
    ImageManager& images = ImageManager::sharedImageManager();
    std::vector<std::string> list;
    list.reserve(getters.size());
    for (TextureGetter getter : getters) {
        // A null getter is kAimTexture. If there is no scope at that moment, the entry is left out
        // and the list is one shorter, so positions after it move up.
        if (getter) {
            list.push_back((images.*getter)());
        } else if (const std::shared_ptr<Aim> aim = GameLogic::getAim()) {
            list.push_back(aim->aimTexture());
        }
    }
    return list;
}

// The texture is bound before the quad is drawn, and the frame only says which part of it to use.
// `bind` must not be null, as it is called unchecked. The texture stays bound afterwards.
void StoryMissionForm::drawSceneQuad(TextureBinder bind, Point centre, float size) {
    (ImageManager::sharedImageManager().*bind)();
    drawWithXSize(FrameRegistry::shared().frame("tc_background"), centre.x, centre.y, size);
}

// The sheet that `bind` selects must be the one the named frame was cut from; nothing here
// compares the two.
void StoryMissionForm::drawSceneRegion(TextureBinder bind, const std::string& frameName, Point at, float width) {
    (ImageManager::sharedImageManager().*bind)();
    drawWithXSize(FrameRegistry::shared().frame(frameName), at.x, at.y, width);
}

}  // namespace qm
