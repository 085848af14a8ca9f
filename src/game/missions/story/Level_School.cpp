/*
 * Sends a teacher and his class across the scene in one column and watches for him leaving it. The
 * constructor places the teacher in cast row 0 and the pupils after him, then stores them
 * separately. logic() reports his escape as result 15, which has its own text in schoolInfo(). The
 * achievement joins a won mission with his position near the right bound.
 */
#include "game/missions/story/Level_School.h"

#include "game/behaviors/Behavior_Death.h"
#include "game/engine/GameLogic.h"
#include "game/engine/Human.h"
#include "game/engine/ImageManager.h"
#include "game/missions/story/StoryCast.h"
#include "game/records/RecordsManager.h"

namespace qm {
namespace {

StoryMissionInfo schoolInfo() {
    return {QM_STORY_RECORD_KEY(school),
            "School",
            {"Sunny school day",
             "Fred the teacher",
             "All town kids think that the Earth is flat, thanks to this guy. He bought his diploma on the internet.",
             "Fire him, literally. He'll be on a school tour with his class.",
             "you great!",
             "It's not that difficult!",
             "Kill him when he is on the verge of escaping",
             {{1, "Job done!"}, {8, "Don't ever do that!"}, {15, "The fraudster escaped!"}}},
            530,
            1060};
}

// A pupil: where he starts, and which way he flees.
struct Pupil {
    Point from;
    bool fleesEast;
};
// Listed from the front of the column to the back, with the flight directions alternating: pupils
// 2, 4 and 6 run east, the other four west. They walk at the teacher's speed of 0.2, so the gaps
// hold until somebody runs.
constexpr Pupil kClass[Level_School::kPupils] = {
    {{-1.9f, -0.8f}, false}, {{-2.0f, -0.7f}, true},  {{-2.1f, -0.8f}, false}, {{-2.2f, -0.75f}, true},
    {{-2.3f, -0.7f}, false}, {{-2.4f, -0.75f}, true}, {{-2.5f, -0.8f}, false},
};

// Everyone sees everyone else in the class.
StoryCastMember pupilRow(const Pupil& p) {
    // The run keeps the pupil's own y, and its direction has to agree with the side of runTo,
    // since both are passed separately.
    return {.make = [p](const auto&) {
                const Point runTo{p.fleesEast ? 10.0f : -10.0f, p.from.y};
                return Human::walking_RunningDesperateFromToToSpeedRunSpeedDirRunDirSize(
                    p.from, {1.95f, p.from.y}, runTo, 0.2f, 0.8f, Behavior::East,
                    p.fleesEast ? Behavior::East : Behavior::West, 0.24f);
            },
            .invulnerable = true,
            .watchesAllDrawn = true};
}

}  // namespace

Level_School::Level_School() : form_(schoolInfo()) {
    setWind(0);
    setDistance(0);
    std::vector<StoryCastMember> cast;
    // Undisturbed, he needs 3.73 / 0.2, or about 18.7 s, to reach x 1.95. Scared, he runs at 1.2
    // against the pupils' 0.8.
    cast.push_back({.make = [](const auto&) {
                        return Human::walking_RunningDesperateFromToToSpeedRunSpeedDirRunDirSize(
                            {-1.78f, -0.7f}, {1.95f, -0.7f}, {10, -0.7f}, 0.2f, 1.2f, Behavior::East, Behavior::East,
                            0.4f);
                    },
                    .deathMode = Behavior_Death::kModeKnees,
                    .groundBlood = true,
                    .watchesAllDrawn = true,
                    .target = true});
    for (const Pupil& p : kClass) cast.push_back(pupilRow(p));
    const auto people = StoryCast::build(*this, cast);
    criminalA_ = people[0];
    // Fits exactly because kClass and pupils_ are both sized by kPupils.
    std::copy(people.begin() + 1, people.end(), pupils_.begin());
}

std::vector<std::string> Level_School::texturesArray() const {
    using IM = ImageManager;
    return StoryMissionForm::textures({&IM::window, StoryMissionForm::kAimTexture, &IM::blood_ground,
                                       &IM::rocket_explosion, &IM::hurt, &IM::windowFrame, &IM::walking,
                                       &IM::dying_knees, &IM::running_desperate, &IM::running_desperate_back});
}

void Level_School::drawBackGround() {
    StoryMissionForm::drawSceneQuad(&ImageManager::bind_window, bg_origin(), bg_size());
}

float Level_School::zoom0() { return GameLogic::getGameMode() == 1 ? 1.4f : 1.0f; }

void Level_School::logic(double) {
    // Being out of bounds counts only after more than 5 s; before that it is ignored.
    if (GameLogic::getGameTime() > kNoEscapeSeconds && isOutOfBounds(criminalA_)) setGameResult(15);
}

bool Level_School::teacherOnTheVerge() {
    const auto& target = criminalA_->mainTarget();
    // Without a main target the answer is no. With a right bound of 2.0 and a hit area 0.1 wide,
    // for example, his centre must be beyond 2.0 - 0.1 - 0.2 = 1.7.
    return target && target->getPos().x > maxBoundX() - target->getHorizDim() - kVerge;
}

void Level_School::checkAchievement() {
    if (myResult == 1 && teacherOnTheVerge()) provideAchievementReward();
    StoryMissionForm::dismissAchievementViewAfter(timeOfAchievement_);
}

}  // namespace qm
