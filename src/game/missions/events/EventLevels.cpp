// The holiday, weekly, puzzle, wind-changing and endless missions, by the class names of the mission table.
#include "game/engine/LevelFactory.h"
#include "game/missions/events/Level_Endless.h"
#include "game/missions/events/Level_Light2lamps.h"
#include "game/missions/events/Level_LightBridge.h"
#include "game/missions/events/Level_LightCorner.h"
#include "game/missions/events/Level_LightHangar.h"
#include "game/missions/events/Level_LightHotel.h"
#include "game/missions/events/Level_LightMovingHangar.h"
#include "game/missions/events/Level_LightSuperGang.h"
#include "game/missions/events/Level_LightTV.h"
#include "game/missions/events/Level_LightTutorial.h"
#include "game/missions/events/Level_NightVisionMeeting.h"
#include "game/missions/events/Level_NightVisionBank.h"
#include "game/missions/events/Level_NightVisionHouse.h"
#include "game/missions/events/Level_StreetRacing.h"
#include "game/missions/events/Level_ET.h"
#include "game/missions/events/Level_WeeklyAlley.h"
#include "game/missions/events/Level_WeeklyBank.h"
#include "game/missions/events/Level_WeeklyConstruction.h"
#include "game/missions/events/Level_WeeklyGraffitti.h"
#include "game/missions/events/Level_WeeklyMansion.h"
#include "game/missions/events/Level_WeeklyStairs.h"
#include "game/missions/events/Level_WeeklyStreet.h"
#include "game/missions/events/WindChangingMissions.h"
// The Christmas chapter.
#include "game/missions/events/Level_XmasBells.h"
#include "game/missions/events/Level_XmasChimney.h"
#include "game/missions/events/Level_XmasLapland.h"
#include "game/missions/events/Level_XmasLights.h"
#include "game/missions/events/Level_XmasSleigh.h"
// The Easter chapter.
#include "game/missions/events/Level_EasterEggs.h"
#include "game/missions/events/Level_EasterFake.h"
#include "game/missions/events/Level_EasterHunters.h"
#include "game/missions/events/Level_EasterRobbers.h"
#include "game/missions/events/Level_EasterXray.h"
// The July 4th chapter.
#include "game/missions/events/Level_July4Band.h"
#include "game/missions/events/Level_July4Boat.h"
#include "game/missions/events/Level_July4Fireworks.h"
#include "game/missions/events/Level_July4Statue.h"
#include "game/missions/events/Level_July4UncleSam.h"

namespace qm {

// Ties each level class to a text key spelled exactly like the class. The compiler checks the
// template argument but not the text: a misspelt key still builds, and a lookup by the right name
// would not find that entry. A renamed class therefore needs its key looked at in the same change,
// together with the name used in the mission table. Registration happens by these explicit calls
// and not through static objects, so this function has to run on a factory before that factory is
// asked for one of these names.
void registerEventLevels(LevelFactory& factory) {
    factory.registerLevel<Level_Endless>("Level_Endless");
    factory.registerLevel<Level_WeeklyStreet>("Level_WeeklyStreet");
    factory.registerLevel<Level_WeeklyAlley>("Level_WeeklyAlley");
    // The group prefix is part of the key and keeps like places apart: this bank and
    // Level_NightVisionBank are separate classes with separate entries, as are the weekly and the
    // wind-changing mansion.
    factory.registerLevel<Level_WeeklyBank>("Level_WeeklyBank");
    factory.registerLevel<Level_WeeklyStairs>("Level_WeeklyStairs");
    factory.registerLevel<Level_WeeklyMansion>("Level_WeeklyMansion");
    factory.registerLevel<Level_WeeklyConstruction>("Level_WeeklyConstruction");
    // The double t at the end belongs to the class name, so the key repeats it. Changing the
    // spelling in the text alone would part it from the class and from whatever looks it up by the
    // present name.
    factory.registerLevel<Level_WeeklyGraffitti>("Level_WeeklyGraffitti");
    factory.registerLevel<Level_WindChangingTrain>("Level_WindChangingTrain");
    // This name breaks the pattern of its neighbours, so a text search for WindChanging passes
    // over it.
    factory.registerLevel<Level_WindyChanging>("Level_WindyChanging");
    factory.registerLevel<Level_WindChangingCafe>("Level_WindChangingCafe");
    factory.registerLevel<Level_WindChangingBridge>("Level_WindChangingBridge");
    factory.registerLevel<Level_WindChangingMansion>("Level_WindChangingMansion");
    factory.registerLevel<Level_NightVisionMeeting>("Level_NightVisionMeeting");
    // The rest of the night-vision chapter (the house in no chapter slot).
    factory.registerLevel<Level_NightVisionBank>("Level_NightVisionBank");
    // A level without a chapter slot is registered in the same way as the others, since the call
    // carries just a type and a key.
    factory.registerLevel<Level_NightVisionHouse>("Level_NightVisionHouse");
    factory.registerLevel<Level_StreetRacing>("Level_StreetRacing");
    factory.registerLevel<Level_ET>("Level_ET");

    // The light puzzles.
    factory.registerLevel<Level_LightTutorial>("Level_LightTutorial");
    factory.registerLevel<Level_LightHangar>("Level_LightHangar");
    factory.registerLevel<Level_LightHotel>("Level_LightHotel");
    factory.registerLevel<Level_LightCorner>("Level_LightCorner");
    factory.registerLevel<Level_LightTV>("Level_LightTV");
    factory.registerLevel<Level_LightSuperGang>("Level_LightSuperGang");
    factory.registerLevel<Level_LightBridge>("Level_LightBridge");
    // The whole string is the key, so this entry and Level_LightHangar stay distinct although both
    // names end alike.
    factory.registerLevel<Level_LightMovingHangar>("Level_LightMovingHangar");
    // In no chapter slot.
    factory.registerLevel<Level_Light2lamps>("Level_Light2lamps");

    // The Christmas chapter.
    factory.registerLevel<Level_XmasLights>("Level_XmasLights");
    factory.registerLevel<Level_XmasLapland>("Level_XmasLapland");
    factory.registerLevel<Level_XmasBells>("Level_XmasBells");
    factory.registerLevel<Level_XmasSleigh>("Level_XmasSleigh");
    factory.registerLevel<Level_XmasChimney>("Level_XmasChimney");

    // The Easter chapter.
    factory.registerLevel<Level_EasterFake>("Level_EasterFake");
    // The calls pass no chapter or mission number, so a level's place in this list tells the
    // factory nothing about where it is played. Moving a level to another chapter needs no change
    // to its call.
    factory.registerLevel<Level_EasterRobbers>("Level_EasterRobbers");
    factory.registerLevel<Level_EasterXray>("Level_EasterXray");
    factory.registerLevel<Level_EasterEggs>("Level_EasterEggs");
    factory.registerLevel<Level_EasterHunters>("Level_EasterHunters");
    // The July 4th chapter.
    factory.registerLevel<Level_July4Boat>("Level_July4Boat");
    factory.registerLevel<Level_July4Band>("Level_July4Band");
    factory.registerLevel<Level_July4UncleSam>("Level_July4UncleSam");
    factory.registerLevel<Level_July4Statue>("Level_July4Statue");
    // A further level needs two additions in step: its header among the includes, because the
    // template argument must name a declared class, and a call here with a key that no other call
    // uses.
    factory.registerLevel<Level_July4Fireworks>("Level_July4Fireworks");
}

}  // namespace qm
