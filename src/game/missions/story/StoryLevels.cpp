// The story missions, by the class names of the mission table.
#include "game/engine/LevelFactory.h"
#include "game/missions/story/Level_GangMeeting.h"
#include "game/missions/story/Level_Hide.h"
#include "game/missions/story/Level_Kaldo.h"
#include "game/missions/story/Level_Meeting.h"
#include "game/missions/story/Level_Order.h"
#include "game/missions/story/Level_Poker.h"
#include "game/missions/story/Level_Ponzi.h"
#include "game/missions/story/Level_Psicose.h"
#include "game/missions/story/Level_Stick.h"
#include "game/missions/story/Level_Walk.h"

namespace qm {

void registerStoryLevels(LevelFactory& factory) {
    factory.registerLevel<Level_Ponzi>("Level_Ponzi");
    factory.registerLevel<Level_Meeting>("Level_Meeting");
    factory.registerLevel<Level_Walk>("Level_Walk");
    factory.registerLevel<Level_Poker>("Level_Poker");
    factory.registerLevel<Level_Kaldo>("Level_Kaldo");
    factory.registerLevel<Level_Hide>("Level_Hide");
    factory.registerLevel<Level_Stick>("Level_Stick");
    factory.registerLevel<Level_Order>("Level_Order");
    factory.registerLevel<Level_GangMeeting>("Level_GangMeeting");
    factory.registerLevel<Level_Psicose>("Level_Psicose");
}

}  // namespace qm
