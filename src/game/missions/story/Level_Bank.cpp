/*
 * Plays a hostage scene that is settled by a single shot or by waiting too long. Two placeholder
 * people carry the hit areas and the living state, while one drawer shows the pair according to
 * the game result. Results therefore go through setResultAndTellTheDrawer, so that the picture
 * follows the outcome. When time runs out, a delayed call plays the revolver sound, and the
 * destructor cancels that call if it is still waiting.
 */
#include "game/missions/story/Level_Bank.h"

#include "game/engine/Aim.h"
#include "game/engine/CriminalAndHostageDrawer.h"
#include "game/engine/GameLogic.h"
#include "game/engine/Human.h"
#include "game/engine/ImageManager.h"
#include "game/records/RecordsManager.h"
#include "game/support/SoundManager.h"

namespace qm {
namespace {

StoryMissionInfo bankInfo() {
    return {QM_STORY_RECORD_KEY(bank),
            "Bank",
            {"Bank",
             "Jimmy Show",
             "A bank robber is holding a hostage. Cops are too scared to take the shot.",
             "Take the shot.",
             std::nullopt,
             std::nullopt,
             "Fail mission killing both of them!",
             {{1, "You're a hero!"},
              {8, "You killed the hostage!"},
              {11, "You let the hostage die!"},
              {Level_Bank::kResultBoth, "Don't shoot the hostage too!"},
              {13, "He seems very nervous!"},
              {Level_Bank::kResultScared, "You scared the criminal!"}}},
            400,
            800};
}

}  // namespace

Level_Bank::Level_Bank() : form_(bankInfo()) {
    setWind(0);
    setDistance(0);
    // Two hit areas and nothing else: the pair sprite draws them both.
    victim_ = Human::placeHolder();
    criminal_ = Human::placeHolder();
    addCharacter(victim_);
    addCriminal(criminal_);
    // The drawer takes the robber first and the hostage second; swapping them would exchange their
    // roles in the picture.
    drawer_ = CriminalAndHostageDrawer::initWithPosSizeHumanAHumanB<CriminalAndHostageDrawer>({0, -0.45f}, 0.405f,
                                                                                            criminal_, victim_);
}

// A mission released before the revolver fires takes its call with it.
Level_Bank::~Level_Bank() {
    // The waiting call holds a plain pointer to this mission and would otherwise run on a
    // destroyed object. An empty revolverCall_ means that nothing is waiting.
    if (revolverCall_) RunLoop::main().cancel(*revolverCall_);
}

std::vector<std::string> Level_Bank::texturesArray() const {
    using IM = ImageManager;
    return StoryMissionForm::textures({&IM::bank, StoryMissionForm::kAimTexture, &IM::blood_ground,
                                       &IM::rocket_explosion, &IM::hurt, &IM::windowFrame, &IM::menacing_hostage,
                                       &IM::dying_hostage_by_player, &IM::dying_hostage_by_menacer,
                                       &IM::dying_hostage_and_menacer, &IM::dying_menacer});
}

void Level_Bank::drawBackGround() {
    StoryMissionForm::drawSceneQuad(&ImageManager::bind_bank, bg_origin(), bg_size());
}

// The order is back to front: the pair covers the bank, the aim lies over the pair, and the window
// frame covers the aim. There may be no aim, in which case it is skipped.
void Level_Bank::draw() {
    drawBackGround();
    victim_->draw();
    criminal_->draw();
    drawer_->drawForGameResult(myResult);
    if (auto aim = GameLogic::getAim()) aim->drawAtLevel();
    drawWindowFrame();
    drawWindDistanceHelper();
}

// The result is stored before the drawer is told, so the drawer can already find the new one when
// it reacts.
void Level_Bank::setResultAndTellTheDrawer(int32_t code) {
    setGameResult(code);
    drawer_->resultDidChange();
}

// One shot decides: nobody hit scares him into shooting her; otherwise who lies dead.
void Level_Bank::checkForLossAfterShooting() {
    // The first result stands: a shot after the mission is decided changes nothing here.
    if (myResult != 0) return;
    const bool robber = criminal_->isAlive(), hostage = victim_->isAlive();
    if (robber && hostage) {
        // The start time is handed over before the result changes, so the drawer has it when it is
        // told. The robber is made invulnerable because the outcome is already fixed.
        drawer_->setTimeShootingHostageStarted(GameLogic::getGameTime());
        criminal_->setInvunerable(true);
        setResultAndTellTheDrawer(kResultScared);
    } else if (robber) {
        setResultAndTellTheDrawer(8);
    } else if (hostage) {
        setResultAndTellTheDrawer(1);
    } else {
        setResultAndTellTheDrawer(kResultBoth);
    }
}

void Level_Bank::checkForLossInLogic() {
    // Setting result 13 below makes this condition false on the next pass, so the sound is
    // scheduled only once.
    if (myResult == 0 && GameLogic::getGameTime() > kNervousAfter) {
        // Heard only while this mission is still the one played: not after it was left or retried.
        revolverCall_ = RunLoop::main().after(kRevolverDelay, [this] {
            // The handle is cleared first, so the destructor does not try to cancel a call that
            // has already run.
            revolverCall_.reset();
            if (GameLogic::getLevel().get() == this) playRevolverSound();
        });
        setResultAndTellTheDrawer(13);
        criminal_->setInvunerable(true);
    }
    // This is checked whatever the result is: once the hostage is dead, a later shot can no longer
    // add the robber.
    if (!victim_->isAlive()) criminal_->setInvunerable(true);
}

void Level_Bank::playRevolverSound() { SoundManager::playSoundFileFormatInLoop("revolver", "wav", false); }

// Running out of time has its own tip; the other results, including kResultScared, share the one
// about precision.
Text Level_Bank::tipForGameResult(int32_t code) {
    return code == 13 ? "Solve it as soon as possible!" : "Be precise!";
}

void Level_Bank::checkAchievement() {
    // The reward depends on both being dead and not on the result code, so it is given although
    // the mission counts as failed.
    if (!criminal_->isAlive() && !victim_->isAlive()) provideAchievementReward();
    StoryMissionForm::dismissAchievementViewAfter(timeOfAchievement_);
}

}  // namespace qm
