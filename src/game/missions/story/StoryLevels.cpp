// The story missions, by the class names of the mission table.
#include "game/engine/LevelFactory.h"
#include "game/missions/story/Level_Kaldo.h"
#include "game/missions/story/Level_Meeting.h"
#include "game/missions/story/Level_Poker.h"
#include "game/missions/story/Level_Ponzi.h"
#include "game/missions/story/Level_Walk.h"

namespace qm {

void registerStoryLevels(LevelFactory& factory) {
    factory.registerLevel<Level_Ponzi>("Level_Ponzi");
    factory.registerLevel<Level_Meeting>("Level_Meeting");
    factory.registerLevel<Level_Walk>("Level_Walk");
    factory.registerLevel<Level_Poker>("Level_Poker");
    factory.registerLevel<Level_Kaldo>("Level_Kaldo");
}

}  // namespace qm
