/*
 * Builds the shower scene from a two-row cast, paints it in a hand-set order and decides its
 * special loss and its reward. The constructor keeps the girl and the killer in the order of their
 * cast rows. draw() relies on the killer being kept out of the draw list, because it paints him
 * itself at a chosen depth. logic() turns the girl's death into this mission's own result, whose
 * text stands in the table of psicoseInfo().
 */
#include "game/missions/story/Level_Psicose.h"

#include "game/behaviors/Behavior_Death.h"
#include "game/behaviors/Behavior_Shooting.h"
#include "game/engine/Aim.h"
#include "game/engine/GameLogic.h"
#include "game/engine/Human.h"
#include "game/engine/ImageManager.h"
#include "game/missions/story/StoryCast.h"
#include "game/missions/story/StoryRules.h"
#include "game/records/RecordsManager.h"
#include "game/support/SoundManager.h"
#include "platform/Graphics.h"

namespace qm {
namespace {

// Used both as the general win text and as the entry for result 1, so the two cannot drift apart.
constexpr const char* kWinComment = "You're a hero!";

// The film director the scene plays on goes by an epithet of our own.
StoryMissionInfo psicoseInfo() {
    return {QM_STORY_RECORD_KEY(psicose),
            "Psicose",
            {"The Maestro of Shivers", "The Psycho",
             "The Psycho is about to transform the shower scene in a worldwide hit. But we still have time to avoid "
             "it!",
             "Save the girl in the shower.", kWinComment, "Just shoot him!",
             "Kill him when he appears in the 1st window",
             {{1, kWinComment}, {8, "You killed the victim!"}, {Level_Psicose::kResultGirlKilled, "You let her die!"}}},
            130,
            260};
}

constexpr int32_t kKillerStyle = 16;
constexpr int32_t kGirlStyle = 17;
// Shared by the girl, the walking killer and his shooting pose, so he does not change size when he
// stops to fire.
constexpr float kSize = 0.4f;
// The frame's inner part takes the bathroom's dim light.
constexpr Color kFrameTint{0.53f, 0.5f, 0.5f, 1};

}  // namespace

Level_Psicose::Level_Psicose() : form_(psicoseInfo()) {
    setWind(0);
    setDistance(0);
    // The girl must stay in row 0: the killer's row looks her up as above.at(0), and the people
    // are taken by the same positions after build().
    const StoryCastMember cast[] = {
        {.make = [](const auto&) { return Human::standingAtDirSize({0.17f, -0.27f}, Behavior::East, kSize); },
         .style = kGirlStyle,
         .deathMode = Behavior_Death::kModeFallback,
         .wallBlood = true},
        // He walks to the curtain, then his first shot kills her.
        {.make = [](const auto&) {
             // He covers 1.01 in x at speed 0.2, so he reaches the curtain after roughly 5 s.
             return Human::walkingFromToSpeedDirSize({-0.9f, -0.35f}, {0.11f, -0.28f}, 0.2f, Behavior::East, kSize);
         },
         .style = kKillerStyle,
         .deathMode = Behavior_Death::kModeFallback,
         .wallBlood = true,
         .loopTail = [](const StoryCastMember::People& above) -> BehaviorList {
             return {Behavior_Shooting::atDirSizeVictimNShotsToKill(Behavior::East, kSize, above.at(0), 0)};
         },
         .target = true,
         .drawn = false},
    };
    const auto people = StoryCast::build(*this, cast);
    vitima_ = people[0];
    assassino_ = people[1];
}

std::vector<std::string> Level_Psicose::texturesArray() const {
    using IM = ImageManager;
    return StoryMissionForm::textures(
        {&IM::psicose, &IM::psicose_layers, &IM::psicose_cortina, StoryMissionForm::kAimTexture, &IM::blood_ground,
         &IM::rocket_explosion, &IM::hurt, &IM::windowFrame, &IM::standing_woman_psicose,
         &IM::dying_knees_woman_psicose, &IM::dying_fallback_woman_psicose, &IM::walking_psicose,
         &IM::shooting_psicose, &IM::dying_fallback_psicose});
}

// The order of calls is the depth of the scene. Left to the draw list, the killer would be painted
// before the curtain and vanish behind it; his row therefore has drawn set to false and he is
// painted here, after the curtain and before the window wall.
void Level_Psicose::draw() {
    drawBackGround();
    drawDrawList();
    drawCortina();
    assassino_->draw();
    drawMasks();
    drawWindowFrame();
    if (auto aim = GameLogic::getAim()) aim->drawAtLevel();
    drawPlayerDeath();
    drawWindDistanceHelper();
}

void Level_Psicose::drawBackGround() {
    StoryMissionForm::drawSceneQuad(&ImageManager::bind_psicose, bg_origin(), bg_size());
}

// Takes the same origin and size as the background and the window wall, so the three pictures line
// up.
void Level_Psicose::drawCortina() {
    StoryMissionForm::drawSceneQuad(&ImageManager::bind_psicose_cortina, bg_origin(), bg_size());
}

void Level_Psicose::drawMasks() {
    StoryMissionForm::drawSceneQuad(&ImageManager::bind_psicose_layers, bg_origin(), bg_size());
}

void Level_Psicose::drawWindowFrame() { drawWindowFrameTinted(kFrameTint); }

float Level_Psicose::zoom0() { return GameLogic::getGameMode() == 1 ? 1.5f : 1.0f; }

void Level_Psicose::startSound() { SoundManager::playMusic_Psicose(); }
void Level_Psicose::stopSound() { SoundManager::stopMusic_Psicose(); }

// Before the engine's own tests: his kill is this mission's loss, not an innocent's death.
void Level_Psicose::logic(double) {
    if (!vitima_->isAlive()) setGameResult(kResultGirlKilled);
}

void Level_Psicose::checkAchievement() {
    // He starts at x -0.9 and the limit is -0.5, so at speed 0.2 he has about 2 s before he passes
    // it. Dead at -0.6 he earns the reward, at -0.4 he does not.
    if (!assassino_->isAlive() && assassino_->pos().x < kFirstWindowX) provideAchievementReward();
    StoryMissionForm::dismissAchievementViewAfter(timeOfAchievement_);
}

}  // namespace qm
