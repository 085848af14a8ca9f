/*
 * Runs an alley patrol in which the order of the kills decides both the alarm and the reward.
 * visionLogic() keeps the bodyguard's vision list in step with the way he faces, and
 * timeHasElapsed() reads that list to see whether he has noticed a partner dead or in flight.
 * noteBodyGuardFirst() is called from several places to record a fact that can no longer be worked
 * out once all three are dead. The people are addressed through the Row names throughout the
 * constructor.
 */
#include "game/missions/story/Level_Security.h"

#include "game/behaviors/Behavior_Death.h"
#include "game/engine/GameLogic.h"
#include "game/engine/Human.h"
#include "game/engine/ImageManager.h"
#include "game/engine/props/Car_Alley.h"
#include "game/engine/props/Garbage.h"
#include "game/engine/props/Post_Alley.h"
#include "game/missions/story/StoryCast.h"
#include "game/missions/story/StoryRules.h"
#include "game/records/RecordsManager.h"

namespace qm {
namespace {

StoryMissionInfo securityInfo() {
    return {QM_STORY_RECORD_KEY(security),
            "Security",
            {"Brand new strategies",
             "Partners and guard",
             "When crime gets organized there is only one way to end it.",
             "Eliminate them all. Don't raise any alarm.",
             std::nullopt,
             "Choose the order strategically.",
             "Accomplish mission killing the bodyguard first",
             {{1, "Brilliant!"}}},
            5400,
            5400};
}

constexpr int32_t kArmedStyle = 1;
constexpr int32_t E = Behavior::East, W = Behavior::West;
// Must follow the order of the cast rows: the same numbers index the bodyguard's watch list, the
// draw order and the people that build() returns.
enum Row : size_t { kCriminalA, kCriminalB, kSecurity };

// Whether the person stands on the side the bodyguard at x faces (strictly).
bool onFacedSide(float x, float guardX, bool facesEast) { return facesEast ? x > guardX : x < guardX; }
// Not the plain opposite of onFacedSide(): with x equal to guardX both are false, so a partner
// exactly level with the bodyguard stays seen or unseen as he was.
bool onOtherSide(float x, float guardX, bool facesEast) { return facesEast ? x < guardX : x > guardX; }

}  // namespace

Level_Security::Level_Security() : form_(securityInfo()) {
    setWind(0);
    setDistance(0);
    const int32_t fallback = Behavior_Death::kModeFallback;
    const StoryCastMember cast[] = {
        {.make = [](const auto&) {
             return Human::talking_RunningDesperateFromToSpeedDirRunDirSize({-0.3f, -1.1f}, {10, -1.1f}, 0.75f, E, E,
                                                                            0.4f);
         },
         .deathMode = fallback,
         .groundBlood = true,
         .target = true},
        {.make = [](const auto&) {
             return Human::talking_RunningDesperateFromToSpeedDirRunDirSize({0, -1.1f}, {-10, -1.1f}, 0.55f, W, W,
                                                                            0.4f);
         },
         .deathMode = fallback,
         .groundBlood = true,
         .target = true},
        // He stands 2.5 s, walks west, stands, walks back; alarmed, he calls on his radio.
        {.make = [](const auto&) {
             // From x 1.0 to -1.4 at speed 0.4 takes 6 s. Going west he passes the partner at 0
             // after 2.5 s of walking and the one at -0.3 after 3.25 s; from then on both are
             // behind his back until he turns.
             return Human::patrolling_TalkingRadioDestSpeedDirDurationSize({1.0f, -1.3f}, {-1.4f, -1.3f}, 0.4f, E,
                                                                           2.5, 0.4f);
         },
         .style = kArmedStyle,
         .deathMode = fallback,
         .exclamate = true,
         .watches = std::vector<size_t>{kCriminalA, kCriminalB},
         .target = true},
    };
    // Draw order is set apart from cast order, because the props have to be placed among the
    // people: garbage and car come before them, the post after.
    const StoryDrawPlace order[] = {
        StoryDrawPlace::prop(Obstacle::initWithPosSize<props::Garbage>({-0.55f, -0.55f}, 0.55f)),
        StoryDrawPlace::prop(Obstacle::initWithPosSize<props::Car_Alley>({0.25f, -0.3f}, 0.3f)),
        StoryDrawPlace::person(kCriminalA),
        StoryDrawPlace::person(kCriminalB),
        StoryDrawPlace::person(kSecurity),
        StoryDrawPlace::prop(Obstacle::initWithPosSize<props::Post_Alley>({0.25f, -0.34f}, 0.7f)),
    };
    const auto people = StoryCast::build(*this, cast, order);
    criminalA_ = people[kCriminalA];
    criminalB_ = people[kCriminalB];
    security_ = people[kSecurity];
}

std::vector<std::string> Level_Security::texturesArray() const {
    using IM = ImageManager;
    return StoryMissionForm::textures({&IM::alley, &IM::alley_layers, StoryMissionForm::kAimTexture,
                                       &IM::blood_ground, &IM::rocket_explosion, &IM::hurt, &IM::windowFrame,
                                       &IM::dying_fallback, &IM::talking, &IM::running_desperate,
                                       &IM::standing_ak47, &IM::exclamation, &IM::walking_ak47,
                                       &IM::dying_fallback_ak47});
}

void Level_Security::drawBackGround() {
    StoryMissionForm::drawSceneQuad(&ImageManager::bind_alley, bg_origin(), bg_size());
}

float Level_Security::zoom0() { return GameLogic::getGameMode() == 1 ? 1.4f : 1.3f; }

// Sets the flag and never clears it. It has to run while both partners still live; at the moment
// of winning they are dead and the condition can no longer hold.
void Level_Security::noteBodyGuardFirst() {
    if (!killedBodyGuardFirst_ && !security_->isAlive() && criminalA_->isAlive() && criminalB_->isAlive())
        killedBodyGuardFirst_ = true;
}

void Level_Security::checkForDeath(Point p) {
    // The base call comes first so that this shot's deaths are already counted. If one shot fells
    // the bodyguard and a partner together, the flag stays unset.
    Level::checkForDeath(p);
    noteBodyGuardFirst();
}

void Level_Security::logic(double) { noteBodyGuardFirst(); }

void Level_Security::visionLogic() {
    const auto& now = security_->curBehavior();
    // With no current behavior there is no facing to go by, so the vision list is left untouched.
    if (!now) return;
    const bool facesEast = now->dir() == Behavior::East;
    const float g = security_->pos().x;
    // Whether the partner is alive is deliberately no condition here: a body must get into the
    // list too, or the bodyguard would turn towards it without alarm. The test of seesCharacter()
    // avoids adding someone twice.
    for (const auto& partner : {criminalA_, criminalB_})
        if (onFacedSide(partner->pos().x, g, facesEast) && !security_->seesCharacter(partner))
            security_->addCharacterToVisionList(partner);
    for (const auto& partner : {criminalA_, criminalB_})
        if (onOtherSide(partner->pos().x, g, facesEast) && security_->seesCharacter(partner))
            security_->removeCharacterFromVisionList(partner);
}

// A partner killed behind the bodyguard's back raises nothing until visionLogic() puts him on the
// list. The answer is the bodyguard's reaction, not what he sees at that moment.
bool Level_Security::timeHasElapsed() {
    const auto seenAlarming = [this](const std::shared_ptr<Human>& partner) {
        return security_->seesCharacter(partner) && (partner->didReact() || !partner->isAlive());
    };
    // One alarm: the mark and its sound start once, not again on every frame he goes on seeing it.
    if (seenAlarming(criminalA_) || seenAlarming(criminalB_)) StoryRules::reactOnce(security_);
    return security_->didReact();
}

bool Level_Security::enemyEscaped() {
    // There is no waiting time: one of the three being out of bounds is enough at any moment.
    return isOutOfBounds(criminalA_) || isOutOfBounds(criminalB_) || isOutOfBounds(security_);
}

void Level_Security::checkAchievement() {
    noteBodyGuardFirst();
    if (myResult == 1 && killedBodyGuardFirst_) provideAchievementReward();
    StoryMissionForm::dismissAchievementViewAfter(timeOfAchievement_);
}

}  // namespace qm
