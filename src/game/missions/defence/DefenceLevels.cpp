// The wave-defence missions, by the class names of the mission table.
#include "game/engine/LevelFactory.h"

namespace qm {

void registerDefenceLevels(LevelFactory& /*factory*/) {
    // factory.registerLevel<Level_Name>("Level_Name"); for each script written.
}

}  // namespace qm
