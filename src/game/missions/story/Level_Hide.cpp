/*
 * Hides one target among passers-by and lets the crowd break into a run when alarmed. Small
 * helpers turn a path or a spot into a cast row whose escape route continues the way the person is
 * facing. The constructor combines these rows with a drawing order that puts the target behind a
 * booth. Only the target's escape matters to the mission, whereas the achievement counts the dead
 * whoever they are.
 */
#include "game/missions/story/Level_Hide.h"

#include "game/behaviors/Behavior_Death.h"
#include "game/engine/GameLogic.h"
#include "game/engine/Human.h"
#include "game/engine/ImageManager.h"
#include "game/engine/Obstacle.h"
#include "game/engine/props/PhoneBooth.h"
#include "game/engine/props/Post.h"
#include "game/missions/story/StoryCast.h"
#include "game/missions/story/StoryRules.h"
#include "game/records/RecordsManager.h"

namespace qm {
namespace {

// Shared by the mission texts and the comment for result 1, so the two stay the same.
constexpr const char* kWinComment = "So we have an international shipment.";

StoryMissionInfo hideInfo() {
    return {QM_STORY_RECORD_KEY(hide),
            "Hide",
            {"Hide and seek", "Jason Hide",
             "A foreign money laundering king is believed to be visiting our city. He has enough influential friends "
             "to keep him safe in his home country, but here, he is just flesh.",
             "Show you can handle an international errand. I'll lend you my silenced sniper.", kWinComment,
             std::nullopt, "Fail mission killing 3 people",
             {{1, kWinComment}, {8, "Ya killed the wrong guy!"}}},
            80,
            160};
}

constexpr float kSize = 0.4f;
constexpr float kRunSpeed = 1.25f;

// Everybody runs off along his own line, to the side he runs to.
StoryCastMember::Run runOff(float y, int32_t dir) {
    // The run keeps the person's own y: somebody at y -0.95 facing east heads for x 10, y -0.95.
    // That is far past the walkers' paths, which end at x 1.95 or -1.95.
    return {{dir == Behavior::East ? 10.0f : -10.0f, y}, kRunSpeed, dir};
}

struct Walk {
    Point from, to;
    float speed;
    int32_t dir;
};
// The Walk is captured by copy, since the caller passes a temporary that is gone before the lambda
// is called. Its speed applies to the stroll only; an alarmed walker changes to kRunSpeed and
// keeps his direction.
StoryCastMember walkerRow(const Walk& w) {
    return {.make = [w](const auto&) { return Human::walkingFromToSpeedDirSize(w.from, w.to, w.speed, w.dir, kSize); },
            .deathMode = Behavior_Death::kModeFallback,
            .reactionRun = runOff(w.from.y, w.dir)};
}

// The two talkers face each other, at x -0.6 and -0.4. As each one runs the way he faces, they
// cross when they flee.
StoryCastMember talkerRow(Point at, int32_t dir) {
    return {.make = [at, dir](const auto&) { return Human::talkingAtPosDirSize(at, dir, kSize); },
            .deathMode = Behavior_Death::kModeFallback,
            .reactionRun = runOff(at.y, dir)};
}

}  // namespace

Level_Hide::Level_Hide() : form_(hideInfo()) {
    setWind(0);
    setDistance(0);
    constexpr Point kPhone{0.86f, -0.9f};
    // Row 0 alone is marked as a target; the other six are bystanders. The first two walkers share
    // a path and differ only in speed, 0.3 against 0.25, which draws them apart as they go.
    const StoryCastMember cast[] = {
        // The man on the phone keeps the phone's own fall.
        {.make = [kPhone](const auto&) { return Human::standing_CellPhoneDirSize(kPhone, Behavior::West, kSize); },
         .reactionRun = runOff(kPhone.y, Behavior::West),
         .target = true},
        walkerRow({{-1.95f, -0.9f}, {1.95f, -0.9f}, 0.3f, Behavior::East}),
        walkerRow({{-1.95f, -0.9f}, {1.95f, -0.9f}, 0.25f, Behavior::East}),
        walkerRow({{1.95f, -0.9f}, {-1.95f, -0.9f}, 0.25f, Behavior::West}),
        walkerRow({{2.1f, -1.02f}, {-1.95f, -1.02f}, 0.2f, Behavior::West}),
        talkerRow({-0.6f, -0.95f}, Behavior::East),
        talkerRow({-0.4f, -0.95f}, Behavior::West),
    };
    // The booth hides the man on the phone and the walker passing behind it;
    // the walker on the front line passes before booth and post.
    using P = StoryDrawPlace;
    // The numbers are cast rows, and all seven appear once. Rows 0 and 3 come before the booth so
    // that it covers them, while row 4, on the lower line at y -1.02, comes last. A person added
    // to the cast needs a place here too.
    const StoryDrawPlace drawOrder[] = {
        P::person(1), P::person(2), P::person(5), P::person(6), P::person(0), P::person(3),
        P::prop(Obstacle::initWithPosSize<props::PhoneBooth>({0.79f, -0.872f}, 0.3f)),
        P::prop(Obstacle::initWithPosSize<props::Post>({-1.27f, -0.49f}, 0.29f)),
        P::person(4),
    };
    // Index 0 is the cast row of the man on the phone, not the first person drawn, who is row 1.
    target_ = StoryCast::build(*this, cast, drawOrder)[0];
}

std::vector<std::string> Level_Hide::texturesArray() const {
    using IM = ImageManager;
    return StoryMissionForm::textures(
        {&IM::phonebooth, &IM::phonebooth_layers, StoryMissionForm::kAimTexture, &IM::blood_ground,
         &IM::rocket_explosion, &IM::hurt, &IM::windowFrame, &IM::dying_fallback, &IM::talking, &IM::walking,
         &IM::standing, &IM::standing_cellphone, &IM::dying_fallback_cellphone, &IM::running_desperate});
}

void Level_Hide::drawBackGround() {
    StoryMissionForm::drawSceneQuad(&ImageManager::bind_phonebooth, bg_origin(), bg_size());
}

float Level_Hide::zoom0() { return GameLogic::getGameMode() == 1 ? 1.5f : 1.0f; }

// The easier levels start next to the booth.
Point Level_Hide::posicaoCamera0() {
    return StoryMissionForm::easierLevels() ? Point{0.7f, -0.8f} : Point{0, -0.5f};
}

// Bystanders may leave the scene without any effect on the mission; only the target is tested.
bool Level_Hide::enemyEscaped() { return isOutOfBounds(target_); }

Text Level_Hide::tipForGameResult(int32_t) {
    return StoryMissionForm::easierLevels() ? "Take a look at the telephone booth." : "This guy is an expert in hiding.";
}

// A stunt after the loss: the wrong kill ends the mission, two more must fall before the result screen.
void Level_Hide::checkAchievement() {
    // Counts the dead over the whole draw list, bystanders included, and a fourth body does no
    // harm since the test is for three or more.
    if (StoryRules::deadInDrawList(*this) >= kAchievementDead) provideAchievementReward();
    StoryMissionForm::dismissAchievementViewAfter(timeOfAchievement_);
}

}  // namespace qm
