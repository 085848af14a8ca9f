/*
 * Sets up a street scene in which a gunman walks up to a standing judge while nine passers-by
 * cross. The constructor describes everyone as rows of a cast list, lets StoryCast::build turn the
 * rows into Human objects and then keeps them by their place in that list. The class adds no
 * per-frame logic of its own; after construction it supplies only the textures, the background and
 * the texts.
 */
#include "game/missions/story/Level_BodyGuard.h"

#include "game/engine/GameLogic.h"
#include "game/engine/Human.h"
#include "game/engine/ImageManager.h"
#include "game/missions/story/StoryCast.h"

namespace qm {
namespace {

StoryMissionInfo bodyGuardInfo() {
    return {{},
            "",
            {"BodyGuard", "???",
             "A judge has been threathened to death by a criminal group. While it was not recommendable for him to "
             "take a walk, it´s a good chance for us to score.",
             "Protect the judge", "Take that amateurs!", "Be quick, think quick.", ""},
            0,
            0};
}

// A straight crossing. The facing is not stored, as the constructor works it out from the two x
// values.
struct Walk {
    Point from, to;
    float speed;
};

// The passers-by, on their way across the street.
constexpr Walk kWalkers[] = {
    {{-1.8f, 0.5f}, {1.8f, 0.5f}, 0.3f},     {{-1.8f, 0.5f}, {1.8f, 0.5f}, 0.5f},
    {{1.5f, 0.45f}, {-1.65f, 0.45f}, 0.3f},  {{-2.25f, 0.35f}, {1.65f, 0.35f}, 0.4f},
    {{-2.1f, 0.25f}, {1.65f, 0.25f}, 0.3f},  {{-1.65f, 0}, {1.65f, 0}, 0.5f},
    {{2.1f, -0.25f}, {-1.65f, -0.25f}, 0.5f}, {{1.8f, -0.5f}, {-1.65f, -0.5f}, 0.4f},
    {{1.95f, -0.45f}, {-2.1f, -0.45f}, 0.3f},
};

}  // namespace

Level_BodyGuard::Level_BodyGuard() : form_(bodyGuardInfo()) {
    setWind(0);
    setDistance(0);
    // The judge must stay in row 0, since the gunman's maker finds his victim with above.at(0).
    std::vector<StoryCastMember> cast = {
        {.make = [](const auto&) { return Human::standingAtDirSize({0, 0}, Behavior::South, kSize); },
         .client = true},
        {.make = [](const auto& above) {
             return Human::walkingThenShootingFromToSpeedDirShootDirVictimSize(
                 {-2.1f, 0}, {-0.9f, 0}, 0.3f, Behavior::East, Behavior::West, above.at(0), kSize);
         },
         .style = 1,
         .target = true},
    };
    // The passers-by are drawn too: a shot must never kill someone nobody sees.
    for (const Walk& w : kWalkers) {
        cast.push_back({.make = [w](const auto&) {
                            // Going from x 1.5 to -1.65 faces west, from -1.8 to 1.8 east. Equal x
                            // values would come out as west.
                            return Human::walkingFromToSpeedDirSize(
                                w.from, w.to, w.speed, w.to.x > w.from.x ? Behavior::East : Behavior::West, kSize);
                        },
                        .style = 1});
    }
    const auto people = StoryCast::build(*this, cast);
    judge_ = people[0];
    attacker_ = people[1];
    // The nine walkers start at offset 2, behind the judge and the gunman. A row added ahead of
    // them must move this offset too.
    walkers_.assign(people.begin() + 2, people.end());
}

std::vector<std::string> Level_BodyGuard::texturesArray() const {
    using IM = ImageManager;
    return StoryMissionForm::textures(
        {&IM::street, &IM::windowFrame, StoryMissionForm::kAimTexture, &IM::blood_ground, &IM::rocket_explosion,
         &IM::hurt, &IM::walking, &IM::walking_ak47, &IM::standing, &IM::standing_ak47, &IM::shooting_ak47,
         &IM::dying_fallback, &IM::dying_fallback_ak47, &IM::dying_knees, &IM::running_desperate_back_ak47});
}

void Level_BodyGuard::drawBackGround() {
    StoryMissionForm::drawSceneQuad(&ImageManager::bind_street, kSceneCentre, kSceneSide);
}

}  // namespace qm
