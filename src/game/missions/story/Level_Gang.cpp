/*
 * Puts two targets at different depths of one alley and places the props between them. The
 * constructor describes both through one helper, gives a separate drawing order, and keeps the two
 * built people for the tutorial text. That text follows the clock until both are dead. The
 * achievement depends on the mission as a whole being won in time.
 */
#include "game/missions/story/Level_Gang.h"

#include "game/behaviors/Behavior_Death.h"
#include "game/engine/GameLogic.h"
#include "game/engine/Human.h"
#include "game/engine/ImageManager.h"
#include "game/engine/Obstacle.h"
#include "game/engine/props/Car_Alley.h"
#include "game/engine/props/Garbage.h"
#include "game/engine/props/Post_Alley.h"
#include "game/missions/story/StoryAids.h"
#include "game/missions/story/StoryCast.h"
#include "game/missions/story/StoryRules.h"
#include "game/records/RecordsManager.h"

namespace qm {
namespace {

// The pair at the end ties result code 1 to its own comment, which commentForGameResult() looks up
// through the form.
StoryMissionInfo gangInfo() {
    return {QM_STORY_RECORD_KEY(gang),
            "Gang",
            {"Wrong business",
             "Wrong people",
             "They've taken the alley and flooded it with illicit plants.",
             "Kill the 2 criminals involved. You'll use a silenced sniper.",
             std::nullopt,
             std::nullopt,
             "Kill both in less than 4 seconds",
             {{1, "Brilliant!"}}},
            700,
            1410};
}

// The three windows join at 6.5 and 12.5, so the hints read as one running explanation from second
// 1 to 20.5. When moving one edge, move its neighbour as well.
constexpr StoryHint kHints[] = {
    {1, 6.5, "Good, your sniper is silenced!"},
    {6.5, 12.5, "You won't scare targets away with shot noise!", true},
    {12.5, 20.5, "Unless they see something suspicious...", true},
};

// Builds the cast row that both men share; they differ only in place, facing and size. The lambda
// captures its values by copy because it is called after this function has returned, when
// references to the parameters would dangle.
StoryCastMember criminal(Point at, int32_t dir, float size) {
    return {.make = [at, dir, size](const auto&) { return Human::standingAtDirSize(at, dir, size); },
            .deathMode = Behavior_Death::kModeFallback,
            .groundBlood = true,
            .target = true};
}

}  // namespace

Level_Gang::Level_Gang() : form_(gangInfo()) {
    setWind(0);
    setDistance(0);
    const StoryCastMember cast[] = {criminal({-0.5f, -0.2f}, Behavior::East, 0.28f),
                                    criminal({-0.6f, -0.8f}, Behavior::West, 0.4f)};
    // Later entries cover earlier ones. The man at y -0.2 is smaller and farther off, so garbage
    // and car come after him. The larger one at y -0.8 stands in front of those two, but behind
    // the post. The numbers given to person() are rows of the cast.
    const StoryDrawPlace drawOrder[] = {
        StoryDrawPlace::person(0),
        StoryDrawPlace::prop(Obstacle::initWithPosSize<props::Garbage>({-0.55f, -0.55f}, 0.55f)),
        StoryDrawPlace::prop(Obstacle::initWithPosSize<props::Car_Alley>({0.25f, -0.3f}, 0.3f)),
        StoryDrawPlace::person(1),
        StoryDrawPlace::prop(Obstacle::initWithPosSize<props::Post_Alley>({0.25f, -0.34f}, 0.7f)),
    };
    // The result follows the rows of the cast, not the drawing order, so reordering the props
    // leaves these two indices valid.
    const auto people = StoryCast::build(*this, cast, drawOrder);
    criminalB_ = people[0];
    criminalC_ = people[1];
}

std::vector<std::string> Level_Gang::texturesArray() const {
    using IM = ImageManager;
    return StoryMissionForm::textures({&IM::alley, &IM::alley_layers, StoryMissionForm::kAimTexture,
                                       &IM::blood_ground, &IM::rocket_explosion, &IM::hurt, &IM::windowFrame,
                                       &IM::dying_fallback, &IM::standing});
}

void Level_Gang::drawBackGround() {
    StoryMissionForm::drawSceneQuad(&ImageManager::bind_alley, bg_origin(), bg_size());
}

float Level_Gang::zoom0() { return GameLogic::getGameMode() == 1 ? 1.4f : 1.3f; }

Text Level_Gang::tutorComment() {
    // Tested before the hints so that it wins over them: with both dead at second 8 the player
    // reads this line, not the hint for 6.5 to 12.5. With one man left, the hints go on.
    if (StoryRules::allDead({criminalB_, criminalC_})) return "Impressive.";
    return StoryAids::timedHint(kHints);
}

void Level_Gang::checkAchievement() {
    if (StoryRules::wonWithin(*this, kAchievementSeconds)) provideAchievementReward();
    StoryMissionForm::dismissAchievementViewAfter(timeOfAchievement_);
}

}  // namespace qm
