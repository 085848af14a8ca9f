// The two-player duel's arenas (chapters 99 to 103), by the class names of the mission table.
#include "game/engine/LevelFactory.h"

namespace qm {

void registerDuelLevels(LevelFactory& /*factory*/) {
    // factory.registerLevel<Level_Multiplayer99>("Level_Multiplayer99"); for each arena written.
}

}  // namespace qm
