/*
 * Sends a single target from left to right and reports time elapsed once he is out of bounds. The
 * constructor builds a one-row cast and keeps that person in humanA_, whose position the time and
 * achievement checks then read. Scenery is split by depth: drawBackGround paints what he passes in
 * front of, drawMasks the walls and blocks that hide him.
 */
#include "game/missions/events/Level_EasterFake.h"

#include "game/behaviors/Behavior_Death.h"
#include "game/engine/GameLogic.h"
#include "game/engine/Human.h"
#include "game/engine/ImageManager.h"
#include "game/missions/story/StoryCast.h"
#include "game/records/RecordsManager.h"

namespace qm {
namespace {

using IM = ImageManager;
constexpr int32_t kStyleFakeBunny = 43;
constexpr float kWallY = -0.64f, kBlockY = -0.5f;

StoryMissionInfo fakeInfo() {
    return {QM_STORY_RECORD_KEY(easterFake),
            "EasterFake",
            {"Easter Poser", "Fake Bunny",
             "Year after year, there's always someone pretending to be Easter Bunny to be treated like a star. Ok, "
             "let's give him a special treatment...",
             "Eliminate the poser.", "Good job!", "Check out this guy coming from the left",
             "Kill him before he gets hidden"},
            150,
            300};
}

}  // namespace

Level_EasterFake::Level_EasterFake() : form_(fakeInfo()) {
    setWind(0);
    setDistance(0);
    const StoryCastMember cast[] = {
        {.make = [](const auto&) {
             // He walks from x = -1.8 through -1.1 and -0.9 towards 3.0. The second waypoint has
             // the same x as kAchievementX, so the achievement covers the first two legs; move one
             // and the other has to follow.
             return Human::walkingWalkingWalking_RunningDesperateFromToTo2To3RunToDirSpeedRunSpeedRunDirSize(
                 {-1.8f, -0.335f}, {-1.1f, -0.31f}, {-0.9f, -0.285f}, {3.0f, -0.285f}, {3.0f, -0.19f}, Behavior::East,
                 0.33f, 1.0f, Behavior::East, 0.4f);
         },
         .style = kStyleFakeBunny,
         .deathMode = Behavior_Death::kModeFallback,
         .wallBlood = false,
         .groundBlood = true,
         .growTarget = 1.09f,
         .target = true},
    };
    humanA_ = StoryCast::build(*this, cast)[0];
}

std::vector<std::string> Level_EasterFake::texturesArray() const {
    return StoryMissionForm::textures({&IM::coelhoFake_bg, &IM::coelhoFake_block, &IM::coelhoFake_block2,
                                       &IM::coelhoFake_wall, StoryMissionForm::kAimTexture, &IM::blood_ground,
                                       &IM::rocket_explosion, &IM::hurt, &IM::windowFrame, &IM::walking_coelhoFake,
                                       &IM::running_coelhoFake, &IM::dying_coelhoFake});
}

float Level_EasterFake::zoom0() { return GameLogic::getGameMode() == 1 ? 1.2f : 1.0f; }

void Level_EasterFake::drawBackGround() {
    // The backdrop is drawn 2% larger than bg_size, while the walls and blocks keep fixed sizes in
    // scene units.
    StoryMissionForm::drawSceneQuad(&IM::bind_coelhoFake_bg, bg_origin(), 1.02f * bg_size());
    // The first piece of wall stands behind him.
    StoryMissionForm::drawSceneQuad(&IM::bind_coelhoFake_wall, {-1.35f, kWallY}, 1.0f);
}

void Level_EasterFake::drawMasks() {
    // Five pieces stand 0.6 apart from -0.5 to 1.9. The blocks come after them and so overlap the
    // walls.
    for (float x : {-0.5f, 0.1f, 0.7f, 1.3f, 1.9f}) StoryMissionForm::drawSceneQuad(&IM::bind_coelhoFake_wall, {x, kWallY}, 1.0f);
    StoryMissionForm::drawSceneQuad(&IM::bind_coelhoFake_block, {0.2f, kBlockY}, 1.5f);
    StoryMissionForm::drawSceneQuad(&IM::bind_coelhoFake_block2, {0.7f, kBlockY}, 1.5f);
    StoryMissionForm::drawSceneQuad(&IM::bind_coelhoFake_block, {1.5f, kBlockY}, 1.5f);
    StoryMissionForm::drawSceneQuad(&IM::bind_coelhoFake_block2, {2.0f, kBlockY}, 1.5f);
}

bool Level_EasterFake::timeHasElapsed() {
    // The delay keeps a position outside the bounds during the opening seconds from counting as an
    // escape.
    return GameLogic::getGameTime() > kGraceSeconds && isOutOfBounds(humanA_);
}

void Level_EasterFake::checkAchievement() {
    // The comparison is strict: a float -0.9 widens to about -0.89999998, so a target standing
    // exactly on the waypoint is already too far east.
    if (myResult == 1 && double(humanA_->pos().x) < kAchievementX) provideAchievementReward();
    StoryMissionForm::dismissAchievementViewAfter(timeOfAchievement_);
}

}  // namespace qm
