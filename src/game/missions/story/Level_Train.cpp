/*
 * Swaps five waiting commuters for one pickpocket while a train hides the platform. The
 * constructor builds the commuters and the scenery; the pickpocket does not exist until logic()
 * sees the game time pass kBoarded, when it creates him and removes the commuters in the same
 * update. Until then criminal_ is null, and killListDone() and enemyEscaped() both test it before
 * anything else. passengers_ holds the commuters up to the swap and nulls afterwards, so code that
 * walks it has to check each entry.
 */
#include "game/missions/story/Level_Train.h"

#include "game/engine/GameLogic.h"
#include "game/engine/Human.h"
#include "game/engine/ImageManager.h"
#include "game/engine/props/Platform.h"
#include "game/engine/props/Post_Train.h"
#include "game/engine/props/Train.h"
#include "game/engine/props/TrainLight.h"
#include "game/missions/story/StoryCast.h"
#include "game/missions/story/StoryRules.h"
#include "game/records/RecordsManager.h"

namespace qm {
namespace {

StoryMissionInfo trainInfo() {
    return {QM_STORY_RECORD_KEY(train),
            "Train",
            {"Commuter",
             "Ruppert",
             "Ruppert is pickpocketing everybody in town, that's impolite!",
             "He'll be getting off the train at 7AM. You know what to do.",
             "Fantastic!",
             "Be quick.",
             "Fail mission by killing a waiting commuter",
             {{1, "Fantastic!"}, {15, "Don't let him escape agent!"}}},
            730,
            1455};
}

// Shared by the commuters and the pickpocket, so that he walks on the same line they stood on.
constexpr float kPlatformY = -0.928f;

StoryCastMember commuter(float x, int32_t dir) {
    return {.make = [=](const auto&) {
                return Human::standing_RunningDesperateFromToSpeedDirRunDirSize({x, kPlatformY}, {10, kPlatformY},
                                                                               1.05f, dir, Behavior::East, 0.4f);
            },
            .groundBlood = false};
}

}  // namespace

Level_Train::Level_Train() : form_(trainInfo()) {
    setWind(0);
    setDistance(0);
    constexpr int32_t E = Behavior::East, W = Behavior::West;
    const StoryCastMember cast[] = {commuter(0.15f, W), commuter(0.35f, E), commuter(0.5f, E), commuter(-0.45f, E),
                                    commuter(-0.25f, W)};
    // The train enters at x 5, halts at x 0 and leaves towards x -4, at a constant height. Its hit
    // area, 4.3 by 0.7, is centred 0.15 below the train's own position, at y -0.84.
    train_ = props::Train::initWithPosSizeTargetDPosTargetWidthTargetHeightStopDestSpeed(
        {5, -0.69f}, 4.4f, {0, -0.15f}, 4.3f, 0.7f, {0, -0.69f}, {-4, -0.69f}, 0.5f);
    using P = StoryDrawPlace;
    // The people come before the train, so the train covers them while it stands there, and the
    // post, platform and light are drawn over the train.
    const StoryDrawPlace order[] = {
        P::person(0), P::person(1), P::person(2), P::person(3), P::person(4), P::prop(train_),
        P::prop(Obstacle::initWithPosSize<props::Post_Train>({1.51f, -0.457f}, 0.52f)),
        P::prop(Obstacle::initWithPosSize<props::Platform>({-1.45f, -1.25f}, 0.85f)),
        P::prop(Obstacle::initWithPosSize<props::TrainLight>({-0.72f, -0.8f}, 0.27f)),
    };
    const auto people = StoryCast::build(*this, cast, order);
    // Relies on the cast having as many rows as passengers_ has slots, five; a larger array would
    // read past the people built.
    for (size_t i = 0; i < passengers_.size(); ++i) passengers_[i] = people[i];
}

std::vector<std::string> Level_Train::texturesArray() const {
    using IM = ImageManager;
    return StoryMissionForm::textures({&IM::train, &IM::train_layers, StoryMissionForm::kAimTexture,
                                       &IM::blood_ground, &IM::rocket_explosion, &IM::hurt, &IM::windowFrame,
                                       &IM::dying_fallback, &IM::dying_knees, &IM::walking, &IM::standing,
                                       &IM::talking, &IM::running_desperate, &IM::running_desperate_back});
}

void Level_Train::drawBackGround() {
    StoryMissionForm::drawSceneQuad(&ImageManager::bind_train, bg_origin(), bg_size());
}

float Level_Train::zoom0() { return GameLogic::getGameMode() == 1 ? 1.2f : 1.0f; }

void Level_Train::logic(double dt) {
    train_->updatePosition(dt);
    // kBoarded has to fall while the train still covers the platform, or the player would see the
    // commuters vanish and the pickpocket appear.
    if (!(GameLogic::getGameTime() > kBoarded)) return;
    // Creates him once; the later updates find criminal_ set and skip this.
    if (!criminal_) {
        criminal_ = Human::walking_RunningDesperateFromToToSpeedRunSpeedDirRunDirSize(
            {-1.2f, kPlatformY}, {10, kPlatformY}, {10, kPlatformY}, 0.3f, 1.5f, Behavior::East, Behavior::East,
            0.4f);
        StoryRules::setGroundBlood(criminal_, false);
        // Behind everything else: the train still stands in front of him.
        addCriminalAtIndex(criminal_, 0);
    }
    // The commuters have boarded.
    for (auto& passenger : passengers_) {
        // Entries are null from the second pass on, so each commuter is removed from the level a
        // single time.
        if (!passenger) continue;
        removeCharacter(passenger);
        passenger = nullptr;
    }
}

bool Level_Train::killListDone() { return criminal_ && Level::killListDone(); }

// The null test comes first so that the bounds check is never asked about a man who has not been
// created.
bool Level_Train::enemyEscaped() { return criminal_ && StoryRules::outOfBoundsAfter(*this, criminal_, kEscapeAfter); }

void Level_Train::checkAchievement() {
    for (const auto& passenger : passengers_) {
        // A killed commuter is found here only as long as he is still in passengers_, that is,
        // before the swap in logic().
        if (passenger && !passenger->isAlive()) {
            provideAchievementReward();
            break;
        }
    }
    StoryMissionForm::dismissAchievementViewAfter(timeOfAchievement_);
}

}  // namespace qm
