#include "game/multiplayer/Level_Multiplayer.h"

namespace qm {

void Level_Multiplayer::handlePlayerResign() { setGameResult(kResultPlayerResigned); }

}  // namespace qm
