// The two-player duel's arenas (chapters 99 to 103), by the class names of the mission table.
#include "game/engine/ImageManager.h"
#include "game/engine/LevelFactory.h"
#include "game/multiplayer/Level_MultiplayerArenas.h"

namespace qm {
namespace {

using Sheet = std::string (ImageManager::*)();

// Every arena's list: its sheet, then the duel's own textures.
std::vector<std::string> arenaTextures(Sheet sheet) {
    ImageManager& im = ImageManager::sharedImageManager();
    return {(im.*sheet)(),           im.aim_chapter9(),          im.blood_ground(),
            im.rocket_explosion(),   im.hurt(),                  im.Multiplayer_shield(),
            im.standing_sniper_beret(), im.shooting_sniper_beret(), im.dying_fallback_sniper_beret(),
            im.walking_ak47_aiming(), im.redTexture()};
}

}  // namespace

std::vector<std::string> Level_Multiplayer99::texturesArray() const {
    return arenaTextures(&ImageManager::Multiplayer_Texture);
}
std::vector<std::string> Level_Multiplayer100::texturesArray() const {
    return arenaTextures(&ImageManager::Multiplayer100_Texture);
}
std::vector<std::string> Level_Multiplayer101::texturesArray() const {
    return arenaTextures(&ImageManager::Multiplayer101_Texture);
}
std::vector<std::string> Level_Multiplayer102::texturesArray() const {
    return arenaTextures(&ImageManager::Multiplayer102_Texture);
}
std::vector<std::string> Level_Multiplayer103::texturesArray() const {
    return arenaTextures(&ImageManager::Multiplayer100_Texture);
}

void registerDuelLevels(LevelFactory& factory) {
    factory.registerLevel<Level_Multiplayer99>("Level_Multiplayer99");
    factory.registerLevel<Level_Multiplayer100>("Level_Multiplayer100");
    factory.registerLevel<Level_Multiplayer101>("Level_Multiplayer101");
    factory.registerLevel<Level_Multiplayer102>("Level_Multiplayer102");
    factory.registerLevel<Level_Multiplayer103>("Level_Multiplayer103");
}

}  // namespace qm
