/*
 * Runs a mission in which what the four targets can see depends on where they stand and whether
 * the lamp burns. The constructor builds them and the lamp; logic then handles the lamp going out
 * once, and afterwards refreshes the vision lists from the x positions. Those lists do double
 * duty, since drawCast reads the list of humanD_ to decide who is drawn as lit. When the lamp goes
 * out, living talkers are swapped for new walkers, so humanA_ and humanB_ may name different
 * objects later in the mission.
 */
#include "game/missions/events/Level_LightHotel.h"

#include "game/behaviors/Behavior.h"
#include "game/behaviors/Behavior_Death.h"
#include "game/engine/GameLogic.h"
#include "game/engine/Human.h"
#include "game/engine/ImageManager.h"
#include "game/engine/Light.h"
#include "game/missions/story/StoryCast.h"
#include "game/records/RecordsManager.h"

namespace qm {
namespace {

// The "3 shots" in the last text repeats kAchievementShots by hand; keep them equal.
StoryMissionInfo hotelInfo() {
    return {QM_STORY_RECORD_KEY(lightHotel),
            "LightHotel",
            {"Fake Charity", "4 scammers",
             "These guys keep asking for money to their charitable organization. Nice story, isn't it? If only this "
             "organization really existed...",
             "Solve it by killing all of them.", "They won't bore us for a while...",
             "Choose the right moment to shoot the light.", "Accomplish mission with 3 shots"},
            LightPuzzleForm::kRewardPaid,
            LightPuzzleForm::kRewardFree};
}

// The numbers in watches are row indices of the cast array, so reordering the rows means
// renumbering the lists.
StoryCastMember scammer(std::function<std::shared_ptr<Human>()> make, std::vector<size_t> watches) {
    return {.make = [make = std::move(make)](const auto&) { return make(); },
            .deathMode = Behavior_Death::kModeFallback,
            .wallBlood = false,
            .watches = std::move(watches),
            .target = true,
            .drawn = false};
}

// A walker heading east out of the lobby, who runs on east when alarmed.
std::shared_ptr<Human> walkerEast(Point from, float speed) {
    auto walker = Human::walking_RunningDesperateFromToToSpeedRunSpeedDirRunDirSize(
        from, {10, from.y}, {10, from.y}, speed, 1.0f, Behavior::East, Behavior::East, 0.56f);
    // Walkers made here do not pass through StoryCast::build, so the death settings that scammer
    // gives its rows are repeated by hand. If the cast yields null, the walker keeps the death
    // behavior he came with.
    if (auto death = std::dynamic_pointer_cast<Behavior_Death>(walker->deathBehavior())) {
        death->setMode(Behavior_Death::kModeFallback);
        death->setShouldSpillBloodWall(false);
    }
    return walker;
}

float xOf(const std::shared_ptr<Human>& h) { return h->pos().x; }

void addTo(std::initializer_list<std::shared_ptr<Human>> watchers, const std::shared_ptr<Human>& seen) {
    for (const auto& w : watchers) w->addCharacterToVisionList(seen);
}

void removeFrom(std::initializer_list<std::shared_ptr<Human>> watchers, const std::shared_ptr<Human>& seen) {
    for (const auto& w : watchers) w->removeCharacterFromVisionList(seen);
}

}  // namespace

Level_LightHotel::Level_LightHotel() : form_(hotelInfo()) {
    LightPuzzleForm::setUpLevel(*this);
    using B = Behavior;
    // Rows: A, B, D, C (the lists name rows).
    const StoryCastMember cast[] = {
        scammer([] {
            return Human::talking_RunningDesperateFromToSpeedDirRunDirSize({-0.7f, -1.25f}, {-10, -1.25f}, 1.0f,
                                                                          B::East, B::West, 0.56f);
        }, {2, 1}),
        scammer([] {
            return Human::talking_RunningDesperateFromToSpeedDirRunDirSize({-0.4f, -1.25f}, {10, -1.25f}, 1.0f,
                                                                          B::West, B::East, 0.56f);
        }, {0, 2}),
        scammer([] {
            return Human::standing_RunningDesperateFromToSpeedDirRunDirSize({1.4f, -1.25f}, {10, -1.25f}, 1.0f,
                                                                           B::West, B::East, 0.56f);
        }, {0, 1}),
        scammer([] {
            return Human::walking_RunningDesperateFromToToSpeedRunSpeedDirRunDirSize(
                {-1.5f, -1.31f}, {10, -1.31f}, {10, -1.31f}, 0.31f, 1.1f, B::East, B::East, 0.58f);
        }, {0, 1, 2}),
    };
    // The characters and kill lists run A, B, C, D.
    const auto people = StoryCast::build(*this, cast);
    // Rows 2 and 3 are D and C, so they are assigned crosswise. No row watches row 3: C starts at
    // x = -1.5, outside the lamp's zone, and updateVisionLists adds him when he enters it.
    humanA_ = people[0];
    humanB_ = people[1];
    humanD_ = people[2];
    humanC_ = people[3];
    setCharactersList({humanA_, humanB_, humanC_, humanD_});
    setKillList({humanA_, humanB_, humanC_, humanD_});
    lightA_ = Light::placeHolderAtPosSize({-0.55f, -0.05f}, 1.2f);
    // The lamp is added after setCharactersList, which is handed the four people only. It is not
    // put in the kill list here.
    charactersList().push_back(lightA_);
    objectList().push_back(lightA_);
}

std::vector<std::string> Level_LightHotel::texturesArray() const {
    using IM = ImageManager;
    return StoryMissionForm::textures(
        {&IM::hotel_lightbg_green, &IM::hotel_lightbg_night, &IM::hotel_lightmask1_green, &IM::hotel_lightmask1_night,
         &IM::hotel_lightmask2_green, &IM::hotel_lightmask2_night, &IM::window, StoryMissionForm::kAimTexture,
         &IM::blood_ground, &IM::rocket_explosion, &IM::hurt, &IM::windowFrameNightVision, &IM::talking, &IM::standing,
         &IM::walking, &IM::running_desperate, &IM::running_desperate_back, &IM::dying_fallback, &IM::dying_knees});
}

void Level_LightHotel::logic(double) {
    // The swap comes before the refresh, so updateVisionLists already works with the new walkers.
    // The flag keeps lampOut from running again on later calls.
    if (!lightA_->isAlive() && !lightAjustShot_) lampOut();
    updateVisionLists();
}

void Level_LightHotel::lampOut() {
    lightAjustShot_ = true;
    // In the dark now, the two talkers leave the others' sight; so does the
    // walker for the one on the right, unless he is already near him.
    removeFrom({humanC_, humanD_}, humanA_);
    // These removals must precede the swap below: afterwards humanA_ and humanB_ may name the new
    // walkers, and the old objects would stay in the lists of C and D. They apply to dead talkers
    // too.
    removeFrom({humanC_, humanD_}, humanB_);
    // If A is replaced, his new list lacks C, so the check on humanA_ in updateVisionLists would
    // no longer trigger removing C from D's list. That is why it is done here.
    if (humanD_->seesCharacter(humanC_) && xOf(humanC_) < 0.5f) humanD_->removeCharacterFromVisionList(humanC_);

    // Both new walkers get this same list. It holds D, who stands in the bright part, and C only
    // if he has already got there.
    const SharedVisionList walkersSee = Character::makeVisionList({humanD_});
    if (xOf(humanC_) > kBrightFrom) walkersSee->push_back(humanC_);
    // Only the living get up and walk: a body stays where it lies, in its lists.
    const bool aLives = humanA_->isAlive(), bLives = humanB_->isAlive();
    // Life was read beforehand, because after the swap humanA_ names a fresh walker. The old
    // object has to leave the level while humanA_ still points to it.
    if (aLives) removeCriminal(humanA_);
    if (bLives) removeCriminal(humanB_);
    if (aLives) {
        // He starts exactly where the talker stood. B starts ahead of A and walks faster (0.28
        // against 0.25), so the gap between them grows while both walk.
        humanA_ = walkerEast({-0.7f, -1.25f}, 0.25f);
        humanA_->setVisionList(walkersSee);
    }
    if (bLives) {
        humanB_ = walkerEast({-0.4f, -1.25f}, 0.28f);
        humanB_->setVisionList(walkersSee);
    }
    if (aLives) addCriminal(humanA_);
    if (bLives) addCriminal(humanB_);
}

// For C, the list of humanA_ stands for those of A, B and D, which are changed together. With the
// lamp on, C at x = -0.5 is added, at 0.3 he is removed, and at 1.2 he is added again. The
// seesCharacter checks limit each change to the moment of crossing.
void Level_LightHotel::updateVisionLists() {
    const float xC = xOf(humanC_);
    if (xC > kLampZoneFrom && xC < kLampZoneTo && lightA_->isAlive() && !humanA_->seesCharacter(humanC_))
        addTo({humanA_, humanB_, humanD_}, humanC_);
    // The bright side does not depend on the lamp, so this holds after it is shot too.
    if (xC > kBrightFrom && !humanA_->seesCharacter(humanC_)) addTo({humanA_, humanB_, humanD_}, humanC_);
    // The bounds are strict: at exactly -0.05 or 1.1 no rule applies and the lists stay as they
    // were.
    if (xC > kLampZoneTo && xC < kBrightFrom && humanA_->seesCharacter(humanC_))
        removeFrom({humanA_, humanB_, humanD_}, humanC_);
    // Each talker is looked up in the other's list, then added for the remaining three. Nothing in
    // this method takes a talker out again.
    if (xOf(humanA_) > kBrightFrom && !humanB_->seesCharacter(humanA_)) addTo({humanB_, humanC_, humanD_}, humanA_);
    if (xOf(humanB_) > kBrightFrom && !humanA_->seesCharacter(humanB_)) addTo({humanA_, humanC_, humanD_}, humanB_);
}

bool Level_LightHotel::timeHasElapsed() {
    // Up to and including 2.0 s nobody's position counts as an escape.
    if (!(GameLogic::getGameTime() > kEscapesCountAfter)) return false;
    return isOutOfBounds(humanA_) || isOutOfBounds(humanB_) || isOutOfBounds(humanC_) || isOutOfBounds(humanD_);
}

void Level_LightHotel::checkAchievement() {
    if (myResult == 1 && nShots_ == kAchievementShots) provideAchievementReward();
    StoryMissionForm::dismissAchievementViewAfter(timeOfAchievement_);
}

void Level_LightHotel::drawBackGround() {
    LightPuzzleForm::drawBackgroundQuad(*this, &ImageManager::bind_hotel_lightbg_green);
    LightPuzzleForm::drawNightVisionTransition(*this, &ImageManager::bind_hotel_lightbg_night, 0.5f);
    // The second mask belongs to the lamp and goes out with it; the first is drawn regardless,
    // here and in drawMasks.
    if (lightA_->isAlive()) LightPuzzleForm::drawNightMask(*this, &ImageManager::bind_hotel_lightmask2_night);
    LightPuzzleForm::drawNightMask(*this, &ImageManager::bind_hotel_lightmask1_night);
}

void Level_LightHotel::drawCast() {
    // Whoever D can see is drawn as lit. After lampOut a new walker is missing from D's list, so
    // he is drawn unlit until he passes kBrightFrom. D himself is always lit.
    LightPuzzleForm::drawPerson(humanA_, humanD_->seesCharacter(humanA_));
    LightPuzzleForm::drawPerson(humanB_, humanD_->seesCharacter(humanB_));
    LightPuzzleForm::drawPerson(humanD_, true);
    LightPuzzleForm::drawPerson(humanC_, humanD_->seesCharacter(humanC_));
    LightPuzzleForm::drawLamp(lightA_);
}

void Level_LightHotel::drawMasks() {
    if (lightA_->isAlive()) LightPuzzleForm::drawGreenMask(*this, &ImageManager::bind_hotel_lightmask2_green);
    LightPuzzleForm::drawGreenMask(*this, &ImageManager::bind_hotel_lightmask1_green);
}

}  // namespace qm
