/*
 * Stages the meeting with two identical pairs of agent and shark, and treats a scared shark as the
 * end of the mission. Row functions describe each person, StoryCast::build makes them, and the
 * constructor saves them by position. logic and the achievement test follow the first shark only,
 * while drawBackGround uses the copies just to switch off their blood.
 */
#include "game/missions/story/Level_Poker.h"

#include "game/engine/GameLogic.h"
#include "game/engine/Human.h"
#include "game/engine/ImageManager.h"
#include "game/missions/story/StoryCast.h"
#include "game/missions/story/StoryRules.h"
#include "game/records/RecordsManager.h"

namespace qm {
namespace {

StoryMissionInfo pokerInfo() {
    return {QM_STORY_RECORD_KEY(poker),
            "Poker",
            {"Payback", "Lionel",
             "This loan shark is meeting one of our undercover agents at Pop's Cafe for some good info. Beware, it "
             "might be a trap.",
             "Protect your pal, don't let this go off track.", "Paid back, with interest.", std::nullopt,
             "Fail mission by scaring Lionel before his death"},
            40,
            80};
}

StoryCastMember agentRow() {
    return {.make = [](const auto&) {
                return Human::talkingAfraid_JumpingGroundDirJumpDestJumpDirJumpSpeedSize(
                    {0.3f, -0.3f}, Behavior::West, {0.2f, -0.3f}, Behavior::West, 0.45f, 0.4f);
            },
            .style = 2,
            .client = true};
}

// The shark shoots the person of the row `victimRow` when his talk is over.
StoryCastMember criminalRow(size_t victimRow) {
    // The victim is looked up when the shark is made, so the agent's row has to stand above his.
    // The row number is captured by value because the lambda outlives this call.
    return {.make = [victimRow](const StoryCastMember::People& above) {
                return Human::talkingIrritated_JumpingGroundDirJumpDestJumpDirJumpSpeedSizeVictim(
                    {-0.2f, -0.3f}, Behavior::East, {0, -0.3f}, Behavior::East, 0.45f, 0.4f, above.at(victimRow));
            },
            .growTarget = 1.3f,
            .target = true};
}

}  // namespace

Level_Poker::Level_Poker() : form_(pokerInfo()) {
    setWind(0);
    setDistance(0);
    // Each shark gets the agent right before him: criminalRow(0) aims at row 0, criminalRow(2) at
    // row 2. Inserting a row means changing these numbers and the indices read below.
    const StoryCastMember cast[] = {agentRow(), criminalRow(0), agentRow(), criminalRow(2)};
    const auto people = StoryCast::build(*this, cast);
    agent_ = people[0];
    criminal_ = people[1];
    agentAux_ = people[2];
    criminalAux_ = people[3];
}

std::vector<std::string> Level_Poker::texturesArray() const {
    using IM = ImageManager;
    return StoryMissionForm::textures(
        {&IM::cafe, StoryMissionForm::kAimTexture, &IM::blood_ground, &IM::rocket_explosion, &IM::hurt,
         &IM::windowFrame, &IM::jumping_ground, &IM::dying_fallback_afraid_beret, &IM::dying_knees_irritated,
         &IM::talking_afraid_beret_A, &IM::talking_afraid_beret_B, &IM::talking_irritated_A, &IM::talking_irritated_B});
}

// The copies lie on the same spots: one pool of blood under each pair is enough.
void Level_Poker::drawBackGround() {
    // Set on each draw, ahead of the background, and only for the second pair, so the first agent
    // and shark keep their own setting.
    StoryRules::setGroundBlood(criminalAux_, false);
    StoryRules::setGroundBlood(agentAux_, false);
    StoryMissionForm::drawSceneQuad(&ImageManager::bind_cafe, bg_origin(), bg_size());
}

float Level_Poker::zoom0() { return GameLogic::getGameMode() == 1 ? 1.4f : 1.0f; }

// A scared shark jumps for cover: the meeting is off.
void Level_Poker::logic(double) { StoryRules::resultWhenReacted(*this, criminal_, 14); }

Text Level_Poker::tipForGameResult(int32_t code) {
    // 14 is the code logic hands over when the shark has reacted, so the two must change together;
    // codes not listed get no tip.
    switch (code) {
        case 9: return "Damn..";
        case 10: return "Protect your pal!";
        case 14: return "Try one shot one kill.";
        default: return std::nullopt;
    }
}

void Level_Poker::checkAchievement() {
    // Both conditions are needed: a shark killed before he reacts brings the win but not this
    // reward. As his reaction already ends the mission with 14, the reward belongs to a failed
    // run, as the goal text says.
    if (!criminal_->isAlive() && StoryRules::hasReacted(criminal_)) provideAchievementReward();
    StoryMissionForm::dismissAchievementViewAfter(timeOfAchievement_);
}

}  // namespace qm
