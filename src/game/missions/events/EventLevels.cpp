// The holiday, weekly, puzzle, wind-changing and endless missions, by the class names of the mission table.
#include "game/engine/LevelFactory.h"

namespace qm {

void registerEventLevels(LevelFactory& /*factory*/) {
    // factory.registerLevel<Level_Name>("Level_Name"); for each script written.
}

}  // namespace qm
