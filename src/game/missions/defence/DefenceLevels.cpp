// The wave-defence missions, by the class names of the mission table.
#include "game/engine/LevelFactory.h"
#include "game/missions/defence/Level_BriefingTeste.h"
#include "game/missions/defence/Level_BriefingTesteFacil.h"
#include "game/missions/defence/Level_BriefingTesteLong.h"

namespace qm {

// Ties each mission class to the string that names it. The strings are spelled out by hand, so
// renaming a class does not change its key, and a new mission class needs its own line here.
void registerDefenceLevels(LevelFactory& factory) {
    factory.registerLevel<Level_BriefingTeste>("Level_BriefingTeste");
    factory.registerLevel<Level_BriefingTeste2>("Level_BriefingTeste2");
    factory.registerLevel<Level_BriefingTeste3>("Level_BriefingTeste3");
    factory.registerLevel<Level_BriefingTeste4>("Level_BriefingTeste4");
    // Only missions 2, 3 and 4 have a Facil variant, registered as a separate class under its own
    // key.
    factory.registerLevel<Level_BriefingTeste2Facil>("Level_BriefingTeste2Facil");
    factory.registerLevel<Level_BriefingTeste3Facil>("Level_BriefingTeste3Facil");
    factory.registerLevel<Level_BriefingTeste4Facil>("Level_BriefingTeste4Facil");
    factory.registerLevel<Level_BriefingTeste5>("Level_BriefingTeste5");
    factory.registerLevel<Level_BriefingTeste6>("Level_BriefingTeste6");
    factory.registerLevel<Level_BriefingTeste7>("Level_BriefingTeste7");
    factory.registerLevel<Level_BriefingTeste8>("Level_BriefingTeste8");
}

}  // namespace qm
