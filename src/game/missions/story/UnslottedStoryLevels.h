#pragma once

namespace qm {

class LevelFactory;

// Finished mission scripts that no chapter slot names. The level factory
// never calls this table, so no player meets them; tests and benchmarks
// register them to play them by class name.
void registerUnslottedStoryLevels(LevelFactory& factory);

}  // namespace qm
