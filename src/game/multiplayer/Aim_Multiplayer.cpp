#include "game/multiplayer/Aim_Multiplayer.h"

namespace qm {

Aim_Multiplayer::Aim_Multiplayer(float radius, Point pos) : Aim(radius, pos) {}

}  // namespace qm
