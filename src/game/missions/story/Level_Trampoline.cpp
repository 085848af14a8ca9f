/*
 * Stages a jumper between two guards who hold still until a shot fails to kill him. willShootAt()
 * counts the shots, and logic() combines that count with the jumper's state: alive after a shot,
 * the guards are released; dead, the mission is won. checkAchievement() remembers from one call to
 * the next whether he was mid-flip, because his behavior at the moment of death can no longer be
 * read afterwards.
 */
#include "game/missions/story/Level_Trampoline.h"

#include <algorithm>

#include "game/behaviors/Behavior_Death.h"
#include "game/engine/GameLogic.h"
#include "game/engine/Human.h"
#include "game/engine/ImageManager.h"
#include "game/missions/story/StoryCast.h"
#include "game/records/RecordsManager.h"

namespace qm {
namespace {

StoryMissionInfo trampolineInfo() {
    return {QM_STORY_RECORD_KEY(trampoline),
            "Trampoline",
            {"The Trampoline ", "Edvard",
             "A terrorist group is planning to infiltrate one of its members in a sporting event. Needless to say, "
             "we can't let this happen!",
             "Kill the guy jumping on the trampoline!", "Neat!", "Aim for the head!",
             "Kill him while he's doing a flip"},
            750,
            1500};
}

StoryCastMember guard(float x, double standing) {
    // The null victim sets this guard apart from a sniper who aims at another character. With
    // standing times of 60 and 90, the first guard's wait ends 30 s before the second's.
    return {.make = [=](const auto&) {
                return Human::standingsniperShootingsniperReactShootDirStandingTimeVictimNShotsToKillSize(
                    {x, -0.95f}, Behavior::South, standing, nullptr, 1, 0.4f);
            },
            .style = Level_Trampoline::kGuardStyle,
            .blockReaction = true,
            .target = true};
}

// Must match the order of the cast array in the constructor, as the people are picked out by these
// indices.
enum Row : size_t { kJumper, kGuardA, kGuardB };

}  // namespace

Level_Trampoline::Level_Trampoline() : form_(trampolineInfo()) {
    setWind(0);
    setDistance(0);
    const StoryCastMember cast[] = {
        {.make = [](const auto&) {
             // Start and goal are the same point, so he jumps on the spot.
             return Human::trampolineAtToSpeedDirSize({0.3f, -0.95f}, {0.3f, -0.95f}, 1.5f, Behavior::South, 0.4f);
         },
         .deathMode = Behavior_Death::kModeKnees,
         .wallBlood = false,
         .growTarget = StoryMissionForm::easierLevels() ? 2.0f : 1.25f,
         .target = true},
        guard(-0.25f, 60),
        guard(0.75f, 90),
    };
    const auto people = StoryCast::build(*this, cast);
    humanA_ = people[kJumper];
    bodyGuardA_ = people[kGuardA];
    bodyGuardB_ = people[kGuardB];
}

std::vector<std::string> Level_Trampoline::texturesArray() const {
    using IM = ImageManager;
    return StoryMissionForm::textures(
        {&IM::park, &IM::park_layers, StoryMissionForm::kAimTexture, &IM::blood_ground, &IM::rocket_explosion,
         &IM::hurt, &IM::windowFrame, &IM::dying_fallback, &IM::dying_knees, &IM::trampulim_jump,
         &IM::trampulim_dying, &IM::trampulim_acrobacia_A, &IM::trampulim_acrobacia_B, &IM::trampulim,
         &IM::dying_fallback_sniper_beret, &IM::standing_sniper_beret, &IM::shooting_sniper_beret});
}

void Level_Trampoline::drawBackGround() {
    StoryMissionForm::drawSceneQuad(&ImageManager::bind_park, bg_origin(), bg_size());
}

void Level_Trampoline::drawMasks() {
    StoryMissionForm::drawSceneQuad(&ImageManager::bind_park_layers, bg_origin(), bg_size());
}

float Level_Trampoline::zoom0() { return GameLogic::getGameMode() == 1 ? 1.5f : 1.0f; }

void Level_Trampoline::willShootAt(Point p) {
    Level::willShootAt(p);
    ++shotsfired_;
}

void Level_Trampoline::logic(double) {
    // A first shot that kills skips this branch, so it does not release the guards; a miss, or a
    // hit he survives, does.
    if (shotsfired_ > 0 && humanA_->isAlive()) {
        // Alarmed: the guards turn on the player.
        for (const auto& guard : {bodyGuardA_, bodyGuardB_}) {
            // The guards were cast with blockReaction set, so the block has to go before react()
            // can take effect.
            guard->setBlockReaction(false);
            if (guard->isAlive()) guard->react();
        }
        return;
    }
    if (!humanA_->isAlive()) {
        // Must be a reference: the guards were cast as targets too, and erasing them from a copy
        // would leave them on the level's list. They stay in the scene, and later updates find
        // nothing more to erase.
        CharacterList& targets = killList();
        std::erase_if(targets, [this](const auto& t) { return t == bodyGuardA_ || t == bodyGuardB_; });
        setGameResult(1);
    }
}

void Level_Trampoline::checkAchievement() {
    // Tests the flag left by the previous call, before it is refreshed below. If one call sees him
    // facing North, the flag becomes 1; if the next finds him dead, the reward is given.
    if (!humanA_->isAlive() && flipFlag_ == 1) {
        provideAchievementReward();
        flipFlag_ = 0;
    }
    const auto& now = humanA_->curBehavior();
    flipFlag_ = now && now->dir() == Behavior::North ? 1 : 0;
    StoryMissionForm::dismissAchievementViewAfter(timeOfAchievement_);
}

}  // namespace qm
