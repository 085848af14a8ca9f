// The story missions, by the class names of the mission table.
#include "game/engine/LevelFactory.h"
#include "game/missions/story/Level_Distance.h"
#include "game/missions/story/Level_FarAwayAndWindy.h"
#include "game/missions/story/Level_GangMeeting.h"
#include "game/missions/story/Level_Helicopter.h"
#include "game/missions/story/Level_Hide.h"
#include "game/missions/story/Level_Kaldo.h"
#include "game/missions/story/Level_Meeting.h"
#include "game/missions/story/Level_Order.h"
#include "game/missions/story/Level_Poker.h"
#include "game/missions/story/Level_Ponzi.h"
#include "game/missions/story/Level_Psicose.h"
#include "game/missions/story/Level_Stick.h"
#include "game/missions/story/Level_Tarvin.h"
#include "game/missions/story/Level_Walk.h"
#include "game/missions/story/Level_Windy.h"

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
    factory.registerLevel<Level_Distance>("Level_Distance");
    factory.registerLevel<Level_Windy>("Level_Windy");
    factory.registerLevel<Level_FarAwayAndWindy>("Level_FarAwayAndWindy");
    factory.registerLevel<Level_Helicopter>("Level_Helicopter");
    factory.registerLevel<Level_Tarvin>("Level_Tarvin");
}

}  // namespace qm
