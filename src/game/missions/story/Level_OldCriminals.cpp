/*
 * Stages three slow targets and two innocents around a phone booth in the wind. The constructor
 * describes people and props separately: the cast table fixes who is who, and a second table fixes
 * what is drawn over what. The marker and the escape check then go through the three old men in
 * the same order, the first stopping at a living man and the second at one who got away. nShots_
 * grows with each shot and is compared once the mission is won.
 */
#include "game/missions/story/Level_OldCriminals.h"

#include "game/behaviors/Behavior_Death.h"
#include "game/engine/GameLogic.h"
#include "game/engine/Human.h"
#include "game/engine/ImageManager.h"
#include "game/engine/Obstacle.h"
#include "game/engine/props/PhoneBooth.h"
#include "game/engine/props/Post.h"
#include "game/missions/story/StoryAids.h"
#include "game/missions/story/StoryCast.h"
#include "game/missions/story/StoryRules.h"
#include "game/records/RecordsManager.h"

namespace qm {
namespace {

constexpr const char* kWinComment = "Now we're done!";

StoryMissionInfo oldCriminalsInfo() {
    // kWinComment is used twice so that the general win text and the one found under result 1 stay
    // the same. Result 8 is an innocent killed.
    return {QM_STORY_RECORD_KEY(oldCriminals),
            "OldCriminals",
            {"Better late than never",
             "3 Grandpas",
             "These 3 old friends laugh about running from justice for so many years but age has made them slower.",
             "Show them that if they can't run they also can't hide.",
             kWinComment,
             "Take the wind into consideration.",
             "Kill them with exactly 2 shots",
             {{8, "Ya killed the wrong guy!"}, {1, kWinComment}}},
            1870,
            1870};
}

// Adapts a maker without parameters to the cast's signature, which passes an argument that nobody
// here needs. The makers used below take no run target, so the run on alarm is handed over
// separately as reactionRun: where to, how fast, facing which way.
StoryCastMember person(std::function<std::shared_ptr<Human>()> make, StoryCastMember::Run run, bool target) {
    return {.make = [make = std::move(make)](const auto&) { return make(); },
            .deathMode = Behavior_Death::kModeFallback,
            .growTarget = target ? 1.15f : 1.0f,
            .reactionRun = run,
            .target = target};
}

}  // namespace

Level_OldCriminals::Level_OldCriminals() : form_(oldCriminalsInfo()) {
    setWind(10);
    setDistance(0);
    // constexpr lets the lambdas below read kSize without capturing it.
    constexpr float kSize = 0.4f;
    // Old man A and the innocent talker face each other just 0.2 apart, at x = -0.5 and -0.7, so a
    // shot at one is close to the other. When alarmed the old men run at 0.4 or 0.5, the innocents
    // at 1.25 and 1.35.
    const StoryCastMember cast[] = {
        person([] { return Human::talkingAtPosDirSize({-0.5f, -1.02f}, Behavior::West, kSize); },
               {{-10, -1.02f}, 0.4f, Behavior::West}, true),
        person([] { return Human::walkingFromToSpeedDirSize({-1.95f, -1.02f}, {1.95f, -1.02f}, 0.3f, Behavior::East, kSize); },
               {{10, -1.02f}, 0.4f, Behavior::East}, true),
        person([] { return Human::walkingFromToSpeedDirSize({1.95f, -0.92f}, {-1.95f, -0.92f}, 0.25f, Behavior::West, kSize); },
               {{-10, -0.92f}, 0.5f, Behavior::West}, true),
        person([] { return Human::talkingAtPosDirSize({-0.7f, -1.02f}, Behavior::East, kSize); },
               {{10, -1.02f}, 1.25f, Behavior::East}, false),
        person([] { return Human::walkingFromToSpeedDirSize({-2.15f, -0.96f}, {2.15f, -0.96f}, 0.4f, Behavior::East, kSize); },
               {{10, -0.96f}, 1.35f, Behavior::East}, false),
    };
    // The numbers are indexes into cast, and what comes later covers what came before. Old man C
    // and the passer-by therefore pass behind the booth and the post, while A, the talker and B
    // are in front. A new person needs a row in cast and a place here.
    const StoryDrawPlace drawOrder[] = {
        StoryDrawPlace::person(2),
        StoryDrawPlace::person(4),
        StoryDrawPlace::prop(Obstacle::initWithPosSize<props::PhoneBooth>({0.79f, -0.872f}, 0.3f)),
        StoryDrawPlace::prop(Obstacle::initWithPosSize<props::Post>({-1.27f, -0.49f}, 0.29f)),
        StoryDrawPlace::person(0),
        StoryDrawPlace::person(3),
        StoryDrawPlace::person(1),
    };
    // The result follows cast, not drawOrder: people[0] is old man A although he is drawn fifth.
    const auto people = StoryCast::build(*this, cast, drawOrder);
    oldManA_ = people[0];
    oldManB_ = people[1];
    oldManC_ = people[2];
    tHumanA_ = people[3];
    humanA_ = people[4];
}

std::vector<std::string> Level_OldCriminals::texturesArray() const {
    using IM = ImageManager;
    return StoryMissionForm::textures(
        {&IM::phonebooth, &IM::phonebooth_layers, StoryMissionForm::kAimTexture, &IM::blood_ground,
         &IM::rocket_explosion, &IM::hurt, &IM::windowFrame, &IM::dying_fallback, &IM::talking, &IM::walking,
         &IM::standing, &IM::standing_cellphone, &IM::dying_fallback_cellphone, &IM::running_desperate});
}

void Level_OldCriminals::drawBackGround() {
    StoryMissionForm::drawSceneQuad(&ImageManager::bind_phonebooth, bg_origin(), bg_size());
}

// The marker follows the first old man still alive.
void Level_OldCriminals::drawWindDistanceHelper() {
    for (const auto& man : {oldManA_, oldManB_, oldManC_}) {
        // With A dead and B alive the marker goes to B, and the return keeps C from getting a
        // second one. With all three dead nothing is drawn.
        if (!man->isAlive()) continue;
        StoryAids::drawAimingMarker(*this, kMarkerDelay, man);
        return;
    }
}

float Level_OldCriminals::zoom0() { return GameLogic::getGameMode() == 1 ? 1.5f : 1.0f; }

bool Level_OldCriminals::enemyEscaped() {
    // One escaped man is enough to lose. Positions do not count before kEscapeAfter, and B and C
    // begin at the very ends of their walks, x = -1.95 and 1.95.
    for (const auto& man : {oldManA_, oldManB_, oldManC_})
        if (StoryRules::outOfBoundsAfter(*this, man, kEscapeAfter)) return true;
    return false;
}

void Level_OldCriminals::checkAchievement() {
    // Three targets and two shots mean that a shot has to fell at least two men. A miss uses up
    // one of the two.
    if (myResult == 1 && nShots_ == kAchievementShots) provideAchievementReward();
    StoryMissionForm::dismissAchievementViewAfter(timeOfAchievement_);
}

}  // namespace qm
