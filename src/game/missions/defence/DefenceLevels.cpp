// The wave-defence missions, by the class names of the mission table.
#include "game/engine/LevelFactory.h"
#include "game/missions/defence/Level_BriefingTeste.h"

namespace qm {

void registerDefenceLevels(LevelFactory& factory) {
    factory.registerLevel<Level_BriefingTeste>("Level_BriefingTeste");
    factory.registerLevel<Level_BriefingTeste2>("Level_BriefingTeste2");
    factory.registerLevel<Level_BriefingTeste3>("Level_BriefingTeste3");
    factory.registerLevel<Level_BriefingTeste4>("Level_BriefingTeste4");
}

}  // namespace qm
