// The story missions, by the class names of the mission table.
#include "game/engine/LevelFactory.h"
#include "game/missions/story/Level_Ambush.h"
#include "game/missions/story/Level_Bank.h"
#include "game/missions/story/Level_Brevan.h"
#include "game/missions/story/Level_CarMoving.h"
#include "game/missions/story/Level_Distance.h"
#include "game/missions/story/Level_Eagle.h"
#include "game/missions/story/Level_FarAwayAndWindy.h"
#include "game/missions/story/Level_GangMeeting.h"
#include "game/missions/story/Level_Helicopter.h"
#include "game/missions/story/Level_Hide.h"
#include "game/missions/story/Level_Kaldo.h"
#include "game/missions/story/Level_Meeting.h"
#include "game/missions/story/Level_Order.h"
#include "game/missions/story/Level_Osmark.h"
#include "game/missions/story/Level_Patrol.h"
#include "game/missions/story/Level_Poker.h"
#include "game/missions/story/Level_Ponzi.h"
#include "game/missions/story/Level_Psicose.h"
#include "game/missions/story/Level_School.h"
#include "game/missions/story/Level_SilentShot.h"
#include "game/missions/story/Level_Stick.h"
#include "game/missions/story/Level_Superman.h"
#include "game/missions/story/Level_Tarvin.h"
#include "game/missions/story/Level_Walk.h"
#include "game/missions/story/Level_Windy.h"
// Chapter 7.
#include "game/missions/story/Level_Bomberman.h"
#include "game/missions/story/Level_Enemy_Sniper.h"
#include "game/missions/story/Level_Jogging.h"
#include "game/missions/story/Level_LineUp.h"
#include "game/missions/story/Level_OpenHouse.h"
// Chapter 6.
#include "game/missions/story/Level_Actress.h"
#include "game/missions/story/Level_Duel.h"
#include "game/missions/story/Level_Intruder.h"
#include "game/missions/story/Level_Train.h"
#include "game/missions/story/Level_Trampoline.h"
// Chapter 8.
#include "game/missions/story/Level_Armed.h"
#include "game/missions/story/Level_BackToNews.h"
#include "game/missions/story/Level_Obstruction.h"
#include "game/missions/story/Level_Sabotage.h"
// Chapter 10.
#include "game/missions/story/Level_Moonwalk.h"
#include "game/missions/story/Level_Passenger.h"
#include "game/missions/story/Level_Security.h"
#include "game/missions/story/Level_Shootout.h"
// No chapter slot.
#include "game/missions/story/Level_BodyGuard.h"
#include "game/missions/story/Level_Briefing.h"
#include "game/missions/story/Level_Cafe.h"
#include "game/missions/story/Level_Construction.h"
#include "game/missions/story/Level_Cornered.h"
#include "game/missions/story/Level_Gang.h"
#include "game/missions/story/Level_OldCriminals.h"
#include "game/missions/story/Level_Precision.h"
#include "game/missions/story/Level_ShootoutTeste.h"
#include "game/missions/story/Level_SuperGang.h"
#include "game/missions/story/UnslottedStoryLevels.h"

namespace qm {

// Ties each mission class to the string it is looked up by. The compiler checks the class but not
// the string, so a misspelt name still builds; keep the two halves of a line identical. A new
// mission needs its header included above and one line here or in the function for unslotted
// missions.
void registerStoryLevels(LevelFactory& factory) {
    factory.registerLevel<Level_Ponzi>("Level_Ponzi");
    // Level_Meeting, Level_GangMeeting and Level_Gang are three separate classes, the last
    // registered in the function below. Their names differ by one word only, so check the whole
    // string when editing.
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
    // No constructor arguments are passed along with a class. Level_Windy, for one, is built by
    // its default constructor and sets its own texts and cast.
    factory.registerLevel<Level_Windy>("Level_Windy");
    factory.registerLevel<Level_FarAwayAndWindy>("Level_FarAwayAndWindy");
    factory.registerLevel<Level_Helicopter>("Level_Helicopter");
    factory.registerLevel<Level_Tarvin>("Level_Tarvin");
    factory.registerLevel<Level_Bank>("Level_Bank");
    factory.registerLevel<Level_Superman>("Level_Superman");
    factory.registerLevel<Level_CarMoving>("Level_CarMoving");
    factory.registerLevel<Level_Eagle>("Level_Eagle");
    factory.registerLevel<Level_Osmark>("Level_Osmark");
    factory.registerLevel<Level_Patrol>("Level_Patrol");
    factory.registerLevel<Level_School>("Level_School");
    factory.registerLevel<Level_SilentShot>("Level_SilentShot");
    factory.registerLevel<Level_Ambush>("Level_Ambush");
    factory.registerLevel<Level_Brevan>("Level_Brevan");
    // Chapter 7 (the lineup is played by the easier-levels groups only).
    factory.registerLevel<Level_Jogging>("Level_Jogging");
    // The name keeps its second underscore, in the class and in the string alike.
    factory.registerLevel<Level_Enemy_Sniper>("Level_Enemy_Sniper");
    factory.registerLevel<Level_Bomberman>("Level_Bomberman");
    factory.registerLevel<Level_OpenHouse>("Level_OpenHouse");
    // Registered without asking for the player's group: this line makes the class known by name
    // and does not itself restrict who plays it.
    factory.registerLevel<Level_LineUp>("Level_LineUp");
    // Chapter 6 (its fifth slot only for the easier levels).
    factory.registerLevel<Level_Actress>("Level_Actress");
    factory.registerLevel<Level_Train>("Level_Train");
    factory.registerLevel<Level_Duel>("Level_Duel");
    factory.registerLevel<Level_Trampoline>("Level_Trampoline");
    // Like the lineup, registered for everybody; no group is tested here.
    factory.registerLevel<Level_Intruder>("Level_Intruder");
    // Chapter 8 (its fifth slot is a wave-defence mission).
    factory.registerLevel<Level_Sabotage>("Level_Sabotage");
    factory.registerLevel<Level_BackToNews>("Level_BackToNews");
    factory.registerLevel<Level_Obstruction>("Level_Obstruction");
    // Four classes for this chapter, since the wave-defence mission of its fifth slot is not among
    // the registrations here.
    factory.registerLevel<Level_Armed>("Level_Armed");
    // Chapter 10 (its fifth mission is a wave-defence one).
    factory.registerLevel<Level_Moonwalk>("Level_Moonwalk");
    factory.registerLevel<Level_Security>("Level_Security");
    factory.registerLevel<Level_Passenger>("Level_Passenger");
    // Not to be confused with Level_ShootoutTeste, a class of its own that is registered with the
    // unslotted missions.
    factory.registerLevel<Level_Shootout>("Level_Shootout");
}

// The scripts no chapter slot names: never part of the factory's own tables.
void registerUnslottedStoryLevels(LevelFactory& factory) {
    // These names are added only when this function is called; registerStoryLevels does not call
    // it, so whoever wants these missions by name has to call it on the same factory.
    factory.registerLevel<Level_Cafe>("Level_Cafe");
    factory.registerLevel<Level_Precision>("Level_Precision");
    factory.registerLevel<Level_Cornered>("Level_Cornered");
    factory.registerLevel<Level_OldCriminals>("Level_OldCriminals");
    factory.registerLevel<Level_SuperGang>("Level_SuperGang");
    factory.registerLevel<Level_Gang>("Level_Gang");
    factory.registerLevel<Level_Construction>("Level_Construction");
    factory.registerLevel<Level_Briefing>("Level_Briefing");
    factory.registerLevel<Level_BodyGuard>("Level_BodyGuard");
    // The suffix belongs to the name: without it the string would be that of the chapter 10
    // mission registered above.
    factory.registerLevel<Level_ShootoutTeste>("Level_ShootoutTeste");
}

}  // namespace qm
