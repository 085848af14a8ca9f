/*
 * Runs a caller in and out of a phone booth among nine passers-by, with the booth door driven by
 * how long he has been inside. Each logic call measures that time from referencia_, sets the door
 * and the half-open booth from it, and handles his body once he is dead. The state of the door is
 * shared: the slow motion, the hiding of the body and the achievement all read it. The constructor
 * must therefore create the booth props before any of those methods run.
 */
#include "game/missions/story/Level_Superman.h"

#include "game/behaviors/Behavior_Death.h"
#include "game/behaviors/Behavior_Running_Desperate.h"
#include "game/behaviors/Behavior_Running_Desperate_Back.h"
#include "game/engine/GameLogic.h"
#include "game/engine/Human.h"
#include "game/engine/ImageManager.h"
#include "game/engine/props/PhoneBooth.h"
#include "game/engine/props/PhoneDoor_Superman.h"
#include "game/engine/props/Phone_Superman.h"
#include "game/engine/props/Post.h"
#include "game/missions/story/StoryCast.h"
#include "game/missions/story/StoryRules.h"
#include "game/records/RecordsManager.h"

namespace qm {
namespace {

// "The Ring" is a film's title: the mission has a name of its own.
StoryMissionInfo supermanInfo() {
    return {QM_STORY_RECORD_KEY(superman),
            "Superman",
            {"The Dial", "Frank Nuts",
             "This guy thinks it is fun to call random people and kill them after 7 days.", "Kill the prankster.",
             "He will be better understood now.", "He is getting in and out.", "Kill him during a call"},
            400,
            800};
}

// Going East also means fleeing East: dir serves both the walk and the panic run, so it has to
// agree with from and to.
struct Walker {
    Point from, to;
    float speed;
    int32_t dir;
    float runSpeed;
};
StoryCastMember walkerRow(const Walker& w) {
    // w is captured by value because the lambda is called after this function has returned, when a
    // reference to the parameter could dangle. The flight keeps his own line: the walker starting
    // at {2.1, -1.02} and heading West flees to {-10, -1.02}.
    return {.make = [w](const auto&) { return Human::walkingFromToSpeedDirSize(w.from, w.to, w.speed, w.dir, 0.4f); },
            .deathMode = Behavior_Death::kModeFallback,
            .reactionRun = StoryCastMember::Run{{w.dir == Behavior::East ? 10.0f : -10.0f, w.from.y}, w.runSpeed, w.dir}};
}

// Talkers come in pairs facing each other, such as x = -0.5 looking East and x = -0.3 looking
// West. Each flees the way he faces, so the two run past one another.
StoryCastMember talkerRow(float x, int32_t dir) {
    return {.make = [x, dir](const auto&) { return Human::talkingAtPosDirSize({x, -0.95f}, dir, 0.4f); },
            .deathMode = Behavior_Death::kModeFallback,
            .reactionRun = StoryCastMember::Run{{dir == Behavior::East ? 10.0f : -10.0f, -0.95f}, 1.25f, dir}};
}

// Names the rows of cast by position, so both lists must stay in the same order; a row inserted in
// only one of them would shift every later name.
enum Row : size_t { kCriminal, kWalker1, kWalker2, kWalker3, kWalker4, kWalker5, kTalker1, kTalker2, kTalker3, kTalker4 };

}  // namespace

Level_Superman::Level_Superman() : form_(supermanInfo()) {
    setWind(0);
    setDistance(0);
    const StoryCastMember cast[] = {
        {.make = [](const auto&) {
             // His beat runs from x = -0.83, which is inside the booth by kBoothX, to x = -0.4
             // outside. Ground blood starts switched off, and logic turns it on if he dies far
             // enough out.
             return Human::standingWalkingStandingWalkingFast_RunningDesperateFromToTo2DirSpeedRunSpeedRunDirSize(
                 {-0.83f, -1.0f}, {-0.4f, -1.02f}, {10, -1.02f}, Behavior::West, 0.3f, 1.2f, Behavior::East, 0.4f);
         },
         .deathMode = Behavior_Death::kModeKnees,
         .groundBlood = false,
         .target = true},
        walkerRow({{-1.95f, -0.9f}, {1.95f, -0.9f}, 0.3f, Behavior::East, 1.25f}),
        walkerRow({{-1.95f, -0.9f}, {1.95f, -0.9f}, 0.25f, Behavior::East, 1.25f}),
        walkerRow({{1.95f, -0.9f}, {-1.95f, -0.9f}, 0.25f, Behavior::West, 1.25f}),
        walkerRow({{2.1f, -1.02f}, {-1.95f, -1.02f}, 0.2f, Behavior::West, 1.25f}),
        walkerRow({{-1.85f, -1.02f}, {1.95f, -1.02f}, 0.28f, Behavior::East, 1.0f}),
        talkerRow(-0.5f, Behavior::East),
        talkerRow(-0.3f, Behavior::West),
        talkerRow(0.35f, Behavior::East),
        talkerRow(0.55f, Behavior::West),
    };
    // The booths and the post have no hit area: none of them stops a shot.
    const Point left{-0.79f, -0.872f};
    // These three props stand on the same spot and are kept as members because logic changes them;
    // the right-hand booth and the post never change and go straight into the list.
    phoneLeft_ = Obstacle::initWithPosSize<props::Phone_Superman>(left, 0.3f);
    phoneDoor_ = Obstacle::initWithPosSize<props::PhoneDoor_Superman>(left, 0.3f);
    phoneDoor_->setAberta(true);
    // A second copy of the booth, used as a cover over him and shown only while he is running.
    phoneCobrirReacao_ = Obstacle::initWithPosSize<props::Phone_Superman>(left, 0.3f);
    phoneCobrirReacao_->setCobrirReacao(true);
    phoneCobrirReacao_->setInvisivel(true);
    using P = StoryDrawPlace;
    // He comes after the booth and before its door and cover, which is what lets a shut door hide
    // him.
    const StoryDrawPlace order[] = {
        P::person(kWalker1),
        P::person(kWalker2),
        P::person(kTalker1),
        P::person(kTalker2),
        P::person(kTalker3),
        P::person(kTalker4),
        P::person(kWalker3),
        P::prop(Obstacle::initWithPosSize<props::PhoneBooth>({0.79f, -0.872f}, 0.3f)),
        P::prop(phoneLeft_),
        P::person(kCriminal),
        P::prop(phoneDoor_),
        P::prop(phoneCobrirReacao_),
        P::prop(Obstacle::initWithPosSize<props::Post>({-1.27f, -0.49f}, 0.29f)),
        P::person(kWalker4),
        P::person(kWalker5),
    };
    // Indexed by his row in cast, although he is tenth in the drawing order.
    criminal_ = StoryCast::build(*this, cast, order)[kCriminal];
    // He begins inside the booth, where logic leaves this value alone, so the first stay has to be
    // timed from here.
    referencia_ = GameLogic::getGameTime();
}

std::vector<std::string> Level_Superman::texturesArray() const {
    using IM = ImageManager;
    return StoryMissionForm::textures({&IM::phonebooth, &IM::phonebooth_layers, &IM::superman_layers,
                                       StoryMissionForm::kAimTexture, &IM::blood_ground, &IM::rocket_explosion,
                                       &IM::hurt, &IM::windowFrame, &IM::dying_fallback, &IM::talking, &IM::walking,
                                       &IM::standing, &IM::dying_fallback_cellphone, &IM::running_desperate,
                                       &IM::running_desperate_back, &IM::dying_knees});
}

void Level_Superman::drawBackGround() {
    StoryMissionForm::drawSceneQuad(&ImageManager::bind_phonebooth, bg_origin(), bg_size());
}

float Level_Superman::zoom0() { return GameLogic::getGameMode() == 1 ? 1.5f : 1.0f; }

// Half a second instead of two when he died behind the shut door, where no body is visible.
double Level_Superman::DT() { return !criminal_->isAlive() && !phoneDoor_->aberta() ? 0.5 : 2.0; }

void Level_Superman::logic(double) {
    const double now = GameLogic::getGameTime();
    const float x = criminal_->pos().x;
    // While he is outside the reference keeps up with the clock and e stays 0; once he is in, it
    // stops and e counts his stay. If he enters at 10.0, the door is shut between 10.5 and 12.2,
    // and the booth is half open between 10.45 and 12.25.
    if (x > kBoothX) referencia_ = now;
    const double e = now - referencia_;
    // The door moves only while he lives, so it stays as it was at his death. DT and
    // checkAchievement rely on this, as they read it afterwards.
    if (criminal_->isAlive()) {
        phoneDoor_->setAberta(!(e > kDoorShutFrom && e < kDoorShutTo));
        phoneLeft_->setEntreaberta(e > kAjarFrom && e < kAjarTo);
    } else {
        if (x > kGroundBloodX) StoryRules::setGroundBlood(criminal_, true);
        // Dead behind the shut door: the body stays out of sight in the booth.
        if (!phoneDoor_->aberta() && !bodyHidden_) {
            // The flag makes this happen once, although logic goes on being called. criminal_
            // still owns him, so his position and state remain readable after the removal.
            removeCharacter(criminal_);
            bodyHidden_ = true;
        }
        phoneDoor_->setEsconderEsquerda(true);
    }
    // May be null; both casts then give null, running is false and the cover stays hidden.
    const Behavior* doing = criminal_->curBehavior().get();
    const bool running = dynamic_cast<const Behavior_Running_Desperate*>(doing) ||
                         dynamic_cast<const Behavior_Running_Desperate_Back*>(doing);
    phoneCobrirReacao_->setInvisivel(!running);
}

bool Level_Superman::enemyEscaped() {
    // Only the right edge counts, as his flight leads to x = 10.
    return GameLogic::getGameTime() > kNoEscapeSeconds && isOutOfBoundsRight(criminal_);
}

Text Level_Superman::commentForGameResult(int32_t code) {
    // Any code other than 1 and 8 yields no comment.
    if (code == 1) return winComment();
    if (code == 8) return "Ya killed the wrong guy!";
    return std::nullopt;
}

void Level_Superman::checkAchievement() {
    // A hit while the booth is only half open, say 0.47 seconds into his stay, finds the door
    // still open and earns nothing.
    if (myResult == 1 && !phoneDoor_->aberta()) provideAchievementReward();
    StoryMissionForm::dismissAchievementViewAfter(timeOfAchievement_);
}

}  // namespace qm
