/*
 * Sets up a mission played before the hotel backdrop: the constructor loads its texts and scores
 * into the form and clears wind and distance, and the overrides supply the textures, the
 * background and the first zoom.
 */
#include "game/missions/story/Level_Cornered.h"

#include "game/engine/GameLogic.h"
#include "game/engine/ImageManager.h"
#include "game/records/RecordsManager.h"

namespace qm {
namespace {

StoryMissionInfo corneredInfo() {
    return {QM_STORY_RECORD_KEY(cornered),
            "Cornered",
            {"Stupid but brave", "Brave John",
             "This brave cop invaded Mr. Chumpy's territory alone. He's been cornered, so save his skin!",
             "Save his skin", "You're welcome, brave cop!", "We trust your sniping agility",
             "Kill target with your 2nd shot!"},
            1000,
            1000};
}

}  // namespace

// The form is filled in the initialiser list, so texts() has its content before the body runs.
Level_Cornered::Level_Cornered() : form_(corneredInfo()) {
    setWind(0);
    setDistance(0);
}

std::vector<std::string> Level_Cornered::texturesArray() const {
    using IM = ImageManager;
    // The hotel image named here is the one drawBackGround() binds; a new backdrop needs both
    // changed.
    return StoryMissionForm::textures({&IM::hotel, StoryMissionForm::kAimTexture, &IM::blood_ground,
                                       &IM::rocket_explosion, &IM::hurt, &IM::windowFrame, &IM::looking_around_cap,
                                       &IM::dying_fallback_cap, &IM::running_desperate,
                                       &IM::running_desperate_back, &IM::dying_knees});
}

void Level_Cornered::drawBackGround() {
    StoryMissionForm::drawSceneQuad(&ImageManager::bind_hotel, bg_origin(), bg_size());
}

// Game mode 1 starts closer in, at 1.6 instead of 1.2.
float Level_Cornered::zoom0() { return GameLogic::getGameMode() == 1 ? 1.6f : 1.2f; }

}  // namespace qm
